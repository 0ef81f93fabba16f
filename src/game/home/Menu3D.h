#pragma once
/// Menu3D: the pot menu beside the table: the chest with the unbanked amount and the earning rate,
/// and the quick-buy offer of the next runner. While the pot shows "0" the chest cannot be tapped.
/// One per scene.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class Animator;
class Button;
class ImageView;
class NomletUI;
class SceneObject;
class Text;

class Menu3D : public Component {
public:
    Ref<Text> _amountText;
    Ref<Text> _rateText;
    Ref<SceneObject> _root;
    Ref<SceneObject> _screenRoot; ///< the menu's texts and buttons on the screen, hidden with it
    Ref<Animator> _animator;      ///< states "openIdle" and "lockedIdle"
    Ref<Button> _collectButton;
    Ref<ImageView> _collectBGImg;
    Ref<NomletUI> _nomletUI;
    Ref<Text> _nomletPrice;
    Ref<Text> _nomletLevel;
    int _currentQuickBuyLevel = -1;
    bool _isEverClickedOnChestThisSession = false;
    int64_t _currentQuickBuyPrice = -1;
    Color _collectButtonNonInteractColor{1, 1, 1, 0.75f};

    static Ref<Menu3D> Inst() { return s_inst; }

    /// Shows the amount; "0" makes the chest's button non-interactable and dims it.
    void SetAmount(const std::string& amount);
    std::string AmountText() const;
    void SetRate(const std::string& rate);
    void Hide(bool hide);
    CoroutineHandle PlayAnimation();
    /// The chest's button.
    void OnClick();
    /// Shows the quick-buy offer of `level` at `price` when either changed.
    void ShowQuickBuy(int level, int64_t price);
    /// The quick-buy button: a coin purchase of the offer through the runner shop.
    void OnQuickBuy();
    bool CanQuickBuy() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine DoPlayAnimation();

    static inline Ref<Menu3D> s_inst;
};

} // namespace zb
