#pragma once
/// InviteUICtrl: the invite window. Its invite tab hands an invite link to the text-message, mail
/// and messaging apps, the share sheet, the clipboard or the social network; its gift tab holds
/// the friends list (FriendsUI), and the tab bar shows only to players in the friend-gifting
/// experiment. It also runs the social network share that other screens pay a bonus for
/// (ShareToFacebook), keeps the badge of received gifts on the window and on the HUD's free-gems
/// button, and reports the deferred link that the game was installed through.
///
/// The invite links are the game server's base URL + "share?userId=" + the device id +
/// "&gameId=cars"; the social share link adds "&nomlet=" + the level (when not 0) and
/// "&gameId=cars" once more. A share that ends with no result, is stopped, or finds no login is
/// logged as cancelled. Scene singleton, main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/json/JsonValue.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "game/hud/HUD.h"
#include "platform/social/SocialNetwork.h"

namespace zb {

class InviteUICtrl : public Component {
public:
    /// Hands a link to the system; the app's default is the desktop's opener.
    using UrlHandler = std::function<bool(const std::string& url)>;

    Ref<SceneObject> _canvasObj;
    Ref<SceneObject> _inviteTab, _giftTab;
    Ref<SceneObject> _toggleGrpObj;
    Ref<zb::Text> _rewardText;
    Ref<zb::Text> _descriptionText;
    Ref<Toggle> _giftToggle, _inviteToggle;
    HUD::CounterRef _giftCounter;
    std::string _subject;
    /// Where the messaging app's share link goes; "/?text=" and the text follow.
    std::string _messengerHost = "https://chat.example.com";

    static Ref<InviteUICtrl> _inst() { return s_inst; }
    static void UseUrlHandler(UrlHandler handler);

    void Show(bool gift);
    void Hide();
    bool IsShowing() const;
    void SetTab(bool gift);

    std::string URL() const;
    std::string Text() const;
    std::string TextOnly() const;
    std::string Subject() const;
    /// The social network share link of a runner level (0: none).
    std::string ShareLink(int nomletLevel) const;

    void OnShareTextClicked();
    void OnShareEmail();
    void OnWhatsappClicked();
    void SystemShareOut();
    void OnFacebookMessengerShareClicked();
    void OnCopyLink();
    void OnFacebookClicked();

    /// Value: std::shared_ptr<const SocialResult>, the share result (null when there was none);
    /// no value when the player is still not logged in after the login attempt.
    CoroutineHandle ShareToFacebook(std::string location, int nomletLevel);
    /// Value: std::shared_ptr<const JsonArray>, the received app requests (null when not logged in).
    CoroutineHandle RefreshBadge();
    Routine DoRefreshBadge();
    void OnDeferredLink(const DeferredLinkResult& result);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine DoStart();
    Routine DoFacebookClicked();
    Routine DoShareToFacebook(std::string location, int nomletLevel);
    Routine DoHandleShare(int nomletLevel);
    void OpenUrl(const std::string& url) const;
    void UpdateRewardText();

    static inline Ref<InviteUICtrl> s_inst;
};

/// Percent-encodes what may not stand in a URI (spaces, non-ASCII, '%', quotes ...) and keeps the
/// characters that URIs reserve (& ? / : = and the like) as they are.
std::string EscapeUriString(const std::string& text);
/// Percent-encodes all but letters, digits and "-._~": the text stays one segment of a path.
std::string EscapePathSegment(const std::string& text);

} // namespace zb
