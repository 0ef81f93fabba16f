#pragma once
/// NewsFeedModel: one announcement, with its texts picked from the embedded localisations.
#include <optional>
#include <string>

#include "framework/json/JsonValue.h"
#include "framework/reflection/Record.h"

namespace zb {

struct NewsFeedModel {
    static constexpr const char* kTypeName = "NewsFeedModel";

    std::string news_id;
    std::string title;
    std::string image_url;
    std::string description;
    std::string json; ///< {"localizations": {language name: {"title": t, "description": d}}}

    /// The title or description in the interface language, else the plain one. The language's
    /// object is kept from the first lookup that finds it.
    std::string LocalizedTitle() const;
    std::string LocalizedDescription() const;

    template <class V>
    static void Describe(V& v)
    {
        v("news_id", &NewsFeedModel::news_id);
        v("title", &NewsFeedModel::title);
        v("image_url", &NewsFeedModel::image_url);
        v("description", &NewsFeedModel::description);
        v("json", &NewsFeedModel::json);
    }

private:
    std::string Localized(const char* key, const std::string& plain) const;

    mutable std::optional<JsonObject> _localizationDic; ///< cache, not on the wire
};

} // namespace zb
