/*
 * Turns Facebook profile and request JSON into records, and limits gifts to one per friend per
 * day. Fields that are absent or not text are tolerated and never fail the parse. The gift limit
 * rests on a UTC time that MarkSent stores under a key made from the friend's id and that CanSend
 * reads back, so both must build the key through GiftKey.
 */
#include "game/data/FacebookModels.h"

#include "framework/reflection/DateTime.h"
#include "platform/Clock.h"
#include "platform/KeyValueSettings.h"

namespace zb {
namespace {

/// The text under `key`: nullopt when absent or not text.
std::optional<std::string> TextOf(const JsonObject& object, const char* key)
{
    const JsonValue* value = object.Find(key);
    if (!value || !value->IsString())
        return std::nullopt;
    return value->AsString();
}

FacebookAppRequestModel::UserInfo UserOf(const JsonObject& object)
{
    return {TextOf(object, "name"), TextOf(object, "id")};
}

std::string GiftKey(const FacebookDataResultModel& friendRecord)
{
    return "SEND_FB_GIFT_" + (friendRecord.fb_acct ? friendRecord.fb_acct->fb_id : std::string());
}

DateTime UtcNow()
{
    return DateTime::FromUnixMilliseconds(Clock::Current().UnixMillis());
}

} // namespace

// A field missing from the profile leaves the member at its default value.
FacebookAccountModel::FacebookAccountModel(const JsonObject& profile)
{
    if (auto text = TextOf(profile, "name"))
        name = *text;
    if (auto text = TextOf(profile, "id"))
        fb_id = *text;
    if (auto text = TextOf(profile, "email"))
        email = *text;
}

FacebookAppRequestModel::FacebookAppRequestModel(const JsonObject& request)
{
    // Nested objects are read only when they really are objects; otherwise the member keeps its
    // default.
    if (const JsonValue* app = request.Find("application"); app && app->IsObject()) {
        const JsonObject& a = app->AsObject();
        application = Application{TextOf(a, "category"), TextOf(a, "link"), TextOf(a, "name"), TextOf(a, "id")};
    }
    created_time = TextOf(request, "created_time");
    data = TextOf(request, "data");
    if (const JsonValue* sender = request.Find("from"); sender && sender->IsObject())
        from = UserOf(sender->AsObject());
    if (const JsonValue* receiver = request.Find("to"); receiver && receiver->IsObject())
        to = UserOf(receiver->AsObject());
    message = TextOf(request, "message");
    id = TextOf(request, "id");
}

void FacebookDataResultModel::AddAppRequest(FacebookAppRequestModel request)
{
    // The list is created on the first request, so it can be null until then and readers must
    // check.
    if (!requests)
        requests = std::make_shared<std::vector<FacebookAppRequestModel>>();
    requests->push_back(std::move(request));
}

bool FacebookDataResultModel::CanSend() const
{
    const std::string stored = KeyValueSettings::Current().GetString(GiftKey(*this));
    auto sent = stored.empty() ? std::nullopt : DateTime::Parse(stored);
    // No stored time, or one that does not parse, counts as never sent.
    if (!sent)
        return true;
    // Measures a full 24 hours, not a change of date: after a gift at 10:00, the next is refused
    // at 09:59 the following day and allowed at 10:00.
    return UtcNow().Ticks() - sent->Ticks() >= DateTime::kTicksPerDay;
}

void FacebookDataResultModel::MarkSent()
{
    KeyValueSettings::Current().SetString(GiftKey(*this), UtcNow().ToString());
}

} // namespace zb
