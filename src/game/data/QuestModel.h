#pragma once
/// QuestModel: one quest. Its progress reads the data manager's counters; its text is picked from
/// the embedded localisations by the interface language.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/json/JsonValue.h"
#include "framework/reflection/Record.h"

namespace zb {

struct QuestModel {
    static constexpr const char* kTypeName = "QuestModel";

    std::string id;       ///< "battle_unlock" opens battles
    std::string goal_key; ///< a counter key, or "unlock_level"
    int64_t goal_quantity = 0;
    std::string reward_key; ///< "gems", "tickets", "coins" or "battle_unlock"
    int64_t reward_quantity = 0;
    int64_t sort_order = 0;
    std::string description;
    std::string json; ///< {"localizations": {language name: text}}

    /// "unlock_level": the player's highest level; otherwise the counter under goal_key (0 absent).
    int64_t CompletionQuantity() const;
    /// min(1, quantity / goal) in single precision; a goal of 0 or less counts as complete.
    float CompletionRatio() const;
    bool ReadyToClaim() const { return CompletionRatio() == 1.0f; }
    /// The text in the interface language, or `description` when there is none.
    std::string GetLocalizedDescription() const;

    template <class V>
    static void Describe(V& v)
    {
        v("id", &QuestModel::id);
        v("goal_key", &QuestModel::goal_key);
        v("goal_quantity", &QuestModel::goal_quantity);
        v("reward_key", &QuestModel::reward_key);
        v("reward_quantity", &QuestModel::reward_quantity);
        v("sort_order", &QuestModel::sort_order);
        v("description", &QuestModel::description);
        v("json", &QuestModel::json);
    }

private:
    mutable std::optional<JsonObject> _jsonDic; ///< parse cache, not on the wire
};

/// The language name of the embedded localisations for the interface language ("English",
/// "ChineseSimplified", "ChineseTraditional", "Arabic", "Spanish").
std::string LocalizationLanguageName();

} // namespace zb
