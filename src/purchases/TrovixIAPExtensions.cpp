/*
 * Sorts purchases by category and age for a filter, and runs the wait in which a caller follows
 * one purchase until it is settled or its time is up. The wait can show a loading overlay, with a
 * second routine that takes it away while a dialog is open, and it yields to a dialog loop at the
 * midpoint and at the timeout. Timing out ends the wait only and leaves the purchase's status
 * alone. A shared count of timeout dialogs lets the manager tell them from other dialogs when it
 * decides whether an award may go ahead.
 */
#include "purchases/TrovixIAPExtensions.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"
#include "framework/routines/CoroutineMgr.h"
#include "net/analytics/AnalyticsMgr.h"
#include "purchases/TrovixIAPManager.h"
#include "purchases/TrovixIAPSyncNamespace.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb::NewIAP {
namespace {

int& TimeoutDialogs()
{
    static int count = 0;
    return count;
}

int CategoryOf(TransactionStatus status)
{
    // Pending is tested first, so VerificationStuck (0x3002) counts as pending although its
    // failure bit is set.
    if (IsPending(status))
        return TransactionFilter::Pending;
    return HasFailureBit(status) ? TransactionFilter::Failed : TransactionFilter::Succeeded;
}

bool AgeMatches(int filter, const std::string& id)
{
    if (!TrovixIAPExtensions::IsApplicableToMask(filter, TransactionFilter::AgeMask))
        return true;
    // Recent means that the registry holds a handle for this id; a record without one is archived.
    int age = PurchaseHandleRegistry::FindPurchaseHandle(id) ? TransactionFilter::Recent : TransactionFilter::Archived;
    return (filter & age) != 0;
}

bool CategoryMatches(int filter, int category)
{
    return !TrovixIAPExtensions::IsApplicableToMask(filter, TransactionFilter::CategoryMask) ||
           (filter & category) != 0;
}

/// Hides the loading overlay while a generic dialog shows and shows it again after.
Routine DoSuppressOverlay(std::shared_ptr<bool> hidden)
{
    // Has no end of its own: the cleanup in DoWaitWithTimeout stops it and reads the shared flag
    // to learn whether the overlay is hidden at that moment.
    for (;;) {
        bool dialog = GenericDialog::IsShowing();
        if (dialog && !*hidden) {
            *hidden = true;
            LoadingUI::HideLoadingUI();
        } else if (!dialog && *hidden) {
            *hidden = false;
            LoadingUI::ShowLoadingUI();
        }
        co_yield nullptr;
    }
}

struct WaitTimes {
    float timeout = 0, reassureAt = 0;
    bool reassure = false;
};

WaitTimes StartTimes(float maxSeconds, bool autoShowTimeoutDialog)
{
    const float start = Time::time();
    WaitTimes t;
    t.reassure = autoShowTimeoutDialog && maxSeconds >= 15;
    // A 60 second wait reassures after 15 seconds and a 20 second one after 10; below 15 seconds
    // there is no midpoint dialog.
    t.reassureAt = maxSeconds >= 15 ? start + std::min(15.0f, maxSeconds * 0.5f) : start + maxSeconds;
    t.timeout = start + maxSeconds;
    return t;
}

CoroutineHandle ShowTimeoutDialog(bool midpoint, bool stillPurchasing)
{
    const char* title = midpoint ? "GD_IAP_TITLE_PLEASE_WAIT" : "GD_IAP_TITLE_PURCHASE_DELAYED";
    const char* message = midpoint ? (stillPurchasing ? "GD_IAP_MSG_STILL_PROCESSING" : "GD_IAP_MSG_STILL_PROCESSING2")
                                   : (stillPurchasing ? "GD_IAP_MSG_DELAYED1" : "GD_IAP_MSG_DELAYED2");
    return GenericDialog::ShowDialogAsCoro(title, message, nullptr, GenericDialog::ButtonMode::OneButton, true,
                                           "GD_BTN_OK", "GD_BTN_CANCEL", "GD_BTN_OK");
}

// Shows one dialog and, if the purchase moves into verifying before the timeout, goes round again
// with the verifying text. It ends when the player closes the dialog, the purchase is no longer
// waitable or the time has run out.
Routine DoDialogLoop(PurchaseHandlePtr purchase, WaitTimes times, bool timedOut)
{
    for (;;) {
        const bool stillPurchasing = Step(purchase->Status()) != 2;
        const bool midpoint = !timedOut;
        ++TimeoutDialogs();
        auto counted = std::make_shared<bool>(true);
        // The flag lets the count drop only once, whether by the call after the inner loop or, on
        // an early return, by the registered cleanup.
        auto uncount = [counted] {
            if (std::exchange(*counted, false))
                --TimeoutDialogs();
        };
        CoroutineMgr::RegisterCleanup(Cleanup(uncount));
        CoroutineHandle dialog = ShowTimeoutDialog(midpoint, stillPurchasing);
        bool next = false;
        while (!dialog.IsDone()) {
            if (!purchase->IsWaitable())
                co_return;
            if ((stillPurchasing && Step(purchase->Status()) == 2) || (midpoint && Time::time() > times.timeout)) {
                next = true;
                break;
            }
            co_yield nullptr;
        }
        uncount();
        if (!next || Time::time() > times.timeout)
            co_return;
        timedOut = Time::time() > times.timeout;
    }
}

Routine DoWaitWithTimeout(PurchaseHandlePtr purchase, float maxSeconds, bool activityIndicator,
                          bool autoShowTimeoutDialog)
{
    if (!purchase->IsWaitable())
        co_return;
    if (activityIndicator) {
        LoadingUI::ShowLoadingUI();
        auto hidden = std::make_shared<bool>(false);
        CoroutineHandle suppressor = CoroutineMgr::StartCoroutine(DoSuppressOverlay(hidden));
        // The overlay is hidden only if the suppressor has not hidden it already, which keeps
        // shows and hides paired.
        CoroutineMgr::RegisterCleanup(Cleanup([suppressor, hidden] {
            CoroutineMgr::StopCoroutine(suppressor);
            if (!*hidden)
                LoadingUI::HideLoadingUI();
        }));
    }
    // Each turn follows one handle with a fresh time limit; another turn comes when the player
    // retried the purchase from its error dialog.
    for (;;) {
        WaitTimes times = StartTimes(maxSeconds, autoShowTimeoutDialog);
        while (purchase->IsWaitable()) {
            const bool timedOut = Time::time() > times.timeout;
            if (timedOut || (times.reassure && Time::time() > times.reassureAt)) {
                // The midpoint dialog comes once per handle; afterwards the loop waits on for the
                // timeout.
                times.reassure = false;
                if (autoShowTimeoutDialog)
                    co_yield DoDialogLoop(purchase, times, timedOut);
                if (Time::time() > times.timeout) {
                    AnalyticsMgr::LogIapEvent("purchase_timeout", purchase->FullProductId(), purchase->TransactionId(),
                                              ToString(purchase->Status()), std::nullopt, 0);
                    break;
                }
                continue;
            }
            co_yield nullptr;
        }
        // The retry button of an error dialog sets the restarted pair, so the pair is read only
        // once that dialog is gone.
        while (TrovixIAPManager::showingErrorDialog() > 0 && GenericDialog::IsShowing())
            co_yield nullptr;
        auto& oldHandle = TrovixIAPManager::oldHandleRestarted();
        auto& newHandle = TrovixIAPManager::newHandleRestarted();
        if (purchase == oldHandle && newHandle && newHandle != purchase) {
            purchase = newHandle;
            continue;
        }
        co_return;
    }
}

} // namespace

