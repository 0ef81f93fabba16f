#pragma once
/// Small stand-alone helpers: an in-place shuffle, indentation for building text, and a reference
/// to a scene by path.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace zb {

struct FisherYatesShuffle {
    /// Each permutation equally likely, drawing size - 1 numbers from the engine's random source.
    template <class T>
    static void Shuffle(std::vector<T>& list)
    {
        const int count = int(list.size());
        for (int i = count - 1; i >= 1; --i) {
            const int j = Random::Range(0, i + 1);
            std::swap(list[size_t(i)], list[size_t(j)]);
        }
    }
};

/// Indentation by tabs for text that a caller builds up.
struct StringBuilderExtension {
    static std::string& AppendIndent(std::string& sb, int indent)
    {
        if (indent > 0)
            sb.append(size_t(indent), '\t');
        return sb;
    }
    static std::string& Append(std::string& sb, int indent, const std::string& content)
    {
        return AppendIndent(sb, indent).append(content);
    }
    static std::string& AppendLine(std::string& sb, int indent, const std::string& content)
    {
        return Append(sb, indent, content).append("\n");
    }
    static void Clear(std::string& sb) { sb.clear(); }
};

/// A scene named by the path that the scene loader takes.
struct SceneReference {
    static constexpr const char* SceneFileExtension = ".scene";

    std::string _scenePathForLoading;

    std::string FilePath() const { return _scenePathForLoading + SceneFileExtension; }
    operator const std::string&() const { return _scenePathForLoading; }
};

} // namespace zb
