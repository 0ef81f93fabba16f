#pragma once
/// MessageEntry: one row of the inbox's message list. The list hands it an entry; it shows the
/// subject and content, the unread marker and the action button (revenge, claim, retry ...), and
/// passes taps on the row, the marker, the action and the delete button to the inbox.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/data/MessageModel.h"

namespace zb {

class Inbox;

class MessageEntry : public Component {
public:
    /// One entry of the list: a server message, or a local one that a screen posted with its own
    /// category and action. Posters fill the first four fields; the inbox sets the rest.
    struct Data {
        std::shared_ptr<MessageModel> _messageData;
        /// "iap", "leaderboard", "dailyreward" or any other text; empty for server messages.
        std::string _catgory;
        /// Runs instead of the inbox's own handling of the action button; it does everything
        /// itself, removing the entry included.
        std::function<void(const std::shared_ptr<Data>&)> _actionOverwrite;
        std::any _userData; ///< the poster's own; the inbox never reads it
        Ref<Inbox> _inbox;
        bool _isLocal = false;
        int _priority = 0; ///< higher first; set on every rebuild of the list
    };
    using DataPtr = std::shared_ptr<Data>;

    Ref<Toggle> _newToggle; ///< on while unread
    Ref<Text> _subjectText, _messageText;
    Ref<SceneObject> _actionButtonGO, _deleteButtonGO;
    Ref<SceneObject> _revengeImg, _claimImg;
    Ref<Text> _actionText;
    DataPtr _data;
    Ref<Inbox> _inbox;
    bool _guard = false; ///< set while the cell is being filled: the marker's change is no tap

    /// Shows an entry; a battle report becomes a revenge offer in the interface language.
    void ScrollCellContent(const DataPtr& item);
    /// A tap on the row or its marker: marks an unread message read.
    void OnClick();
    void OnDelete();
    void OnAction();
    /// The caption of an action key; unknown actions are shown as they are.
    static std::string GetActionText(const std::string& action);

protected:
    void OnEnable() override;

private:
    void ApplyActionButton();
};

} // namespace zb
