#pragma once
/// UiLayerRegistry: the screen UI's draw lists, drawn over the 3D scene in ascending sort order (equal
/// orders in the order of registration). A canvas registers its list when enabled, keeps it up to
/// date, and unregisters it when disabled; the renderer reads the lists every frame it draws. Works
/// the same with no renderer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zb {

class UiDrawList;

class UiLayerRegistry {
public:
    struct Layer {
        const UiDrawList* list;
        int sortOrder;
        uint64_t sequence;
    };

    /// Adds `list`, or moves it to `sortOrder` when it is registered already.
    static void Register(const UiDrawList* list, int sortOrder);
    static void Unregister(const UiDrawList* list);
    static bool Contains(const UiDrawList* list);
    /// In drawing order.
    static const std::vector<Layer>& Layers() { return s_layers; }

    /// Marks `list` as hiding the whole screen (see ScreenCover); marks are counted.
    static void AddCover(const UiDrawList* list);
    static void RemoveCover(const UiDrawList* list);
    /// The index in Layers() of the topmost registered list that hides the whole screen, if any:
    /// nothing drawn on the screen before it can be seen.
    static std::optional<size_t> TopCover();

private:
    static inline std::vector<Layer> s_layers;
    static inline std::vector<const UiDrawList*> s_covers;
    static inline uint64_t s_sequence = 0;
};

} // namespace zb
