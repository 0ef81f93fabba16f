#pragma once
/// The cloud user pool's identity-provider client: the public operations of a user pool (sign-up,
/// its confirmation, the password-proof sign-in, forgotten passwords), as asynchronous calls.
///
/// Contract: each call returns at once; its callback runs later, exactly once, through the
/// dispatcher that the client was made with (the main thread's, for the game). A result carries
/// either a reply or an error. Error texts name what went wrong and never repeat a password, a
/// code, a proof or a token that the call was given.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zb::cloud {

/// What the pool reports, as its error's code.
enum class UserPoolErrorCode {
    InvalidParameter, ///< a parameter is missing or malformed
    InvalidPassword,  ///< the password breaks the pool's rules
    UsernameExists,
    UserNotFound,
    UserNotConfirmed,
    AlreadyConfirmed, ///< a confirmation of a user who is confirmed already
    CodeMismatch,
    ExpiredCode,
    NotAuthorized, ///< a wrong password, proof or client id
    Service,       ///< the service or the connection failed
};

struct UserPoolError {
    UserPoolErrorCode code = UserPoolErrorCode::Service;
    std::string message;
    /// The code's name and the message, e.g. "NotAuthorized: Incorrect user name or password."
    std::string Text() const;
};

const char* NameOf(UserPoolErrorCode code);
/// The usual English name of an HTTP status ("OK", "Bad Request", ...; "Unknown" for the rest).
std::string HttpStatusName(int status);

template <class Reply>
struct UserPoolResult {
    std::optional<Reply> reply;
    std::optional<UserPoolError> error;
    bool Failed() const { return error.has_value() || !reply.has_value(); }
};
template <class Reply>
using UserPoolCallback = std::function<void(const UserPoolResult<Reply>&)>;

using Parameters = std::map<std::string, std::string>;

struct SignUpRequest {
    std::string clientId, userName, password;
    std::vector<std::pair<std::string, std::string>> attributes; ///< in the order given
};
struct CodeDeliveryDetails {
    std::string deliveryMedium; ///< "EMAIL" or "SMS"
    std::string destination;    ///< masked, e.g. "a***@e***"
    std::string attributeName;
};
struct SignUpReply {
    int httpStatus = 200;
    bool userConfirmed = false;
    std::string userSub;
    CodeDeliveryDetails codeDelivery;
};

struct ConfirmSignUpRequest {
    std::string clientId, userName, confirmationCode;
};
struct StatusReply {
    int httpStatus = 200;
};

struct InitiateAuthRequest {
    std::string clientId, authFlow;
    Parameters parameters;
};
struct AuthenticationResult {
    std::string idToken, accessToken, refreshToken;
    int expiresIn = 0;
};
struct AuthReply {
    int httpStatus = 200;
    std::string challengeName; ///< empty when the result is final
    Parameters challengeParameters;
    std::string session;
    std::optional<AuthenticationResult> authenticationResult;
};

struct RespondToAuthChallengeRequest {
    std::string clientId, challengeName, session;
    Parameters responses;
};

struct ForgotPasswordRequest {
    std::string clientId, userName;
};
struct ForgotPasswordReply {
    int httpStatus = 200;
    CodeDeliveryDetails codeDelivery;
};

struct ConfirmForgotPasswordRequest {
    std::string clientId, userName, password, confirmationCode;
};

class UserPoolClient {
public:
    virtual ~UserPoolClient() = default;
    virtual void SignUpAsync(SignUpRequest request, UserPoolCallback<SignUpReply> done) = 0;
    virtual void ConfirmSignUpAsync(ConfirmSignUpRequest request, UserPoolCallback<StatusReply> done) = 0;
    virtual void InitiateAuthAsync(InitiateAuthRequest request, UserPoolCallback<AuthReply> done) = 0;
    virtual void RespondToAuthChallengeAsync(RespondToAuthChallengeRequest request,
                                             UserPoolCallback<AuthReply> done) = 0;
    virtual void ForgotPasswordAsync(ForgotPasswordRequest request, UserPoolCallback<ForgotPasswordReply> done) = 0;
    virtual void ConfirmForgotPasswordAsync(ConfirmForgotPasswordRequest request,
                                            UserPoolCallback<StatusReply> done) = 0;
};

/// Runs a callback where the caller asked for it.
using Dispatcher = std::function<void(std::function<void()>)>;

/// Makes clients for a region with anonymous credentials; the app installs the service it uses.
class UserPoolService {
public:
    using Factory = std::function<std::unique_ptr<UserPoolClient>(const std::string& region, Dispatcher dispatcher)>;

    /// Null removes it; then CreateClient gives a client whose calls fail with a Service error.
    static void Install(Factory factory);
    static std::unique_ptr<UserPoolClient> CreateClient(const std::string& region, Dispatcher dispatcher);
};

} // namespace zb::cloud
