/*
 * Runs sign-up, confirmation, sign-in and password reset against the user pool and reports through
 * callbacks. The client passes its answers to a dispatcher that only queues them; Update takes
 * them out and runs them, so callbacks fire from Update. Sign-in needs two round trips:
 * TrySignInRequest sends the public value, OnChallenge answers with the proof, and the second
 * reply carries the token. Awake must come first, because it makes the queue and reads the ids
 * that every request uses.
 */
#include "net/cognito/CognitoThings.h"

#include <deque>
#include <exception>
#include <mutex>

#include "engine/scene/SceneObject.h"
#include "net/DeploymentSettings.h"
#include "net/cognito/AuthenticationHelper.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace zb {
namespace {

constexpr const char* kChannel = "userpool";

template <class F, class... A>
void Call(const F& callback, A&&... args)
{
    // An empty callback is skipped. The call goes to a copy, which stays alive even if the
    // callback causes the original to be destroyed.
    if (callback) {
        F copy = callback;
        copy(std::forward<A>(args)...);
    }
}

const std::string& Parameter(const cloud::Parameters& parameters, const std::string& key)
{
    auto it = parameters.find(key);
    // An empty value counts as missing, so the proof is never computed from a blank salt or block.
    // The returned reference points into the map and lasts only as long as the reply does.
    if (it == parameters.end() || it->second.empty())
        throw AuthenticationError("the challenge has no " + key);
    return it->second;
}

/// The message of an exception and of the causes nested in it.
std::string Describe(const std::exception& e)
{
    std::string text = e.what();
    try {
        // Does nothing when no cause is nested, which ends the recursion. An outer "A" caused by
        // "B" caused by "C" reads "A (B (C))".
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        text += " (" + Describe(inner) + ")";
    } catch (...) {
    }
    return text;
}

} // namespace

/// Answers handed over by the client, run by Update on the main thread. Shared with the client's
/// dispatcher, which may outlive the component: what arrives after it is gone is dropped.
struct CognitoThings::Queue {
    // Guards pending alone; it is held while answers are added or swapped out, never while one
    // runs.
    std::mutex lock;
    std::deque<std::function<void()>> pending;
};

void CognitoThings::Awake()
{
    const UserPoolSettings pool = DeploymentSettings::LoadShipped().userPool;
    AppClientID = pool._appClientId;
    UserPoolId = pool._userPoolId;
    // The pool name goes into both the password hash and the signature, so a wrong one makes
    // sign-ins fail even with the right password.
    UserPoolName = pool._userPoolName;
    CognitoIdentityRegion = pool.Region();
    // Must exist before the first request: the dispatcher keeps a weak pointer to the queue of
    // that moment, and with none it would drop every answer.
    _queue = std::make_shared<Queue>();
}

void CognitoThings::Update()
{
    std::deque<std::function<void()>> ready;
    {
        std::scoped_lock hold(_queue->lock);
        // Takes the whole batch and frees the lock before running it. An answer may send a new
        // request, whose own answer then locks the queue again; what arrives meanwhile waits for
        // the next Update.
        ready.swap(_queue->pending);
    }
    for (auto& answer : ready) {
        // Caught one by one: the batch has already left the queue, so an exception that escaped
        // would lose the answers behind it.
        try {
            answer();
        } catch (...) {
            Log::CurrentException(kChannel, "a user pool answer");
        }
    }
}

cloud::UserPoolClient& CognitoThings::CognitoIDPClient()
{
    // Made on the first request and kept, so a later change of CognitoIdentityRegion has no effect
    // on it.
    if (!_cgClient) {
        // Weak, so that the dispatcher does not keep the queue alive; lock() then holds it for the
        // length of one push.
        std::weak_ptr<Queue> queue = _queue;
        _cgClient = cloud::UserPoolService::CreateClient(CognitoIdentityRegion, [queue](std::function<void()> answer) {
            if (auto q = queue.lock()) {
                std::scoped_lock hold(q->lock);
                q->pending.push_back(std::move(answer));
            }
        });
    }
    return *_cgClient;
}

