/*
 * Turns purchase statuses into text and back, and sorts them by whether a purchase is finished or
 * still to be carried on. Both text functions read one name table, so what ToString writes, a name
 * or a decimal number, TryParseStatus reads back to the same value. The two classifying functions
 * work from the step byte and the flag bits, with three stuck statuses singled out.
 */
#include "purchases/TransactionStatus.h"

#include <array>
#include <charconv>
#include <utility>

namespace zb::NewIAP {
namespace {

// The size has to equal the number of entries: a spare slot would hold a null name, which
// TryParseStatus would compare with its text.
constexpr std::array<std::pair<TransactionStatus, const char*>, 36> kNames{{
    {UnknownStatus, "UnknownStatus"},
    {StillInitializingIAP, "StillInitializingIAP"},
    {LoadingFromSyncData, "LoadingFromSyncData"},
    {SimulatingError, "SimulatingError"},
    {PurchasingUnavailable, "PurchasingUnavailable"},
    {MissingProductList, "MissingProductList"},
    {StoreDeniedApp, "StoreDeniedApp"},
    {NoInternet, "NoInternet"},
    {FailedToInitialize, "FailedToInitialize"},
    {Purchasing, "Purchasing"},
    {Recovering, "Recovering"},
    {Authorizing, "Authorizing"},
    {UserCancelled, "UserCancelled"},
    {PaymentDeclined, "PaymentDeclined"},
    {ExistingPurchasePending, "ExistingPurchasePending"},
    {DuplicateTransaction, "DuplicateTransaction"},
    {ProductUnavailable, "ProductUnavailable"},
    {UnknownError, "UnknownError"},
    {ProductDisabled, "ProductDisabled"},
    {PurchasingStuck, "PurchasingStuck"},
    {Verifying, "Verifying"},
    {VerifyingRecovered, "VerifyingRecovered"},
    {SignatureInvalid, "SignatureInvalid"},
    {SuspiciousValidation, "SuspiciousValidation"},
    {PurchaseRevoked, "PurchaseRevoked"},
    {VerificationStuck, "VerificationStuck"},
    {Verified, "Verified"},
    {VerifiedFromSyncData, "VerifiedFromSyncData"},
    {Interrupted, "Interrupted"},
    {ReadyToAward, "ReadyToAward"},
    {FailedToAward, "FailedToAward"},
    {Awarded, "Awarded"},
    {AlreadyAwarded, "AlreadyAwarded"},
    {FailureState, "FailureState"},
    {AnomalousState, "AnomalousState"},
    {SequenceMask, "SequenceMask"},
}};

} // namespace

std::string ToString(TransactionStatus status)
{
    if (status == AnythingMask)
        return "AnythingMask";
    for (const auto& [value, name] : kNames)
        if (value == status)
            return name;
    return std::to_string(int32_t(status));
}

bool TryParseStatus(const std::string& text, TransactionStatus& status)
{
    if (text.empty())
        return false;
    if (text == "AnythingMask") {
        status = AnythingMask;
        return true;
    }
    for (const auto& [value, name] : kNames)
        if (text == name) {
            status = value;
            return true;
        }
    int32_t number = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and reports overflow; the end test refuses
    // trailing text such as 12x. A refused text leaves status untouched.
    auto [at, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || at != end)
        return false;
    status = TransactionStatus(number);
    return true;
}

bool IsFinalStatus(TransactionStatus status)
{
    if (Step(status) == 5)
        return true;
    // PurchasingStuck (0x3001) is final although it carries both flag bits; the three exceptions
    // are at steps 2, 3 and 4.
    return HasFailureBit(status) && status != VerificationStuck && status != Interrupted && status != FailedToAward;
}

bool IsPending(TransactionStatus status)
{
    int step = Step(status);
    if (step <= 1)
        return !HasFailureBit(status);
    // 0x3002 masks to 0x3000 and stays pending; 0x1102 masks to 0x1000 and does not.
    if (step <= 4)
        return (status & 0x3000) != 0x1000;
    return false;
}

} // namespace zb::NewIAP
