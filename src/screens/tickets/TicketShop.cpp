/*
 * Sells tickets through two routines, one for gems and one for a video, that share a shape: check
 * the state, send one request under the loading overlay, replace the player with the returned one,
 * log the change and thank. _handle is the lock between them: the handlers start a routine only
 * when it is over, and the routine's cleanup resets it. Amounts on screen and in the logs come
 * from the login reply's shop configuration, while the requests carry no amount.
 */
#include "screens/tickets/TicketShop.h"

#include <memory>

#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/LoginResultModel.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "net/AwsNetworkRequest.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Log.h"
#include "purchases/ads/AdMgr.h"
#include "screens/offers/OfferDialogs.h"
#include "screens/rewards/RewardUI.h"
#include "screens/social/InviteUICtrl.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

// Points into the login result, which keeps the ownership; null until a login reply with a shop
// configuration is there.
const LoginResultModel::ShopConfig* Shop()
{
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_loginResult || !data->_loginResult->shopConfig)
        return nullptr;
    return data->_loginResult->shopConfig.get();
}

// Returns the dialog's handle; a purchase yields on it and so stays in progress, with further
// presses ignored, until the dialog is over.
CoroutineHandle ErrorDialog(const std::string& text)
{
    return GenericDialog::ShowDialogAsCoro("Error", text, nullptr, GenericDialog::ButtonMode::OneButton, true,
                                           "GD_BTN_OK", "GD_BTN_CANCEL", "GD_BTN_OK");
}

Cleanup ClearHandle(Ref<TicketShop> shop)
{
    return Cleanup([shop] {
        if (shop)
            shop->OnPurchaseEnded();
    });
}

} // namespace

void TicketShop::Awake()
{
    if (!ClaimInstance(_inst, *this)) {
        Log::Error("tickets", "dup instances");
        Destroy(OwnerRef());
    }
}

void TicketShop::OnDestroy()
{
    ReleaseInstance(_inst, *this);
}

void TicketShop::Start()
{
    CoroutineMgr::StartCoroutine(DoWriteCaptions());
}

void TicketShop::Update()
{
    if (IsShowing())
        UpdateAdButton();
}

Routine TicketShop::DoWriteCaptions()
{
    co_yield WaitUntil([] {
        auto data = RemoteDataMgr::_inst();
        return data && data->IsLoginDone();
    });
    const auto* shop = Shop();
    if (!shop)
        co_return;
    SetText(_gemCount, "x" + std::to_string(shop->ticket_pack));
    SetText(_gems, std::to_string(PackPrice()) + " Gems");
}

int64_t TicketShop::PackPrice() const
{
    const auto* shop = Shop();
    // With 10 tickets at 5 gems the pack costs 50. Casting both factors first lets 50000 times
    // 50000 = 2500000000 through, which a 32-bit int cannot hold.
    return shop ? int64_t(shop->ticket_pack) * int64_t(shop->ticket_price) : 0;
}

void TicketShop::Show()
{
    AnalyticsMgr::LogHUDEvent(3, "buy_tickets");
    // Comes before the canvas appears, because Update skips a hidden panel and the button may be
    // out of date.
    UpdateAdButton();
    SetActive(_canvasGO, true);
}

void TicketShop::OnClose()
{
    SetActive(_canvasGO, false);
}

void TicketShop::OnPurchaseEnded()
{
    _handle = {};
}

void TicketShop::UpdateAdButton()
{
    if (!_adButton)
        return;
    const bool ready = IsAdReady();
    // Acts only when readiness and button disagree, so the per-frame call from Update does not
    // look up and set the caption each time.
    if (ready && !_adButton->Interactable()) {
        _adButton->SetInteractable(true);
        SetText(_video, Localizer::Get("TICKETSHOP_WATCH_VIDEO"));
    } else if (!ready && _adButton->Interactable()) {
        _adButton->SetInteractable(false);
        SetText(_video, Localizer::Get("TICKETSHOP_NO_VIDEO"));
    }
}

void TicketShop::OnBuyWithGems()
{
    if (!IsReady())
        return;
    _handle = CoroutineMgr::StartCoroutine(DoBuyWithGems());
}

void TicketShop::OnFree()
{
    if (auto invite = InviteUICtrl::_inst())
        invite->Show(false);
}

