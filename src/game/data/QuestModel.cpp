/*
 * Works out a quest's progress and its display text. Progress is read live from the data manager
 * on each call, so it follows the counters without being stored in the quest. The text comes from
 * the quest's JSON, parsed at the first request and kept.
 */
#include "game/data/QuestModel.h"

#include "framework/json/Json.h"
#include "game/data/RemoteDataMgr.h"
#include "ui_services/localization/Localizer.h"

namespace zb {

std::string LocalizationLanguageName()
{
    using Language = LocalizationLib::Language;
    Localizer* localizer = Localizer::Inst();
    const Language language =
        localizer && localizer->_localizationLib ? localizer->_localizationLib->_lang : Language::English;
    // These names are the lookup keys inside the quest JSON, so they must match it exactly.
    // Languages without a case use English.
    switch (language) {
    case Language::SimplifiedChinese:
        return "ChineseSimplified";
    case Language::TraditionalChinese:
        return "ChineseTraditional";
    case Language::Arabic:
        return "Arabic";
    case Language::Spanish:
        return "Spanish";
    default:
        return "English";
    }
}

int64_t QuestModel::CompletionQuantity() const
{
    auto manager = RemoteDataMgr::_inst();
    if (!manager)
        return 0;
    if (goal_key == "unlock_level")
        return manager->_player ? manager->_player->max_unlocked_plane : 0;
    auto it = manager->_questRecords.find(goal_key);
    return it == manager->_questRecords.end() ? 0 : it->second;
}

float QuestModel::CompletionRatio() const
{
    if (goal_quantity <= 0)
        return 1.0f; // nothing to reach: complete, never a NaN
    // With a goal of 4, a count of 3 gives 0.75 and a count of 5 gives 1.25, cut to 1. The cap is
    // what lets ReadyToClaim compare with exactly 1.0.
    const float ratio = float(CompletionQuantity()) / float(goal_quantity);
    return ratio < 1.0f ? ratio : 1.0f;
}

std::string QuestModel::GetLocalizedDescription() const
{
    // Changing json after this first parse has no effect on the text.
    if (!_jsonDic) {
        try {
            JsonValue parsed = Json::Parse(json);
            _jsonDic = parsed.IsObject() ? parsed.AsObject() : JsonObject();
        } catch (const JsonError&) {
            _jsonDic = JsonObject(); // malformed: the plain text serves
        }
    }
    const JsonValue* localizations = _jsonDic->Find("localizations");
    const JsonValue* text = localizations ? localizations->Find(LocalizationLanguageName()) : nullptr;
    if (!text || !text->IsString() || text->AsString().empty())
        return description;
    return text->AsString();
}

} // namespace zb
