#pragma once
/// FacebookMgr: the game's side of the social network. At start it initialises the SDK (and logs
/// in again when a login was kept by the "IS_FB_LOGGED_IN" setting); once logged in it tells the game
/// server which social account is the player's. It offers the social requests of the friends tab
/// and the invite window: the friend list, the received app requests (gifts) and a gift request to
/// chosen friends. Routines wait for the SDK's callbacks frame by frame; several may run at once.
///
/// The profile is posted only once the game's own login has produced a player, so a login that the
/// SDK kept from an earlier run never posts an account without its player id. The access token and
/// the text of a successful login are never logged. Scene singleton, main thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/json/JsonValue.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "platform/social/SocialNetwork.h"

namespace zb {

class FacebookMgr : public Component {
public:
    static inline const std::string FACEBOOK_LOGIN_KEY = "IS_FB_LOGGED_IN";
    static inline const std::string kGiftData = "{\"type\":\"nomlet\", \"qty\":1}";
    static inline const std::string kGiftTitle = "Zorbenna!";
    static inline const std::vector<std::string> kReadPermissions{"public_profile", "email", "user_friends"};

    Ref<SceneObject> _fbObj; ///< set by the scene; no behaviour
    std::string _login;      ///< set by the scene; no behaviour
    std::string _userId;     ///< never set or read

    static Ref<FacebookMgr> Inst() { return s_inst; }

    CoroutineHandle LoginForRead();
    /// Logs in with read permissions unless logged in already; callers test the SDK's flag after.
    Routine DoLoginForRead();
    void LoginForWrite() {}
    /// Value: std::shared_ptr<const JsonObject>, the friend list's dictionary, or null.
    CoroutineHandle GetFriendList();
    Routine DoGetFriendList();
    /// Value: std::shared_ptr<const JsonArray>, the received app requests; empty after an error and
    /// null when the reply's "data" is not a list.
    CoroutineHandle GetAppRequests();
    Routine DoGetAppRequests();
    CoroutineHandle SendNomletToFriend(std::string friendId);
    CoroutineHandle SendNomletToFriends(std::vector<std::string> friends);
    Routine DoSendNomletToFriends(std::vector<std::string> friends);
    /// The game server's base URL + "share?userId=" + the device id.
    std::string URL() const;
    /// Posts the logged-in player's profile to the game server, once the game has logged in.
    void HandleLoggedIn();
    /// The dictionary of a graph result, or null with `error` set to why not.
    static std::shared_ptr<const JsonObject> RetrieveDictionaryResult(const std::shared_ptr<const SocialResult>& result,
                                                                      const std::string& api, std::string& error);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine DoHandleLoggedIn();
    static void OnLoginResult(const std::shared_ptr<const SocialResult>& result);

    static inline Ref<FacebookMgr> s_inst;
};

} // namespace zb
