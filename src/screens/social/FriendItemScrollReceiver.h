#pragma once
/// FriendItemScrollReceiver: one row of the friends list: name, picture, level or leaderboard rank,
/// whether a gift came from them, the selection box and the gift and invade buttons. A friend who
/// was sent a gift in the last day cannot be selected. Main thread.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/routines/Routine.h"
#include "game/data/FacebookModels.h"
#include "ui_services/images/UrlToUIImage.h"

namespace zb {

class FriendItemScrollReceiver : public Component {
public:
    Ref<Text> _nameText, _playerText, _lvText;
    Ref<Toggle> _checkbox;
    Ref<UrlToUIImage> _profilePic;
    std::shared_ptr<FacebookDataResultModel> _data;

    void ScrollCellContent(std::shared_ptr<FacebookDataResultModel> item);
    void ScrollCellIndex(int) {}
    void ScrollCellReturn() {}
    void OnToggle(bool on);
    void OnGift();
    void OnInvade();

private:
    Routine DoGift(std::string friendId);
    Routine DoInvade(std::string friendId);
};

} // namespace zb
