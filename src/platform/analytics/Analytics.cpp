/*
 * Turns analytics results into fixed names and edits a cloud event's attribute list, a plain
 * vector searched from the front, so entries keep their order and AddAttribute never adds a second
 * entry for a key.
 */
#include "platform/analytics/Analytics.h"

#include <algorithm>

namespace zb {

std::string_view AnalyticsResultName(AnalyticsResult result)
{
    switch (result) {
    case AnalyticsResult::Ok:
        return "Ok";
    case AnalyticsResult::NotInitialized:
        return "NotInitialized";
    case AnalyticsResult::AnalyticsDisabled:
        return "AnalyticsDisabled";
    case AnalyticsResult::TooManyItems:
        return "TooManyItems";
    case AnalyticsResult::SizeLimitReached:
        return "SizeLimitReached";
    case AnalyticsResult::TooManyRequests:
        return "TooManyRequests";
    case AnalyticsResult::InvalidData:
        return "InvalidData";
    case AnalyticsResult::UnsupportedPlatform:
        return "UnsupportedPlatform";
    }
    return "Unknown";
}

void CloudEvent::AddAttribute(const std::string& key, std::string value)
{
    auto it = std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == key; });
    // Replacing in place keeps the key's first position: adding a, b, then a again leaves a before
    // b, with the newer value.
    if (it != attributes.end())
        it->second = std::move(value);
    else
        attributes.emplace_back(key, std::move(value));
}

// The pointer aims into `attributes`, so a later AddAttribute can invalidate it; null means that
// the key is absent.
const std::string* CloudEvent::Attribute(std::string_view key) const
{
    for (const auto& [k, v] : attributes)
        if (k == key)
            return &v;
    return nullptr;
}

} // namespace zb
