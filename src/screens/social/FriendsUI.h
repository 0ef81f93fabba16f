#pragma once
/// FriendsUI: the gift tab of the invite window. For a player logged in to the social network it
/// lists the friends, with their game progress from the game server, sorted by rank, level and name;
/// the player sends a free runner to chosen friends (once a day each, as an app request) and claims
/// the gifts received (one runner per giving friend, while a home is free). Each action rebuilds the
/// tab from the network and the server. The once-a-day gate is set before the request dialog
/// opens, whatever its outcome. A gift's requests are deleted, and it counts as claimed, only once
/// its runner has arrived. Main thread.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Toggle.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "screens/social/FriendsOrder.h"

namespace zb {

class FriendsUI : public Component {
public:
    Ref<SceneObject> _loginObj;
    Ref<SceneObject> _scrollContent;
    Ref<RecyclingList> _scrollView;
    Ref<Toggle> _selectAll;
    Ref<SceneObject> _actionButtons;
    Ref<Button> _sendSelectedButton, _claimAllbutton;
    Ref<SceneObject> _noFriendsObj;

    /// The friends shown, in display order.
    const FriendList& Friends() const { return _friendData; }
    bool IsReady() const { return _isReady; }

    void OnFacebookLogin();
    void OnSelectAll(bool on);
    void OnSendSelected();
    void OnClaimAll();
    void OnNoFriendsButton();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine DoShow();
    Routine DoLogin();
    Routine DoSend();
    Routine DoClaim();
    void Reshow();
    void ShowState(bool login, bool list, bool actions, bool noFriends);

    CoroutineHandle _showCoroutine;
    FriendList _friendData;
    bool _isReady = false;
};

} // namespace zb
