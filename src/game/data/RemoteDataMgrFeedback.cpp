// What the data manager shows and reports: its dialogs, the loading overlay and analytics events.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game/data/RemoteDataMgr.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {

CoroutineHandle RemoteDataMgr::ShowOkDialog(std::string title, std::string message)
{
    return GenericDialog::ShowMessage(title, message);
}

CoroutineHandle RemoteDataMgr::ShowForceUpdateDialog(std::string storeUrl)
{
    auto openStore = [storeUrl](int) { UrlOpener().Open(storeUrl); };
    return GenericDialog::ShowDialogAsCoro("GD_TITLE_FORCE_UPDATE", "GD_MSG_FORCE_UPDATE", openStore,
                                           GenericDialog::ButtonMode::OneButton, false, "GD_BTN_OK", "GD_BTN_CANCEL",
                                           "GD_BTN_OK");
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
    Log::Info("analytics", "{} {} v{} texts [{}] numbers [{}]", category, name, verbose, fmt::join(texts, ", "),
              fmt::join(numbers, ", "));
}

void RemoteDataMgr::LogBalanceChange(const std::string& currency, int64_t change, const std::string& location,
                                     const std::string& reason)
{
    LogEvent(currency == "coins" ? 3 : 1, "bc", currency, {location, reason}, {change});
}

} // namespace zb