void CognitoThings::TrySignupRequest(const std::string& userName, const std::string& password, const std::string& email,
                                     const std::string& phone, const std::string& first, const std::string& last,
                                     Failure OnFailureF, std::function<void()> OnSuccessF)
{
    cloud::SignUpRequest request{AppClientID, userName, password, {}};
    // The four attributes are sent as given, empty ones included.
    request.attributes = {{"email", email}, {"phone_number", phone}, {"given_name", first}, {"family_name", last}};
    Log::Info(kChannel, "posting signup request...");
    CognitoIDPClient().SignUpAsync(std::move(request),
                                   [OnFailureF, OnSuccessF](const cloud::UserPoolResult<cloud::SignUpReply>& result) {
                                       // A failed result need not carry an error, hence the "no
                                       // reply" text here and in the other requests.
                                       if (result.Failed()) {
                                           Log::Error(kChannel, "[TrySignupRequest] signup request exception : {}",
                                                      result.error ? result.error->Text() : "no reply");
                                           Call(OnFailureF);
                                           return;
                                       }
                                       Log::Info(kChannel, "[TrySignupRequest] signup request completed");
                                       Call(OnSuccessF);
                                   });
}

void CognitoThings::TryVerify(const std::string& userName, const std::string& code, Ref<Text> outText)
{
    cloud::ConfirmSignUpRequest request{AppClientID, userName, code};
    CognitoIDPClient().ConfirmSignUpAsync(
        std::move(request), [userName, outText](const cloud::UserPoolResult<cloud::StatusReply>& result) {
            std::string text;
            // A reply is judged by its HTTP status, so one other than 200 still reads as "Failed:
            // " and the status name. An account confirmed earlier comes back as an error but gets
            // a text of its own.
            if (result.reply) {
                text = result.reply->httpStatus == 200 ? "Confirmed " + userName
                                                       : "Failed: " + cloud::HttpStatusName(result.reply->httpStatus);
            } else if (result.error && result.error->code == cloud::UserPoolErrorCode::AlreadyConfirmed) {
                text = "Already Confirmed " + userName;
            } else {
                text = "Failed: " + (result.error ? result.error->Text() : std::string("no reply"));
            }
            Log::Error(kChannel, "{}", text);
            if (outText)
                outText->SetText(text);
        });
}

void CognitoThings::TrySignInRequest(const std::string& username, const std::string& password, Failure OnFailureF,
                                     SignedIn OnSuccessF)
{
    // The secret a must last until the challenge arrives, and must be the one behind the A sent
    // here; a fresh pair would give a wrong key. The shared pointer lets the stored callback be
    // copied without copying the numbers.
    auto pair = std::make_shared<AuthenticationHelper::TwoBigInt>(AuthenticationHelper::CreateAaTuple());
    cloud::InitiateAuthRequest request{AppClientID, "USER_SRP_AUTH", {}};
    request.parameters = {{"USERNAME", username}, {"SRP_A", pair->A.ToHex()}};
    // The answer calls a member function, so it checks this reference first; the sign-up answer
    // uses only its captures and needs none.
    Ref<CognitoThings> self = RefOf(*this);
    CognitoIDPClient().InitiateAuthAsync(
        std::move(request), [self, username, password, pair, OnFailureF,
                             OnSuccessF](const cloud::UserPoolResult<cloud::AuthReply>& result) {
            if (self)
                self->OnChallenge(result, username, password, pair, OnFailureF, OnSuccessF);
        });
}

