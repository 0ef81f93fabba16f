/*
 * Fills one row of the message list and passes the player's clicks on to the inbox.
 * ScrollCellContent binds the row to an entry, and the click methods then act on that entry
 * through _data and _inbox. The message model is shared with the inbox, so a change made here,
 * such as already_read, is what the inbox counts and sorts by.
 */
#include "screens/inbox/MessageEntry.h"

#include "game/common/Widgets.h"
#include "game/data/RemoteDataMgr.h"
#include "screens/inbox/Inbox.h"
#include "ui_services/localization/Localizer.h"

namespace zb {

std::string MessageEntry::GetActionText(const std::string& action)
{
    if (action == "revenge")
        return Localizer::Get("GD_BTN_REVENGE");
    if (action == "retry_purchase" || action == "Retry")
        return Localizer::Get("GD_BTN_RETRY");
    if (action == "Claim")
        return Localizer::Get("MSG_BTN_CLAIM");
    return action;
}

void MessageEntry::ScrollCellContent(const DataPtr& item)
{
    _data = item;
    if (!item || !item->_messageData)
        return;
    _inbox = item->_inbox;
    MessageModel& message = *item->_messageData;
    if (message.subject == Inbox::kInvasionReport) {
        message.action = "revenge";
        message.HackReParseMessage();
    }
    const bool unread = !message.already_read;
    // Setting the toggle can raise its change event; while the guard is up OnClick ignores it, so
    // scrolling a row into view does not mark it read.
    _guard = true;
    if (_newToggle)
        _newToggle->SetIsOn(unread);
    _guard = false;
    SetText(_subjectText, message.subject);
    SetText(_messageText, message.content);
    ApplyActionButton();
    if (_newToggle)
        _newToggle->SetInteractable(unread);
}

// Whether battles are unlocked may have changed while the row was hidden, so the revenge button is
// decided again.
void MessageEntry::OnEnable()
{
    if (_data && _data->_messageData)
        ApplyActionButton();
}

// Needs _data and its message to be set; both callers check this first.
void MessageEntry::ApplyActionButton()
{
    const std::string& action = _data->_messageData->action;
    if (action.empty()) {
        SetActive(_actionButtonGO, false);
        return;
    }
    const bool revenge = action == "revenge";
    SetText(_actionText, GetActionText(action));
    SetActive(_revengeImg, revenge);
    SetActive(_claimImg, !revenge);
    auto mgr = RemoteDataMgr::_inst();
    SetActive(_actionButtonGO, !revenge || (mgr && mgr->IsBattleUnlocked()));
}

void MessageEntry::OnClick()
{
    if (_guard || !_data || !_data->_messageData || _data->_messageData->already_read)
        return;
    // Set before MarkRead, which recounts the unread entries, and before the toggle changes, so
    // that an event from it finds the message already read.
    _data->_messageData->already_read = true;
    if (_inbox)
        _inbox->MarkRead(_data->_messageData->id, _data->_isLocal);
    if (_newToggle) {
        _newToggle->SetIsOn(false);
        _newToggle->SetInteractable(false);
    }
}

void MessageEntry::OnDelete()
{
    if (_inbox && _data && _data->_messageData)
        _inbox->DeleteMessage(_data->_messageData->id, _data->_isLocal);
}

void MessageEntry::OnAction()
{
    if (_inbox && _data && _data->_messageData)
        _inbox->OnAction(_data->_messageData->action, _data);
}

} // namespace zb
