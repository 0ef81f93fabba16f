/*
 * Reads the SDK's raw answer as a JSON object and its flags behind a null check, so that callers
 * need not handle parse errors or an absent SDK.
 */
#include "screens/social/SocialReply.h"

#include "framework/json/Json.h"

namespace zb {

std::shared_ptr<const JsonObject> ResultDictionary(const SocialResult* result)
{
    if (!result || result->rawResult.empty())
        return nullptr;
    // Text that does not parse ends as null, just like valid JSON that is an array or a number.
    try {
        JsonValue value = Json::Parse(result->rawResult);
        if (!value.IsObject())
            return nullptr;
        return std::make_shared<const JsonObject>(std::move(value.AsObject()));
    } catch (const JsonError&) {
        return nullptr;
    }
}

bool SocialInitialized()
{
    auto* sdk = SocialNetwork::Current();
    return sdk && sdk->IsInitialized();
}

bool SocialLoggedIn()
{
    auto* sdk = SocialNetwork::Current();
    return sdk && sdk->IsLoggedIn();
}

} // namespace zb
