/*
 * Connects the social network SDK to the game: login, profile, friends, app requests and gift
 * requests. Each request follows one pattern, in which the SDK callback fills a shared SocialReply
 * and the coroutine sleeps until it has arrived. A successful login, new or kept from an earlier
 * run, leads to HandleLoggedIn, which reads the profile and stores it under the game's player.
 * Queries hand their answer back as the coroutine's return value, and without an SDK they end with
 * none set.
 */
#include "screens/social/FacebookMgr.h"

#include "datastore/DeviceID.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/util/L.h"
#include "game/common/TextArgs.h"
#include "game/core/SceneInstance.h"
#include "game/data/FacebookModels.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "net/NetworkMgr.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "screens/notifications/PushNotificationMgr.h"
#include "screens/social/SocialReply.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

constexpr const char* kCategory = "FacebookMgr";
// The email requested here is the one DoHandleLoggedIn registers for push messages.
const std::string kProfileApi = "/me?fields=name,email";

/// A result's text form for the error log: its error and its raw text.
std::string TextForm(const SocialResult& result)
{
    return "error='" + result.error + "' cancelled=" + (result.cancelled ? "True" : "False") + " raw='" +
           result.rawResult + "'";
}

} // namespace

void FacebookMgr::Awake()
{
    // The exception is only wrapped for the log, not thrown; the duplicate component then removes
    // itself and the first instance stays.
    if (!ClaimInstance(s_inst, *this)) {
        L::x(kCategory, std::make_exception_ptr(std::runtime_error("Duplicate Instance!")), this);
        Destroy(RefOf(*this));
        return;
    }
}

void FacebookMgr::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

void FacebookMgr::Start()
{
    // Without an SDK nothing is initialised and no automatic login is started.
    auto* sdk = SocialNetwork::Current();
    if (!sdk)
        return;
#ifdef NDEBUG
    // Builds with NDEBUG use app 0 and all others app 1. The choice has to come before Init.
    sdk->SelectApp(0);
#else
    sdk->SelectApp(1);
#endif
    // The init callback can arrive after this component is gone, so it holds a reference and tests
    // it before use.
    Ref<FacebookMgr> self = RefOf(*this);
    sdk->Init(
        [self] {
            auto* network = SocialNetwork::Current();
            if (!network)
                return;
            L::i(kCategory,
                 FormatArgs("OnInitCompleteCalled IsLoggedIn='{0}' IsInitialized='{1}'",
                            {network->IsLoggedIn() ? "True" : "False", network->IsInitialized() ? "True" : "False"}));
            // A session the SDK kept needs no new login and goes straight to the profile.
            if (network->IsLoggedIn() && self)
                self->HandleLoggedIn();
        },
        [](bool hidden) { L::i(kCategory, std::string("Is game shown: ") + (hidden ? "False" : "True")); });
    // A missing setting reads as 0 and starts nothing. If the session was kept, the login routine
    // stops at its IsLoggedIn test, so the profile is not fetched a second time through it.
    if (KeyValueSettings::Current().GetInt(FACEBOOK_LOGIN_KEY, 0) == 1)
        CoroutineMgr::StartCoroutine(DoLoginForRead());
}

CoroutineHandle FacebookMgr::LoginForRead()
{
    return CoroutineMgr::StartCoroutine(DoLoginForRead());
}

Routine FacebookMgr::DoLoginForRead()
{
    // Login can be requested before Init has finished, so the routine waits for initialisation
    // before it looks at the login state.
    co_yield WaitUntil([] { return SocialInitialized(); });
    auto* sdk = SocialNetwork::Current();
    if (!sdk || sdk->IsLoggedIn())
        co_return;
    // Owned by both the callback and this routine, so the reply stays valid whichever of them ends
    // first.
    auto reply = std::make_shared<SocialReply>();
    sdk->LogInWithReadPermissions(kReadPermissions, SocialReply::Into(reply));
    co_yield SocialReply::Arrived(reply);
    OnLoginResult(reply->result);
}

// The order of the tests matters: null comes first because the others read the result, and an
// error outranks a cancel. Only a result with raw text and neither of the two counts as a login,
// and it is passed on only while an instance exists.
void FacebookMgr::OnLoginResult(const std::shared_ptr<const SocialResult>& result)
{
    if (!result) {
        L::e(kCategory, "Null response on login result");
    } else if (!result->error.empty()) {
        L::e(kCategory, "error in fb login " + TextForm(*result));
    } else if (result->cancelled) {
        L::i(kCategory, "user cancelled " + result->rawResult);
    } else if (result->rawResult.empty()) {
        L::e(kCategory, "empty response in login");
    } else {
        L::i(kCategory, "success in login fb "); // the result carries the token: never logged
        if (s_inst)
            s_inst->HandleLoggedIn();
    }
}

// Turns a result into its dictionary or a reason for failure; a cancel counts as a failure here.
// The returned pointer can be null while the error is empty, when the raw text yields no
// dictionary, so callers must check both.
std::shared_ptr<const JsonObject>
FacebookMgr::RetrieveDictionaryResult(const std::shared_ptr<const SocialResult>& result, const std::string& api,
                                      std::string& error)
{
    // Cleared first, so a string reused by the caller cannot carry an old failure into a
    // successful call.
    error.clear();
    if (!result) {
        error = "Null response on " + api + " result";
        return nullptr;
    }
    if (!result->error.empty()) {
        error = "error in fb " + api + " " + TextForm(*result);
        return nullptr;
    }
    if (result->cancelled) {
        error = "user cancelled " + api + " " + result->rawResult;
        return nullptr;
    }
    if (result->rawResult.empty()) {
        error = "empty response in login";
        return nullptr;
    }
    return ResultDictionary(result.get());
}