bool TrovixIAPExtensions::Matches(int filter, const PurchaseHandle* purchase)
{
    if (!purchase)
        return false;
    if (!CategoryMatches(filter, CategoryOf(purchase->Status())))
        return false;
    // A live handle counts as recent, so the registry need not be asked.
    return !IsApplicableToMask(filter, TransactionFilter::AgeMask) || (filter & TransactionFilter::Recent) != 0;
}

bool TrovixIAPExtensions::Matches(int filter, const std::string& id, const IAPPendingTransactionSyncData* record)
{
    return record && CategoryMatches(filter, CategoryOf(record->StatusData())) && AgeMatches(filter, id);
}

bool TrovixIAPExtensions::Matches(int filter, const IAPTransactionSyncData* record)
{
    return record && CategoryMatches(filter, TransactionFilter::Succeeded) &&
           AgeMatches(filter, record->transactionId->Data());
}

CoroutineHandle TrovixIAPExtensions::WaitWithTimeout(PurchaseHandlePtr purchase, float maxSeconds,
                                                     bool activityIndicator, bool autoShowTimeoutDialog)
{
    return CoroutineMgr::StartCoroutine(
        DoWaitWithTimeout(std::move(purchase), maxSeconds, activityIndicator, autoShowTimeoutDialog));
}

bool TrovixIAPExtensions::IsGenericOrVIPDialogOpen(bool exceptTimeoutDialog)
{
    if (!GenericDialog::IsShowing())
        return false;
    // While the count is above zero, the showing dialog is taken to be a timeout dialog.
    return !exceptTimeoutDialog || TimeoutDialogs() == 0;
}

int TrovixIAPExtensions::timeoutDialogShowing()
{
    return TimeoutDialogs();
}

} // namespace zb::NewIAP
