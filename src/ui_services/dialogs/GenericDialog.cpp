/*
 * Drives one shared dialog through static calls. ShowDialog fills the labels, layout and listener
 * of the instance registered in Awake and shows it; a button press then goes through
 * OnButtonClicked, which may hide the dialog and passes the button id to the listener. The
 * coroutine variants add a routine that polls the showing flag, so they follow the dialog on
 * screen and not one particular request.
 */
#include "ui_services/dialogs/GenericDialog.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineMgr.h"
#include "platform/Log.h"

namespace zb {
namespace {

void SetLabel(const Ref<Text>& text, const std::string& value)
{
    if (text)
        text->SetText(value);
}

void SetActive(const Ref<SceneObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}

} // namespace

void GenericDialog::ShowDialog(const std::string& title, const std::string& description, Listener onClicked,
                               ButtonMode mode, bool dismissOnClick, const std::string& buttonOneText,
                               const std::string& buttonTwoText, const std::string& buttonThreeText)
{
    GenericDialog* dialog = s_inst;
    if (!dialog) {
        Log::Error("dialog", "No GenericDialog Instance in Scene!");
        return;
    }
    // Clearing the event while it runs would also take out the listener added next.
    dialog->_onClicked->Clear();
    // The copy held by OnButtonClicked keeps the old event alive until its call returns, so
    // dropping it here is possible even from inside a listener.
    if (dialog->_onClicked->IsCalling())
        dialog->_onClicked = std::make_shared<SafeAction<int>>();
    dialog->_onClicked->Add(std::move(onClicked));
    SetLabel(dialog->_buttonOneText, buttonOneText);
    SetLabel(dialog->_buttonTwoText, buttonTwoText);
    SetLabel(dialog->_buttonThreeText, buttonThreeText);
    // Both selectors are set each time, because the previous request may have left the other
    // layout active.
    SetActive(dialog->_oneButtonSelector, mode == ButtonMode::OneButton);
    SetActive(dialog->_twoButtonSelector, mode != ButtonMode::OneButton);
    dialog->_hideOnClicked = dismissOnClick;
    SetLabel(dialog->_titleText, title);
    SetLabel(dialog->_descriptionText, description);
    dialog->Show(true);
}

CoroutineHandle GenericDialog::ShowDialogAsCoro(const std::string& title, const std::string& description,
                                                Listener onClicked, ButtonMode mode, bool dismissOnClick,
                                                const std::string& buttonOneText, const std::string& buttonTwoText,
                                                const std::string& buttonThreeText)
{
    ShowDialog(title, description, std::move(onClicked), mode, dismissOnClick, buttonOneText, buttonTwoText,
               buttonThreeText);
    // If no instance exists, ShowDialog has only logged the error; the routine then finds nothing
    // showing and ends without waiting.
    return CoroutineMgr::StartCoroutine(DoWaitWhileShowing(), 0);
}

CoroutineHandle GenericDialog::ShowMessage(const std::string& title, const std::string& description, Listener onClicked)
{
    return ShowDialogAsCoro(title, description, std::move(onClicked), ButtonMode::OneButton, true, "GD_BTN_OK",
                            "GD_BTN_CANCEL", "GD_BTN_OK");
}

CoroutineHandle GenericDialog::ShowQuestion(const std::string& title, const std::string& description,
                                            Listener onClicked, const std::string& confirmText)
{
    return ShowDialogAsCoro(title, description, std::move(onClicked), ButtonMode::TwoButton, true, "GD_BTN_CANCEL",
                            confirmText, confirmText);
}

bool GenericDialog::IsShowing()
{
    return s_inst && s_inst->_showing;
}

void GenericDialog::OnButtonClicked(int buttonId)
{
    // A listener that opens another dialog sets the flag back to true within this same call. A
    // routine waiting on the first dialog never sees the gap and goes on waiting until the second
    // one closes.
    if (_hideOnClicked)
        Show(false);
    auto listeners = _onClicked; // a listener may replace the event
    listeners->Call(buttonId);
}

void GenericDialog::Awake()
{
    // The first instance stays in charge; a later one is left in the scene, but the static calls
    // do not reach it.
    if (!s_inst)
        s_inst = this;
}

void GenericDialog::OnDestroy()
{
    if (s_inst == this)
        s_inst = nullptr;
}

Routine GenericDialog::DoWaitWhileShowing()
{
    while (IsShowing())
        co_yield nullptr;
}

void GenericDialog::Show(bool showing)
{
    // The flag, not the canvas, is what IsShowing reports, so waiting works even when no canvas is
    // set.
    _showing = showing;
    SetActive(_dialogCanvas, showing);
}

} // namespace zb
