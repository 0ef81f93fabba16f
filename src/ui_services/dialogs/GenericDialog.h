#pragma once
/// GenericDialog: the game's one modal message box, with one or two buttons. A request replaces the
/// dialog on screen (texts, layout, close rule and listener); the replaced listener is never called.
/// The dialog hides itself before its listener runs, so a listener may open the next dialog at once,
/// and that dialog keeps the listener it was given.
///
/// Button ids: in the two-button layout the button labelled `buttonOneText` reports 0 and the one
/// labelled `buttonTwoText` reports 1; callers treat 1 as the confirming answer. Neither this nor the
/// overlay translates: callers pass localisation keys, which the labels' localisers resolve.
///
/// The scene builds the look and sets the fields below before the component wakes; the root starts
/// inactive. Main thread only.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/util/SafeAction.h"

namespace zb {

class Text;
class Routine;

class GenericDialog : public Component {
public:
    enum class ButtonMode { OneButton = 0, TwoButton = 1 };
    using Listener = SafeAction<int>::Listener;

    Ref<Text> _titleText;
    Ref<Text> _descriptionText;
    Ref<Text> _buttonOneText, _buttonTwoText, _buttonThreeText;
    Ref<SceneObject> _dialogCanvas;
    Ref<SceneObject> _oneButtonSelector;
    Ref<SceneObject> _twoButtonSelector;
    bool _hideOnClicked = false;

    static void ShowDialog(const std::string& title, const std::string& description, Listener onClicked,
                           ButtonMode mode, bool dismissOnClick, const std::string& buttonOneText,
                           const std::string& buttonTwoText, const std::string& buttonThreeText);
    /// ShowDialog, and a handle that ends once the dialog is no longer shown (also when a later
    /// request replaced it and that one closed). Its result is not set.
    static CoroutineHandle ShowDialogAsCoro(const std::string& title, const std::string& description,
                                            Listener onClicked, ButtonMode mode, bool dismissOnClick,
                                            const std::string& buttonOneText, const std::string& buttonTwoText,
                                            const std::string& buttonThreeText);
    /// The usual notice: one "GD_BTN_OK" button that closes the dialog.
    static CoroutineHandle ShowMessage(const std::string& title, const std::string& description,
                                       Listener onClicked = nullptr);
    /// The usual question: "GD_BTN_CANCEL" reports 0, `confirmText` reports 1; either closes it.
    static CoroutineHandle ShowQuestion(const std::string& title, const std::string& description, Listener onClicked,
                                        const std::string& confirmText = "GD_BTN_OK");

    /// A dialog exists in the scene and is shown.
    static bool IsShowing();
    static GenericDialog* Inst() { return s_inst; }

    /// Wired to the dialog's buttons, each with its own fixed id.
    void OnButtonClicked(int buttonId);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Routine DoWaitWhileShowing();
    void Show(bool showing);

    static inline GenericDialog* s_inst = nullptr;
    /// Replaced, not cleared, when a request comes while it is being called: the running call then
    /// finishes on the old listeners and the new one stays.
    std::shared_ptr<SafeAction<int>> _onClicked = std::make_shared<SafeAction<int>>();
    bool _showing = false;
};

} // namespace zb