void CognitoThings::OnChallenge(const cloud::UserPoolResult<cloud::AuthReply>& result, std::string username,
                                std::string password, std::shared_ptr<const AuthenticationHelper::TwoBigInt> pairHolder,
                                Failure OnFailureF, SignedIn OnSuccessF)
{
    if (result.Failed()) {
        Log::Error(kChannel, "[TrySignInRequest] exception : {}", result.error ? result.error->Text() : "no reply");
        Call(OnFailureF);
        return;
    }
    const AuthenticationHelper::TwoBigInt& pair = *pairHolder;
    const cloud::AuthReply& challenge = *result.reply;
    cloud::RespondToAuthChallengeRequest respond;
    try {
        // Formatted once and used twice, in the signature and in the response. A second reading of
        // the clock could fall in the next second and spoil the match.
        const std::string timestamp = AuthenticationHelper::FormatTimestamp(Clock::Current().UnixMillis());
        const cloud::Parameters& p = challenge.challengeParameters;
        // The proof is made with the user name that the challenge gives, which may differ from the
        // one typed in; the response below carries the typed one.
        const std::string& poolUser = Parameter(p, "USERNAME");
        const std::string& secretBlock = Parameter(p, "SECRET_BLOCK");
        const crypto::Bytes signature =
            AuthenticationHelper::authenticateUser(poolUser, password, UserPoolName, pair, Parameter(p, "SALT"),
                                                   Parameter(p, "SRP_B"), secretBlock, timestamp);
        // The session and challenge name are handed back as received, which ties this response to
        // its challenge.
        respond = {AppClientID, challenge.challengeName, challenge.session, {}};
        // The secret block returns in its Base64 form, untouched, although the signature covers
        // its decoded bytes.
        respond.responses = {{"PASSWORD_CLAIM_SECRET_BLOCK", secretBlock},
                             {"PASSWORD_CLAIM_SIGNATURE", crypto::Base64Encode(signature)},
                             {"USERNAME", username},
                             {"TIMESTAMP", timestamp}};
    } catch (const std::exception& e) {
        // A proof that cannot be made ends the sign-in as a failure, not in silence.
        Log::Error(kChannel, "[TrySignInRequest] exception : {}", Describe(e));
        Call(OnFailureF);
        return;
    }
    CognitoIDPClient().RespondToAuthChallengeAsync(
        std::move(respond), [OnFailureF, OnSuccessF](const cloud::UserPoolResult<cloud::AuthReply>& outcome) {
            // A reply without an authentication result, such as one that asks for a further
            // challenge, ends as a failure: no other step is handled here.
            if (outcome.Failed() || !outcome.reply->authenticationResult) {
                Log::Error(kChannel, "[TrySignInRequest] exception : {}",
                           outcome.error ? outcome.error->Text() : "no authentication result");
                Call(OnFailureF);
                return;
            }
            Log::Info(kChannel, "[TrySignInRequest] success!");
            // Only the id token is passed on; whatever else the result holds goes no further.
            Call(OnSuccessF, outcome.reply->authenticationResult->idToken);
        });
}

void CognitoThings::TryResetPasswordRequest(const std::string& username, Failure OnFailureF, CodeSent OnSuccessF)
{
    CognitoIDPClient().ForgotPasswordAsync(
        {AppClientID, username},
        [OnFailureF, OnSuccessF](const cloud::UserPoolResult<cloud::ForgotPasswordReply>& result) {
            if (result.Failed()) {
                Log::Error(kChannel, "[TryForgotPasswordRequest] exception : {}",
                           result.error ? result.error->Text() : "no reply");
                Call(OnFailureF);
                return;
            }
            // Tells the caller how and where the code was sent. The player's code then goes to
            // TryUpdatePasswordRequest to finish the reset.
            Call(OnSuccessF, result.reply->codeDelivery.deliveryMedium, result.reply->codeDelivery.destination);
        });
}

void CognitoThings::TryUpdatePasswordRequest(const std::string& username, const std::string& newPassword,
                                             const std::string& confirmationCode, Failure OnFailureF,
                                             SignedIn OnSuccessF)
{
    // Confirms the new password, then signs in with it. OnSuccessF therefore means signed in and
    // receives the id token, while OnFailureF may also come after the password has changed, when
    // only the sign-in failed.
    Ref<CognitoThings> self = RefOf(*this);
    CognitoIDPClient().ConfirmForgotPasswordAsync(
        {AppClientID, username, newPassword, confirmationCode},
        [self, username, newPassword, OnFailureF, OnSuccessF](const cloud::UserPoolResult<cloud::StatusReply>& result) {
            if (result.Failed()) {
                Log::Error(kChannel, "[TryUpdatePasswordRequest] exception : {}",
                           result.error ? result.error->Text() : "no reply");
                Call(OnFailureF);
                return;
            }
            Log::Info(kChannel, "[TryUpdatePasswordRequest] success!");
            // The callbacks pass to the sign-in, which reports the final outcome, so neither is
            // called at this point.
            if (self)
                self->TrySignInRequest(username, newPassword, OnFailureF, OnSuccessF);
        });
}

} // namespace zb
