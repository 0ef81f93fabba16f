#pragma once
/// RewardUI: the shared dialog that tells the player what they received: an optional runner row
/// (icon, name with count, three stat bars), gem, ticket and coin rows, a title and a description,
/// one or two buttons and an optional close button. One request shows at a time: a show call while
/// one is up returns a null handle and changes nothing. The handle's result is the PressedButton.
/// Titles, descriptions and captions are keys or finished texts; the labels localise keys.
/// Scene singleton, main thread.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class NomletUI2D;

class RewardUI : public Component {
public:
    enum class PressedButton { Button1 = 0, Button2 = 1, Close = 2 };

    /// One row of the dialog; the currency rows use only `_go` and `_text`.
    struct UIEntry {
        Ref<SceneObject> _go;
        Ref<ImageView> _image;
        Ref<Text> _text;
        Ref<ImageView> _attackBarImg;
        Ref<Text> _attackText;
        Ref<ImageView> _stealBarImg;
        Ref<Text> _stealText;
        Ref<ImageView> _speedBarImg;
        Ref<Text> _hpText;
        Ref<Text> _speedText;
    };

    UIEntry _nomlet, _gems, _tickets, _coins;
    Ref<Text> _title, _description;
    Ref<Text> _button1Text, _button2Text;
    Ref<SceneObject> _canvasGO;
    Ref<SceneObject> _cancelButtonGO;
    Ref<SceneObject> _closeButtonGO;
    Ref<NomletUI2D> _nomletUI;
    Ref<SceneObject> _facebookButtonObj;
    Ref<Text> _facebookBonusTextUI;

    /// Shows a reward with the OK button alone; null while a request is showing.
    static CoroutineHandle Show(int nomletLevel, const std::string& nomletName, int nomletCount, int gems, int tickets,
                                int64_t coins, const std::string& title, const std::string& description,
                                bool facebookShare);
    /// Shows an offer with two captioned buttons and the close button; null while one is showing.
    CoroutineHandle ShowForFreeUpgrade(int nomletLevel, const std::string& nomletName, int nomletCount, int gems,
                                       int tickets, int coins, const std::string& title, const std::string& description,
                                       const std::string& firstButtonText, const std::string& secondButtonText);
    /// No request is showing; false when there is no dialog.
    static bool IsReady() { return s_inst && s_inst->_isReady; }
    static Ref<RewardUI> Inst() { return s_inst; }

    void OnClick() { Press(PressedButton::Button1); }
    void OnCancelClick() { Press(PressedButton::Button2); }
    void OnCloseClick() { Press(PressedButton::Close); }
    /// The share button: shares the runner to the social network for a speed boost; one share at a
    /// time.
    void OnFacebookClicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Request {
        int level = 0;
        std::string name;
        int count = 0;
        int gems = 0;
        int tickets = 0;
        int64_t coins = 0;
        std::string title, description, first, second;
        bool secondButton = false, closeButton = false, share = false;
    };

    CoroutineHandle Begin(Request request);
    Routine DoShow(Request request);
    void Fill(const Request& request);
    void FillRunner(const Request& request);
    void Press(PressedButton button);
    Routine DoShareForBoost(int level);

    static inline Ref<RewardUI> s_inst;
    bool _isReady = true;
    bool _isClicked = false;
    PressedButton _pressedButton = PressedButton::Close;
    int _nomletLevel = 0;
    bool _sharing = false;
};

} // namespace zb
