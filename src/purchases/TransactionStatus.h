#pragma once
/// The status of one purchase: the low byte is its step along the pipeline (0 none, 1 purchasing,
/// 2 verifying, 3 verified, 4 ready to award, 5 awarded), bit 0x1000 marks a failure, bit 0x2000 an
/// unusual road, both together a stuck purchase that may be retried; bits 8-11 number the variant.
/// The values are stored in the purchase records, so they never change.
#include <cstdint>
#include <string>

namespace zb::NewIAP {

enum TransactionStatus : int32_t {
    UnknownStatus = 0x0000,
    StillInitializingIAP = 0x2100,
    LoadingFromSyncData = 0x2200,
    SimulatingError = 0x2300,
    PurchasingUnavailable = 0x1100,
    MissingProductList = 0x1200,
    StoreDeniedApp = 0x1300,
    NoInternet = 0x1400,
    FailedToInitialize = 0x3000,

    Purchasing = 0x0001,
    Recovering = 0x2101,
    Authorizing = 0x2201,
    UserCancelled = 0x1101,
    PaymentDeclined = 0x1201,
    ExistingPurchasePending = 0x1301,
    DuplicateTransaction = 0x1401,
    ProductUnavailable = 0x1501,
    UnknownError = 0x1601,
    ProductDisabled = 0x1701,
    PurchasingStuck = 0x3001,

    Verifying = 0x0002,
    VerifyingRecovered = 0x2102,
    SignatureInvalid = 0x1102,
    SuspiciousValidation = 0x1202,
    PurchaseRevoked = 0x1302,
    VerificationStuck = 0x3002,

    Verified = 0x0003,
    VerifiedFromSyncData = 0x2103,
    Interrupted = 0x3003,

    ReadyToAward = 0x0004,
    FailedToAward = 0x3004,

    Awarded = 0x0005,
    AlreadyAwarded = 0x2105,

    FailureState = 0x1000,
    AnomalousState = 0x2000,
    SequenceMask = 0x00FF,
    AnythingMask = -1,
};

/// The family bases; nothing reads them.
struct X {
    static constexpr int32_t ExpectedError1 = 0x1100, ExpectedError2 = 0x1200, ExpectedError3 = 0x1300,
                             ExpectedError4 = 0x1400, ExpectedError5 = 0x1500, ExpectedError6 = 0x1600,
                             ExpectedError7 = 0x1700;
    static constexpr int32_t UnexpectedError = 0x3000;
    static constexpr int32_t Anomaly1 = 0x2100, Anomaly2 = 0x2200, Anomaly3 = 0x2300;
};

constexpr int Step(TransactionStatus s)
{
    return s & SequenceMask;
}
constexpr bool HasFailureBit(TransactionStatus s)
{
    return (s & FailureState) != 0;
}

/// The member name, or the decimal number of a value that is no member.
std::string ToString(TransactionStatus status);
/// A member name or a decimal number; false for anything else.
bool TryParseStatus(const std::string& text, TransactionStatus& status);

/// Finished and never to be retried: awarded, or failed and not one of the three stuck statuses
/// that recovery takes up again.
bool IsFinalStatus(TransactionStatus status);

/// Still to be carried on: before verifying, anything that has not failed; from verifying to ready
/// to award, anything but a plain failure; awarded, never.
bool IsPending(TransactionStatus status);

} // namespace zb::NewIAP
