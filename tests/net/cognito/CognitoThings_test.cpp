// Sign-up, confirmation, sign-in and password reset through CognitoThings against the sandbox pool,
// which checks the password proof with the service's side of the protocol. A recording client between
// them notes the requests and can spoil a challenge.
#include "net/cognito/CognitoThings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkFixture.h"
#include "net/DeploymentSettings.h"
#include "sandbox/userpool/SandboxUserPool.h"

namespace zb {
namespace {

using namespace cloud;

/// Passes every call on to the pool's own client, keeping the sign-up requests and letting a test
/// change the next challenge.
class RecordingClient : public UserPoolClient {
public:
    RecordingClient(std::unique_ptr<UserPoolClient> inner, std::vector<SignUpRequest>* signUps,
                    std::function<void(AuthReply&)>* spoil)
        : _inner(std::move(inner)), _signUps(signUps), _spoil(spoil)
    {}
    void SignUpAsync(SignUpRequest r, UserPoolCallback<SignUpReply> done) override
    {
        _signUps->push_back(r);
        _inner->SignUpAsync(std::move(r), std::move(done));
    }
    void ConfirmSignUpAsync(ConfirmSignUpRequest r, UserPoolCallback<StatusReply> done) override
    {
        _inner->ConfirmSignUpAsync(std::move(r), std::move(done));
    }
    void InitiateAuthAsync(InitiateAuthRequest r, UserPoolCallback<AuthReply> done) override
    {
        auto spoil = _spoil;
        _inner->InitiateAuthAsync(std::move(r), [spoil, done](const UserPoolResult<AuthReply>& result) {
            UserPoolResult<AuthReply> changed = result;
            if (*spoil && changed.reply)
                (*spoil)(*changed.reply);
            done(changed);
        });
    }
    void RespondToAuthChallengeAsync(RespondToAuthChallengeRequest r, UserPoolCallback<AuthReply> done) override
    {
        _inner->RespondToAuthChallengeAsync(std::move(r), std::move(done));
    }
    void ForgotPasswordAsync(ForgotPasswordRequest r, UserPoolCallback<ForgotPasswordReply> done) override
    {
        _inner->ForgotPasswordAsync(std::move(r), std::move(done));
    }
    void ConfirmForgotPasswordAsync(ConfirmForgotPasswordRequest r, UserPoolCallback<StatusReply> done) override
    {
        _inner->ConfirmForgotPasswordAsync(std::move(r), std::move(done));
    }

private:
    std::unique_ptr<UserPoolClient> _inner;
    std::vector<SignUpRequest>* _signUps;
    std::function<void(AuthReply&)>* _spoil;
};

/// What the callbacks of one operation reported.
struct Outcome {
    int failures = 0, successes = 0;
    std::string token;
};

class CognitoThingsTest : public test::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        const UserPoolSettings settings = DeploymentSettings::LoadShipped().userPool;
        pool.emplace(settings._userPoolId, settings._appClientId);
        UserPoolService::Install([this](const std::string& region, Dispatcher dispatcher) {
            return std::make_unique<RecordingClient>(pool->CreateClient(region, std::move(dispatcher)), &signUps,
                                                     &spoil);
        });
        auto holder = SceneObject::Create("AWSCognito");
        cognito = holder->AddComponent<CognitoThings>();
        status = holder->AddComponent<Text>();
        Step();
    }
    void TearDown() override
    {
        UserPoolService::Install(nullptr);
        FrameworkTest::TearDown();
    }

    std::string LastCode() const
    {
        const std::string& text = pool->Outbox().back().text;
        return text.substr(text.size() - 6);
    }
    void SignUp(const std::string& name, const std::string& password, const std::string& email)
    {
        Outcome o;
        cognito->TrySignupRequest(name, password, email, "", "", "", Fail(o), [&o] { ++o.successes; });
        Steps(2);
        ASSERT_EQ(o.successes, 1);
    }
    void Verify(const std::string& name, const std::string& code)
    {
        cognito->TryVerify(name, code, status);
        Steps(2);
    }
    Outcome SignIn(const std::string& name, const std::string& password)
    {
        Outcome o;
        cognito->TrySignInRequest(name, password, Fail(o), Succeed(o));
        Steps(3);
        return o;
    }
    static std::function<void()> Fail(Outcome& o)
    {
        return [&o] { ++o.failures; };
    }
    static std::function<void(const std::string&)> Succeed(Outcome& o)
    {
        return [&o](const std::string& token) {
            ++o.successes;
            o.token = token;
        };
    }

    std::optional<sandbox::SandboxUserPool> pool;
    std::vector<SignUpRequest> signUps;
    std::function<void(AuthReply&)> spoil;
    Ref<CognitoThings> cognito;
    Ref<Text> status;
};