void TicketShop::OfferWhenOutOfTickets()
{
    AnalyticsMgr::LogGenericEvent(3, "battle", "insufficient_tickets");
    GenericDialog::ShowDialog(
        "GD_TITLE_SORRY", "GD_MSG_NO_BATTLE_TICKETS",
        [](int id) {
            // The shop is looked up when the answer comes, not when the dialog opens, as it may be
            // gone by then.
            if (id == 1)
                if (auto shop = Inst())
                    shop->Show();
        },
        GenericDialog::ButtonMode::TwoButton, true, "GD_BTN_CANCEL", "GD_BTN_OK", "GD_BTN_OK");
}

void TicketShop::OnAdVideo()
{
    if (!IsReady())
        return;
    _handle = CoroutineMgr::StartCoroutine(DoAdVideo());
}

Routine TicketShop::DoBuyWithGems()
{
    CoroutineMgr::RegisterCleanup(ClearHandle(RefOf(*this)));
    auto data = RemoteDataMgr::_inst();
    const auto* shop = Shop();
    if (!data || !data->_player || !shop)
        co_return;
    const int64_t needed = PackPrice();
    if (data->_player->gems < needed) {
        // Shared with the dialog's callback, so it stays valid if that outlives this routine; -1
        // stands for no answer and ends the purchase like any id but 1.
        auto answer = std::make_shared<int>(-1);
        auto dialog = GenericDialog::ShowQuestion("GD_TITLE_BUY_GEMS", "GD_MSG_INSUFFICIENT_GEMS_BUY",
                                                  [answer](int id) { *answer = id; });
        AnalyticsMgr::LogGenericEvent(3, kLocation, "insufficient_gems", data->_player->gems, needed);
        co_yield dialog;
        if (*answer != 1)
            co_return;
        OpenGemStore();
        // Fetched again after the wait: with 50 gems needed, the flow goes on only if the player
        // record now holds 50 or more.
        data = RemoteDataMgr::_inst();
        if (!data || !data->_player || data->_player->gems < needed)
            co_return;
    }
    const int pack = shop->ticket_pack;
    auto request = AwsNetworkRequest<PlayerModel>::Get("inventory/purchase_tickets");
    co_yield WithLoadingOverlay(request);
    auto response = ResponseOf<PlayerModel>(request);
    data = RemoteDataMgr::_inst();
    if (!response->Success() || !response->result || !data) {
        co_yield ErrorDialog("Purchasing Tickets failed: " + FailureText(*response));
        co_return;
    }
    data->_player = response->result;
    AnalyticsMgr::LogBalanceChange("gems", -needed, kLocation, "purchase");
    AnalyticsMgr::LogBalanceChange("tickets", pack, kLocation, "purchase");
    co_yield DoThank(pack);
}

Routine TicketShop::DoAdVideo()
{
    CoroutineMgr::RegisterCleanup(ClearHandle(RefOf(*this)));
    auto ads = AdMgr::Inst();
    if (!ads || !ads->IsReady() || !Shop())
        co_return;
    // An empty optional means that the video has not reported yet. The callback holds only this
    // record, so a late report does not touch the routine or the shop.
    auto outcome = std::make_shared<std::optional<ShowResult>>();
    ads->ShowAd(kLocation, [outcome](ShowResult result, std::exception_ptr) { *outcome = result; });
    co_yield WaitUntil([outcome] { return outcome->has_value(); });
    if (**outcome != ShowResult::Finished)
        co_return;
    // Read after the video, when the configuration may be gone; the value feeds the log and the
    // thanks, not the request.
    const int tickets = Shop() ? Shop()->ticket_for_ad : 0;
    auto request = AwsNetworkRequest<PlayerModel>::Get("inventory/ad_video_ticket");
    co_yield WithLoadingOverlay(request);
    auto response = ResponseOf<PlayerModel>(request);
    auto data = RemoteDataMgr::_inst();
    if (!response->Success() || !response->result || !data) {
        co_yield ErrorDialog("Ad Video Ticket failed: " + FailureText(*response));
        co_return;
    }
    data->_player = response->result;
    AnalyticsMgr::LogBalanceChange("tickets", tickets, kLocation, "ad");
    co_yield DoThank(tickets);
}

Routine TicketShop::DoThank(int tickets)
{
    auto thanks = RewardUI::Show(0, "", 0, 0, tickets, 0, "RW_TITLE_THANK_YOU",
                                 FormatArgs(Localizer::Get("RW_MSG_GOT_TICKETS"), {std::to_string(tickets)}), false);
    // The panel closes after the thanks; since the purchase routine yields on this one, its lock
    // holds until then.
    co_yield thanks;
    OnClose();
}

} // namespace zb
