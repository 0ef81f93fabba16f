/*
 * Keeps static layers sorted by sortOrder, then by sequence number. Register takes a list out and
 * inserts it again at its sorted place, and TopCover matches the layers against covers that are
 * stored separately.
 */
#include "engine/render/UiLayerRegistry.h"

#include <algorithm>

namespace zb {

void UiLayerRegistry::Register(const UiDrawList* list, int sortOrder)
{
    if (!list)
        return;
    uint64_t sequence = ++s_sequence;
    for (const Layer& layer : s_layers)
        if (layer.list == list) {
            if (layer.sortOrder == sortOrder)
                return;
            // A moved list keeps its first number: of three lists at order 0, the second, sent to
            // 5 and back, lands between the others again.
            sequence = layer.sequence;
        }
    Unregister(list);
    const Layer added{list, sortOrder, sequence};
    const auto at = std::upper_bound(s_layers.begin(), s_layers.end(), added, [](const Layer& a, const Layer& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.sequence < b.sequence;
    });
    s_layers.insert(at, added);
}

void UiLayerRegistry::Unregister(const UiDrawList* list)
{
    std::erase_if(s_layers, [list](const Layer& layer) { return layer.list == list; });
}

bool UiLayerRegistry::Contains(const UiDrawList* list)
{
    return std::any_of(s_layers.begin(), s_layers.end(), [list](const Layer& layer) { return layer.list == list; });
}

void UiLayerRegistry::AddCover(const UiDrawList* list)
{
    s_covers.push_back(list);
}

void UiLayerRegistry::RemoveCover(const UiDrawList* list)
{
    // Takes away one mark only, so a list marked twice is still a cover.
    if (auto it = std::find(s_covers.begin(), s_covers.end(), list); it != s_covers.end())
        s_covers.erase(it);
}

std::optional<size_t> UiLayerRegistry::TopCover()
{
    // Searches from the last drawn layer down; a cover whose list is not registered has no effect.
    for (size_t i = s_layers.size(); i-- > 0;)
        if (std::find(s_covers.begin(), s_covers.end(), s_layers[i].list) != s_covers.end())
            return i;
    return std::nullopt;
}

} // namespace zb
