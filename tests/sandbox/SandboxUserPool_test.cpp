// The sandbox pool's side of the password proof: a claim made with the password passes once; a replay,
// a stale timestamp, a foreign client and a wrong password do not.
#include "sandbox/userpool/SandboxUserPool.h"

#include <gtest/gtest.h>

#include "net/cognito/AuthenticationHelper.h"
#include "platform/Clock.h"
#include "platform/crypto/Crypto.h"

namespace zb {
namespace {

using namespace cloud;

// Plays the client's half of a secure remote password sign-in against the sandbox pool. The
// fixture fixes the time, signs up one user and confirms it with the mailed code. Claim then
// starts a sign-in and builds the signed answer without sending it, so that a test can send it
// twice, backdate it or change a field. The pool and the clock are shared by the steps of one test
// and made anew for the next.
constexpr const char* kClient = "client0000000000000000000a";
constexpr int64_t kNow = 1767225600000; // 2026-01-01 00:00:00 UTC

class SandboxUserPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is installed by address and belongs to the fixture, so TearDown has to take it
        // out before the fixture is destroyed.
        Clock::Install(&clock);
        ASSERT_FALSE(pool.SignUp({kClient, "ana", "correct horse 1", {{"email", "ana@example.com"}}}).Failed());
        const std::string& mail = pool.Outbox().back().text;
        // The code is read as the last six characters of the newest mail, so the mail's text must
        // end with it.
        ASSERT_FALSE(pool.ConfirmSignUp({kClient, "ana", mail.substr(mail.size() - 6)}).Failed());
    }
    void TearDown() override { Clock::Install(nullptr); }

    /// Starts a sign-in and answers its challenge with `password`, signed at `signedAt`.
    RespondToAuthChallengeRequest Claim(const std::string& password, int64_t signedAt)
    {
        // The same pair must serve the whole exchange: its public half goes out as SRP_A, and the
        // signature below needs the private half that belongs to it.
        const auto pair = AuthenticationHelper::CreateAaTuple();
        const auto challenge =
            pool.InitiateAuth({kClient, "USER_SRP_AUTH", {{"USERNAME", "ana"}, {"SRP_A", pair.A.ToHex()}}});
        EXPECT_FALSE(challenge.Failed());
        const Parameters& p = challenge.reply->challengeParameters;
        // One string goes into both the signature and the request. Formatting the time twice, or
        // differently, would break the proof for a reason that no test here means to check.
        const std::string timestamp = AuthenticationHelper::FormatTimestamp(signedAt);
        // The signature takes the pool's name without its region: "Pool0001" from
        // "eu-west-1_Pool0001". Change the two together.
        const auto signature = AuthenticationHelper::authenticateUser(
            p.at("USERNAME"), password, "Pool0001", pair, p.at("SALT"), p.at("SRP_B"), p.at("SECRET_BLOCK"), timestamp);
        return {kClient,
                "PASSWORD_VERIFIER",
                "",
                {{"PASSWORD_CLAIM_SECRET_BLOCK", p.at("SECRET_BLOCK")},
                 {"PASSWORD_CLAIM_SIGNATURE", crypto::Base64Encode(signature)},
                 {"USERNAME", "ana"},
                 {"TIMESTAMP", timestamp}}};
    }

    VirtualClock clock{kNow};
    sandbox::SandboxUserPool pool{"eu-west-1_Pool0001", kClient};
};

TEST_F(SandboxUserPoolTest, AcceptsAProofOfThePasswordOnce)
{
    // Built once and sent twice unchanged. Nothing moves the clock in between, so the second
    // refusal can only come from the claim having been used.
    const RespondToAuthChallengeRequest claim = Claim("correct horse 1", kNow);
    const auto accepted = pool.RespondToAuthChallenge(claim);
    ASSERT_FALSE(accepted.Failed());
    EXPECT_FALSE(accepted.reply->authenticationResult->idToken.empty());
    const auto replayed = pool.RespondToAuthChallenge(claim);
    ASSERT_TRUE(replayed.error);
    EXPECT_EQ(replayed.error->code, UserPoolErrorCode::NotAuthorized);
}

TEST_F(SandboxUserPoolTest, RefusesWrongPasswordsStaleClaimsAndForeignClients)
{
    // Each case departs from an acceptable claim in one respect, so its refusal points at one
    // check. The old claim is correctly signed for its own time, 600,000 ms before the pool's.
    struct Case {
        const char* name;
        RespondToAuthChallengeRequest claim;
    } cases[] = {
        {"wrong password", Claim("correct horse 2", kNow)},
        {"ten minutes old", Claim("correct horse 1", kNow - 10 * 60 * 1000)},
        {"foreign client",
         [this] {
             // Signed first and altered afterwards, so the password, the time and the signature
             // are good and the client id alone is wrong.
             auto c = Claim("correct horse 1", kNow);
             c.clientId = "other";
             return c;
         }()},
    };
    for (const Case& c : cases) {
        const auto result = pool.RespondToAuthChallenge(c.claim);
        ASSERT_TRUE(result.error) << c.name;
        EXPECT_EQ(result.error->code, UserPoolErrorCode::NotAuthorized) << c.name;
    }
    // A client of another region finds no pool.
    bool failed = false;
    // The flag is read straight after this call, so the answer has to come before
    // ForgotPasswordAsync returns. A callback that never ran would leave it false and fail the
    // test.
    pool.CreateClient("us-east-1", nullptr)->ForgotPasswordAsync({kClient, "ana"}, [&](const auto& r) {
        failed = r.error && r.error->code == UserPoolErrorCode::Service;
    });
    EXPECT_TRUE(failed);
}

} // namespace
} // namespace zb
