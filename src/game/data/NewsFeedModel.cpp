/*
 * Picks an announcement's text from the JSON embedded in it, falling back to the plain field when
 * a step finds nothing. Both getters share one cache, so the first successful lookup serves the
 * other.
 */
#include "game/data/NewsFeedModel.h"

#include "framework/json/Json.h"
#include "game/data/QuestModel.h"

namespace zb {

std::string NewsFeedModel::LocalizedTitle() const
{
    return Localized("title", title);
}

std::string NewsFeedModel::LocalizedDescription() const
{
    return Localized("description", description);
}

std::string NewsFeedModel::Localized(const char* key, const std::string& plain) const
{
    if (!_localizationDic) {
        try {
            // If this throws JsonError, the cache stays empty and the next lookup parses the text
            // again.
            JsonValue parsed = Json::Parse(json);
            const JsonValue* localizations = parsed.Find("localizations");
            const JsonValue* language = localizations ? localizations->Find(LocalizationLanguageName()) : nullptr;
            if (language && language->IsObject())
                _localizationDic = language->AsObject(); // kept for later lookups, whatever the language
        } catch (const JsonError&) {
        }
    }
    const JsonValue* text = _localizationDic ? _localizationDic->Find(key) : nullptr;
    return text && text->IsString() ? text->AsString() : plain;
}

} // namespace zb
