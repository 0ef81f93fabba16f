/*
 * Shared endings for offer screens. The two notices return the dialog's handle, so a caller's
 * routine can wait until the player has closed it.
 */
#include "screens/offers/OfferDialogs.h"

#include "net/analytics/AnalyticsMgr.h"
#include "screens/gemstore/PurchasingMgr.h"
#include "ui_services/dialogs/GenericDialog.h"

namespace zb {

CoroutineHandle ShowSomethingWrong()
{
    return GenericDialog::ShowMessage("GD_TITLE_OOPS", "GD_MSG_SOMETHING_WRONG");
}

CoroutineHandle ShowInsufficientGems(int verbose, const std::string& category, int64_t held, int64_t needed)
{
    // Logged before the dialog opens, so the shortfall is recorded whatever the player does next.
    AnalyticsMgr::LogGenericEvent(verbose, category, "insufficient_gems", held, needed);
    return GenericDialog::ShowMessage("GD_TITLE_OOPS", "GD_MSG_INSUFFICIENT_GEMS", [](int) { OpenGemStore(); });
}

void OpenGemStore()
{
    if (auto store = PurchasingMgr::_inst())
        store->ShowStore();
}

std::string FailureText(const NetworkResponseBase& response)
{
    // A response without an error gets the fixed text below.
    if (response.error)
        return response.error->message;
    return "the reply held no player";
}

} // namespace zb
