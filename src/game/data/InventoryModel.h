#pragma once
/// InventoryModel: one inventory record (purchase records, quest counters, claimed quests, tutorial
/// flags) of the login and purchase replies.
#include <cstdint>
#include <string>

#include "framework/reflection/Record.h"

namespace zb {

struct InventoryModel {
    static constexpr const char* kTypeName = "InventoryModel";
    static constexpr const char* NomletPurchaseRecordCategory = "nomlet_purchase_record";
    static constexpr const char* QuestRecordCategory = "quest_counters";
    static constexpr const char* QuestClaimedCategory = "quest_claimed";
    static constexpr const char* TutorialCategory = "tutorial";
    static constexpr const char* didBattleOnceID = "didBattleOnce";

    std::string player_id;
    std::string item_id; ///< a purchase record's runner level in decimal, or a quest key
    std::string category;
    int64_t quantity = 0;

    /// item_id as a decimal level; 0 (no level) when it is not a whole decimal number.
    int32_t Level() const;

    template <class V>
    static void Describe(V& v)
    {
        v("player_id", &InventoryModel::player_id);
        v("item_id", &InventoryModel::item_id);
        v("category", &InventoryModel::category);
        v("quantity", &InventoryModel::quantity);
    }
};

} // namespace zb
