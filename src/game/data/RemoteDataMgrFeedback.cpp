// What the data manager shows and reports: its dialogs, the loading overlay and analytics events.
#include "game/data/RemoteDataMgr.h"
#include "game/hud/HUD.h"
#include "game/startup/StartUpLoading.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "screens/rewards/MysteryBoxUI.h"
#include "screens/rewards/RewardUI.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {

CoroutineHandle RemoteDataMgr::ShowOkDialog(std::string title, std::string message)
{
    return GenericDialog::ShowMessage(title, message);
}

CoroutineHandle RemoteDataMgr::ShowForceUpdateDialog(std::string storeUrl)
{
    // The URL is captured by value because the callback runs on later clicks, after this function
    // has returned.
    auto openStore = [storeUrl](int) { UrlOpener().Open(storeUrl); };
    return GenericDialog::ShowDialogAsCoro("GD_TITLE_FORCE_UPDATE", "GD_MSG_FORCE_UPDATE", openStore,
                                           GenericDialog::ButtonMode::OneButton, false, "GD_BTN_OK", "GD_BTN_CANCEL",
                                           "GD_BTN_OK");
}

// The caller gives only the level; the runner's name shown in the dialog is looked up from it.
CoroutineHandle RemoteDataMgr::ShowReward(int32_t level, std::string title, std::string message, bool share)
{
    return RewardUI::Show(level, RunnerModel::GetNomletName(level), 1, 0, 0, 0, title, message, share);
}

CoroutineHandle RemoteDataMgr::ShowMysteryBox(std::string title, std::string message)
{
    return MysteryBoxUI::Show(true, title, message);
}

bool RemoteDataMgr::IsRewardDialogBusy()
{
    // With no reward dialog in existence the answer is false, so a first request is not held back.
    return RewardUI::Inst() && !RewardUI::IsReady();
}

bool RemoteDataMgr::IsStartUpScreenActive()
{
    auto screen = StartUpLoading::Inst();
    // Both a missing start-up screen and one that exists but is inactive count as not showing.
    return screen && screen->IsActive();
}

void RemoteDataMgr::UpdateHudFeatures()
{
    // Scenes without a HUD make this a no-op, so data code can call it after any change.
    if (auto hud = HUD::Inst())
        hud->UpdateFeatureStates();
}

void RemoteDataMgr::PressHudBattleButton()
{
    // Goes through the HUD's own click handler instead of repeating its steps here, and does
    // nothing when there is no HUD.
    if (auto hud = HUD::Inst())
        hud->OnBattleButtonClicked();
}

void RemoteDataMgr::ShowOverlay()
{
    LoadingUI::ShowLoadingUI("");
}

void RemoteDataMgr::HideOverlay()
{
    LoadingUI::HideLoadingUI();
}

void RemoteDataMgr::LogEvent(int verbose, const std::string& category, const std::string& name,
                             std::vector<std::string> texts, std::vector<int64_t> numbers)
{
    const auto& t = texts;
    const auto& n = numbers;
    // The analytics call takes separate arguments, so the two list sizes are packed into one key:
    // tens for texts, units for numbers. Two texts and two numbers give 22. The digits stay apart
    // only with at most nine numbers.
    switch (t.size() * 10 + n.size()) {
    case 0:
        return AnalyticsMgr::LogGenericEvent(verbose, category, name);
    case 10:
        return AnalyticsMgr::LogGenericEvent(verbose, category, name, t[0]);
    case 20:
        return AnalyticsMgr::LogGenericEvent(verbose, category, name, t[0], t[1]);
    case 30:
        return AnalyticsMgr::LogGenericEvent(verbose, category, name, t[0], t[1], t[2]);
    case 1:
        return AnalyticsMgr::LogGenericEvent(verbose, category, name, n[0]);
    case 2:
        return AnalyticsMgr::LogGenericEvent(verbose, category, name, n[0], n[1]);
    case 3:
        return AnalyticsMgr::LogGenericEvent(verbose, category, name, n[0], n[1], n[2]);
    case 11:
        return AnalyticsMgr::LogGenericEvent(verbose, category, name, t[0], n[0]);
    case 22:
        return AnalyticsMgr::LogGenericEvent(verbose, category, name, t[0], t[1], n[0], n[1]);
    // A combination without a case sends no event and leaves just this log line. One text with two
    // numbers gives 12 and ends here, so a new event shape needs its own case above.
    default:
        Log::Error("RemoteDataMgr", "no analytics form for {} texts and {} numbers", t.size(), n.size());
    }
}

void RemoteDataMgr::LogBalanceChange(const std::string& currency, int64_t change, const std::string& location,
                                     const std::string& reason)
{
    // Currency, amount, location and reason pass through unchanged, so the sign of the change is
    // the caller's to set.
    AnalyticsMgr::LogBalanceChange(currency, change, location, reason);
}

} // namespace zb
