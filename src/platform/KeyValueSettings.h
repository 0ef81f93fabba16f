#pragma once
/// KeyValueSettings: small typed values (text, whole number, float) kept by key in one file.
///
/// Contract: values are read from the file when constructed and written by Save, which replaces
/// the file atomically (a crash keeps the old or the new file, never a mix). SaveIfChanged writes
/// only what changed since the last write, at most once a gap, so a burst of changes costs one
/// write; the engine calls it every frame. A file that cannot be read or parsed, a folder in its
/// place or one above a few megabytes is renamed to "<file>.damaged" with a warning and the
/// settings start empty. A getter
/// gives its fallback when the key is absent or holds another type. Keys keep their first order.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zb {

class KeyValueSettings {
public:
    /// Loads `path`; with an empty path the values live in memory only.
    explicit KeyValueSettings(std::filesystem::path path = {});

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;

    /// Writes the file; false (and logged) when that fails, leaving the old file.
    bool Save() const;
    /// Whether a value changed since the file was last written.
    bool HasUnsavedChanges() const { return _changed; }
    /// Saves when a value changed and `now` (seconds on any steady clock) lies `gap` seconds or more
    /// after the last write; true when it wrote the file.
    bool SaveIfChanged(double now, double gap = 1.0);

    /// The settings the app installed for the game's own keys; in memory until one is installed.
    static KeyValueSettings& Current();
    /// Installs settings (not owned) for the whole run; null restores the in-memory ones.
    static void Install(KeyValueSettings* settings);
    const std::filesystem::path& Path() const { return _path; }

private:
    using Value = std::variant<std::string, int, float>;

    void Load();
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    template <class T>
    T Get(std::string_view key, T fallback) const
    {
        const Value* v = Find(key);
        return v && std::holds_alternative<T>(*v) ? std::get<T>(*v) : fallback;
    }

    std::filesystem::path _path;
    std::vector<std::pair<std::string, Value>> _values;
    mutable bool _changed = false;
    std::optional<double> _lastWrite;
};

} // namespace zb
