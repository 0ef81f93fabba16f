/*
 * Drives the chest that shows the pot and the quick-buy offer beside it. MainUICtrl pushes the
 * amount in as ready text, and a tap on the chest goes back to it, where the amount is read again
 * before a claim starts. The offer is pulled instead: each frame after login the shop names a
 * level, and the labels change only when that level or its price does. The buy handlers then work
 * on the stored level.
 */
#include "game/home/Menu3D.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/util/L.h"
#include "game/core/SceneInstance.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/views/NomletUI.h"
#include "screens/shop/NomletShop.h"
#include "screens/tutorial/TutorialMgr.h"

namespace zb {

void Menu3D::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        L::e("Engine", "dup inst", this);
        Destroy(OwnerRef());
    }
}

void Menu3D::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

void Menu3D::Start()
{
    if (_animator)
        _animator->Play("openIdle");
    if (_collectButton) {
        Ref<Menu3D> self = RefOf(*this);
        // The handler holds a Ref and tests it, so a click that arrives after the menu is gone
        // does nothing.
        _collectButton->onClick.Connect([self] {
            if (self)
                self->OnClick();
        });
    }
}

void Menu3D::SetAmount(const std::string& amount)
{
    if (_amountText)
        _amountText->SetText(amount);
    // The test is on the exact text, so an empty pot must arrive as "0"; another spelling such as
    // "0.0" would leave the button tappable.
    const bool empty = amount == "0";
    if (_collectButton)
        _collectButton->SetInteractable(!empty);
    if (_collectBGImg)
        _collectBGImg->SetColor(empty ? _collectButtonNonInteractColor : Color{1, 1, 1, 1});
}

std::string Menu3D::AmountText() const
{
    return _amountText ? _amountText->GetText() : std::string();
}

void Menu3D::SetRate(const std::string& rate)
{
    if (_rateText)
        _rateText->SetText(rate);
}

void Menu3D::Hide(bool hide)
{
    if (_root)
        _root->SetActive(!hide);
    if (_screenRoot)
        _screenRoot->SetActive(!hide);
    if (!hide && _animator)
        _animator->Play("openIdle");
}

CoroutineHandle Menu3D::PlayAnimation()
{
    return CoroutineMgr::StartCoroutine(DoPlayAnimation());
}

// The chest plays locked for 0.1 s, then open. The routine runs on for another 2.5 s, so a caller
// that yields the handle waits about 2.6 s.
Routine Menu3D::DoPlayAnimation()
{
    if (_animator)
        _animator->Play("lockedIdle");
    co_yield 0.1f;
    if (_animator)
        _animator->Play("openIdle");
    co_yield 2.5f;
}

void Menu3D::OnClick()
{
    _isEverClickedOnChestThisSession = true;
    if (auto ctrl = MainUICtrl::_inst())
        ctrl->OnClaimUnbankedButtonClicked();
}

void Menu3D::Update()
{
    auto rdm = RemoteDataMgr::_inst();
    auto shop = NomletShop::Inst();
    if (!rdm || !rdm->IsLoginDone() || !shop)
        return;
    const int level = shop->GetNomletLevelForQuickBuy();
    ShowQuickBuy(level, rdm->GetNomletCoinPrice(level));
}

void Menu3D::OnQuickBuy()
{
    auto shop = NomletShop::Inst();
    if (!shop)
        return;
    if (auto tutorial = TutorialMgr::_inst())
        tutorial->StartFree4Nomlet(_currentQuickBuyLevel);
    shop->OnBuyButtonClicked(_currentQuickBuyLevel, false);
}

bool Menu3D::CanQuickBuy() const
{
    auto shop = NomletShop::Inst();
    return shop && shop->CanBuyNomlet(_currentQuickBuyLevel);
}

void Menu3D::ShowQuickBuy(int level, int64_t price)
{
    // Both stored values start at -1, so the first real offer gets through. Later frames with the
    // same pair stop here and do not spawn the display runner anew.
    if (level == _currentQuickBuyLevel && price == _currentQuickBuyPrice)
        return;
    if (_nomletUI)
        _nomletUI->SpawnNomlet(level, "");
    if (_nomletLevel)
        _nomletLevel->SetText(std::to_string(level));
    if (_nomletPrice)
        _nomletPrice->SetText(LongStaticExtensions::ToFormatString(price));
    _currentQuickBuyLevel = level;
    _currentQuickBuyPrice = price;
}

} // namespace zb