void FacebookMgr::HandleLoggedIn()
{
    CoroutineMgr::StartCoroutine(DoHandleLoggedIn());
}

Routine FacebookMgr::DoHandleLoggedIn()
{
    auto* sdk = SocialNetwork::Current();
    if (!sdk)
        co_return;
    auto reply = std::make_shared<SocialReply>();
    sdk->Graph(kProfileApi, SocialNetwork::HttpMethod::Get, SocialReply::Into(reply));
    co_yield SocialReply::Arrived(reply);
    std::string error;
    auto profile = RetrieveDictionaryResult(reply->result, kProfileApi, error);
    // Covers both ways to fail: a reported error, and an answer without one that gave no
    // dictionary.
    if (!error.empty() || !profile) {
        L::e(kCategory, error.empty() ? "no profile in " + kProfileApi : error);
        co_return;
    }
    // A login kept from an earlier run answers before the game has its player: wait for it.
    co_yield WaitUntil([] {
        auto data = RemoteDataMgr::_inst();
        return data && data->IsLoginDone() && data->_player;
    });
    // Fetched again here because the reference inside the wait was local to its condition.
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player)
        co_return;
    FacebookAccountModel record(*profile);
    // Ties the social profile to the game's own player, whose id exists only once the wait above
    // is over.
    record.player_id = data->_player->id;
    data->UpdateFacebookRecord(record);
    // A profile can come without an email, for instance when that permission was declined; then
    // nothing is registered.
    if (!record.email.empty())
        PushNotificationMgr::RegisterEmail(record.email);
}

CoroutineHandle FacebookMgr::GetFriendList()
{
    return CoroutineMgr::StartCoroutine(DoGetFriendList());
}

Routine FacebookMgr::DoGetFriendList()
{
    auto* sdk = SocialNetwork::Current();
    if (!sdk)
        co_return;
    auto reply = std::make_shared<SocialReply>();
    sdk->Graph("/me/friends", SocialNetwork::HttpMethod::Get, SocialReply::Into(reply));
    co_yield SocialReply::Arrived(reply);
    // Returns the whole parsed answer; picking the friends out of it is left to the caller.
    CoroutineMgr::SetReturnValue(ResultDictionary(reply->result.get()));
}

CoroutineHandle FacebookMgr::GetAppRequests()
{
    return CoroutineMgr::StartCoroutine(DoGetAppRequests());
}

// Callers can meet three outcomes. An error, a missing reply or an answer without data gives an
// empty array, data of another type gives a null pointer, and without an SDK no value is set at
// all.
Routine FacebookMgr::DoGetAppRequests()
{
    auto* sdk = SocialNetwork::Current();
    if (!sdk)
        co_return;
    auto reply = std::make_shared<SocialReply>();
    sdk->Graph("/me/apprequests", SocialNetwork::HttpMethod::Get, SocialReply::Into(reply));
    co_yield SocialReply::Arrived(reply);
    auto empty = std::make_shared<const JsonArray>();
    auto dictionary = reply->result && reply->result->error.empty() ? ResultDictionary(reply->result.get()) : nullptr;
    const JsonValue* data = dictionary ? dictionary->Find("data") : nullptr;
    if (!data) {
        CoroutineMgr::SetReturnValue(empty);
        co_return;
    }
    // The array is copied into its own shared object, so it outlives the dictionary it was found
    // in.
    CoroutineMgr::SetReturnValue(data->IsArray() ? std::make_shared<const JsonArray>(data->AsArray())
                                                 : std::shared_ptr<const JsonArray>());
}

CoroutineHandle FacebookMgr::SendNomletToFriend(std::string friendId)
{
    return SendNomletToFriends({std::move(friendId)});
}

CoroutineHandle FacebookMgr::SendNomletToFriends(std::vector<std::string> friends)
{
    return CoroutineMgr::StartCoroutine(DoSendNomletToFriends(std::move(friends)));
}

// Takes the list by value, so it lives in the coroutine's frame and not with the caller, then
// moves it into the request; it must not be read after that.
Routine FacebookMgr::DoSendNomletToFriends(std::vector<std::string> friends)
{
    auto* sdk = SocialNetwork::Current();
    if (!sdk)
        co_return;
    auto reply = std::make_shared<SocialReply>();
    sdk->AppRequest(Localizer::Get("FB_REQ_FREE_NOMLET"), std::move(friends), kGiftData, kGiftTitle,
                    SocialReply::Into(reply));
    co_yield SocialReply::Arrived(reply);
    L::e(kCategory, reply->result ? reply->result->rawResult : std::string());
}

std::string FacebookMgr::URL() const
{
    // The parts are joined without a separator, so the base URL has to bring its own trailing
    // slash. NetworkMgr must exist when this is called.
    return NetworkMgr::Inst()->BaseURL() + "share?userId=" + DeviceID::Get();
}

} // namespace zb
