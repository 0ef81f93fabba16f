#pragma once
/// Helpers over purchases: the transaction filter of stored and live purchases, the pending test,
/// and a wait for a purchase that reassures the player with dialogs while it takes long.
#include <memory>
#include <string>

#include "framework/routines/CoroutineHandle.h"
#include "purchases/ProductHandle.h"

namespace zb::NewIAP {

class IAPPendingTransactionSyncData;
class IAPTransactionSyncData;

class TrovixIAPExtensions {
public:
    static bool IsPending(TransactionStatus status) { return NewIAP::IsPending(status); }
    static bool Matches(int filter, const PurchaseHandle* purchase);
    static bool Matches(int filter, const std::string& id, const IAPPendingTransactionSyncData* record);
    static bool Matches(int filter, const IAPTransactionSyncData* record);
    /// A group of the filter applies when some but not all of its bits are set.
    static bool IsApplicableToMask(int filter, int mask) { return (filter & mask) != 0 && (filter & mask) != mask; }

    static CoroutineHandle WaitWithTimeout(PurchaseHandlePtr purchase, float maxSeconds, bool activityIndicator,
                                           bool autoShowTimeoutDialog);
    /// A generic dialog is showing; with `exceptTimeoutDialog`, one that is not a timeout dialog.
    static bool IsGenericOrVIPDialogOpen(bool exceptTimeoutDialog);
    static int timeoutDialogShowing();
};

} // namespace zb::NewIAP