TEST_F(CognitoThingsTest, SignsUpConfirmsAndSignsInOnlyWithTheRightPassword)
{
    SignUp("ana", "correct horse 1", "ana@example.com");
    ASSERT_EQ(signUps.size(), 1u);
    EXPECT_EQ(signUps[0].attributes,
              (std::vector<std::pair<std::string, std::string>>{
                  {"email", "ana@example.com"}, {"phone_number", ""}, {"given_name", ""}, {"family_name", ""}}));
    EXPECT_EQ(pool->Outbox().back().to, "ana@example.com");

    EXPECT_EQ(SignIn("ana", "correct horse 1").failures, 1); // not confirmed yet
    Verify("ana", LastCode());
    EXPECT_EQ(status->GetText(), "Confirmed ana");

    const Outcome right = SignIn("ana", "correct horse 1");
    EXPECT_EQ(right.successes, 1);
    EXPECT_EQ(right.failures, 0);
    EXPECT_EQ(std::count(right.token.begin(), right.token.end(), '.'), 2);
    const Outcome byMail = SignIn("ana@example.com", "correct horse 1");
    EXPECT_EQ(byMail.successes, 1);

    const Outcome wrong = SignIn("ana", "correct horse 2");
    EXPECT_EQ(wrong.successes, 0);
    EXPECT_EQ(wrong.failures, 1);
    EXPECT_TRUE(log.Contains("[TrySignInRequest] exception : NotAuthorized"));
    EXPECT_TRUE(log.Contains("[TrySignInRequest] success!"));

    const std::string text = log.Text();
    EXPECT_EQ(text.find("correct horse"), std::string::npos);
    EXPECT_EQ(text.find(right.token), std::string::npos);
    EXPECT_EQ(text.find(right.token.substr(right.token.rfind('.') + 1)), std::string::npos);
}

TEST_F(CognitoThingsTest, ConfirmationSaysAlreadyConfirmedOnlyWhenThePoolDoes)
{
    SignUp("ana", "correct horse 1", "ana@example.com");
    const std::string code = LastCode();
    struct Case {
        std::string user, code, shown;
    } cases[] = {
        {"ana", code == "000000" ? "111111" : "000000",
         "Failed: CodeMismatch: The code does not match; please try again."},
        {"ana", code, "Confirmed ana"},
        {"ana", code, "Already Confirmed ana"},
        {"bo", "123456", "Failed: UserNotFound: The user does not exist."},
    };
    for (const Case& c : cases) {
        Verify(c.user, c.code);
        EXPECT_EQ(status->GetText(), c.shown);
    }
}

TEST_F(CognitoThingsTest, ASpoiltChallengeEndsInTheFailureCallback)
{
    SignUp("ana", "correct horse 1", "ana@example.com");
    Verify("ana", LastCode());
    struct Case {
        const char* name;
        std::function<void(AuthReply&)> spoil;
        const char* logged;
    } cases[] = {
        {"no salt", [](AuthReply& r) { r.challengeParameters.erase("SALT"); }, "the challenge has no SALT"},
        {"B is 0", [](AuthReply& r) { r.challengeParameters["SRP_B"] = "0"; }, "B cannot be zero"},
        {"B is N", [](AuthReply& r) { r.challengeParameters["SRP_B"] = AuthenticationHelper::HEX_N; },
         "B cannot be zero"},
        {"bad block", [](AuthReply& r) { r.challengeParameters["SECRET_BLOCK"] = "%%%"; },
         "Exception in authentication"},
    };
    for (const Case& c : cases) {
        spoil = c.spoil;
        const Outcome o = SignIn("ana", "correct horse 1");
        EXPECT_EQ(o.failures, 1) << c.name;
        EXPECT_EQ(o.successes, 0) << c.name;
        EXPECT_TRUE(log.Contains(std::string("[TrySignInRequest] exception : ") + c.logged)) << c.name;
    }
}

TEST_F(CognitoThingsTest, AResetPasswordSignsInWithTheNewOne)
{
    SignUp("ana", "correct horse 1", "ana@example.com");
    Verify("ana", LastCode());
    std::string medium, destination;
    Outcome sent;
    cognito->TryResetPasswordRequest("ana", Fail(sent), [&](const std::string& m, const std::string& d) {
        medium = m;
        destination = d;
    });
    Steps(2);
    EXPECT_EQ(medium, "EMAIL");
    EXPECT_EQ(destination, "a***@e***");

    Outcome wrongCode;
    cognito->TryUpdatePasswordRequest("ana", "battery staple 9", "x", Fail(wrongCode), Succeed(wrongCode));
    Steps(4);
    EXPECT_EQ(wrongCode.failures, 1);
    EXPECT_TRUE(log.Contains("[TryUpdatePasswordRequest] exception : CodeMismatch"));

    Outcome updated;
    cognito->TryUpdatePasswordRequest("ana", "battery staple 9", LastCode(), Fail(updated), Succeed(updated));
    Steps(4);
    EXPECT_EQ(updated.successes, 1);
    EXPECT_FALSE(updated.token.empty());
    EXPECT_EQ(SignIn("ana", "correct horse 1").failures, 1);
    EXPECT_EQ(SignIn("ana", "battery staple 9").successes, 1);
    EXPECT_EQ(log.Text().find("battery staple"), std::string::npos);

    Outcome unknown;
    cognito->TryResetPasswordRequest("nobody", Fail(unknown), {});
    Steps(2);
    EXPECT_EQ(unknown.failures, 1);
    EXPECT_TRUE(log.Contains("[TryForgotPasswordRequest] exception : UserNotFound"));
}

} // namespace
} // namespace zb
