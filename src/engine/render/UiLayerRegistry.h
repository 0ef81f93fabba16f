#pragma once
/// UiLayerRegistry: the screen UI's draw lists, drawn over the 3D scene in ascending sort order (equal
/// orders in the order of registration). A canvas registers its list when enabled, keeps it up to
/// date, and unregisters it when disabled; the renderer reads the lists every frame it draws. Works
/// the same with no renderer.
#include <cstdint>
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

private:
    static inline std::vector<Layer> s_layers;
    static inline uint64_t s_sequence = 0;
};

} // namespace zb
