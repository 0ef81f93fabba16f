/*
 * Holds the process-wide factory behind UserPoolService and the names of error codes and HTTP
 * statuses. CreateClient asks the installed factory for a client; with none installed it makes an
 * AbsentClient, so callers need no separate path for a missing service. Each AbsentClient call
 * drops its request and passes the callback to Fail, which reports a Service error through the
 * client's dispatcher.
 */
#include "platform/cloud/UserPool.h"

namespace zb::cloud {
namespace {

UserPoolService::Factory& InstalledFactory()
{
    // Built on the first call, so Install also works from another file's static initialiser.
    // Callers get a reference, which is how Install replaces the stored factory.
    static UserPoolService::Factory factory;
    return factory;
}

/// Answers every call with the error that no service is there.
class AbsentClient : public UserPoolClient {
public:
    explicit AbsentClient(Dispatcher dispatcher) : _dispatcher(std::move(dispatcher)) {}

    void SignUpAsync(SignUpRequest, UserPoolCallback<SignUpReply> done) override { Fail(std::move(done)); }
    void ConfirmSignUpAsync(ConfirmSignUpRequest, UserPoolCallback<StatusReply> done) override
    {
        Fail(std::move(done));
    }
    void InitiateAuthAsync(InitiateAuthRequest, UserPoolCallback<AuthReply> done) override { Fail(std::move(done)); }
    void RespondToAuthChallengeAsync(RespondToAuthChallengeRequest, UserPoolCallback<AuthReply> done) override
    {
        Fail(std::move(done));
    }
    void ForgotPasswordAsync(ForgotPasswordRequest, UserPoolCallback<ForgotPasswordReply> done) override
    {
        Fail(std::move(done));
    }
    void ConfirmForgotPasswordAsync(ConfirmForgotPasswordRequest, UserPoolCallback<StatusReply> done) override
    {
        Fail(std::move(done));
    }

private:
    // One body serves the different reply types; Reply is deduced from the callback. `reply` stays
    // empty and `error` is set, so Failed() is true.
    template <class Reply>
    void Fail(UserPoolCallback<Reply> done)
    {
        UserPoolResult<Reply> result;
        result.error = UserPoolError{UserPoolErrorCode::Service, "No user pool service is installed."};
        // The closure owns the callback and a copy of the result, because a dispatcher may run it
        // after Fail has returned.
        auto deliver = [done = std::move(done), result] {
            if (done)
                done(result);
        };
        // With an empty dispatcher the callback runs inside the call itself.
        if (_dispatcher)
            _dispatcher(std::move(deliver));
        else
            deliver();
    }

    Dispatcher _dispatcher;
};

} // namespace

std::string UserPoolError::Text() const
{
    return std::string(NameOf(code)) + ": " + message;
}

const char* NameOf(UserPoolErrorCode code)
{
    switch (code) {
    case UserPoolErrorCode::InvalidParameter:
        return "InvalidParameter";
    case UserPoolErrorCode::InvalidPassword:
        return "InvalidPassword";
    case UserPoolErrorCode::UsernameExists:
        return "UsernameExists";
    case UserPoolErrorCode::UserNotFound:
        return "UserNotFound";
    case UserPoolErrorCode::UserNotConfirmed:
        return "UserNotConfirmed";
    case UserPoolErrorCode::AlreadyConfirmed:
        return "AlreadyConfirmed";
    case UserPoolErrorCode::CodeMismatch:
        return "CodeMismatch";
    case UserPoolErrorCode::ExpiredCode:
        return "ExpiredCode";
    case UserPoolErrorCode::NotAuthorized:
        return "NotAuthorized";
    case UserPoolErrorCode::Service:
        return "Service";
    }
    // Reached only by a value outside the enumerators, which then reads as a service failure.
    return "Service";
}

std::string HttpStatusName(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Unknown";
    }
}

void UserPoolService::Install(Factory factory)
{
    // Affects later CreateClient calls only; clients that already exist stay as they are.
    InstalledFactory() = std::move(factory);
}

std::unique_ptr<UserPoolClient> UserPoolService::CreateClient(const std::string& region, Dispatcher dispatcher)
{
    if (InstalledFactory())
        return InstalledFactory()(region, std::move(dispatcher));
    return std::make_unique<AbsentClient>(std::move(dispatcher));
}

} // namespace zb::cloud
