#pragma once
/// SandboxUserPool: a user pool on this machine that plays the service's side of the protocol.
/// It keeps users in memory with a salt and a password verifier (never the password), mails its
/// codes to an outbox that the sign-in scene shows, and signs users in only when their claim
/// signature proves the password: it computes the shared secret from the verifier and its own
/// secret value, derives the same key and compares the signature. Secret blocks are single use,
/// and a claim whose timestamp lies more than five minutes from the clock is refused.
///
/// Clients made by CreateClient answer through their dispatcher, so their callbacks never run
/// inside the call. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/UserPool.h"
#include "platform/crypto/BigNumber.h"

namespace zb::sandbox {

class SandboxUserPool {
public:
    /// A message the pool "sent": the code of a sign-up or of a password reset.
    struct Mail {
        std::string to;
        std::string text;
    };

    /// `poolId` is the region, "_" and the pool's name; only `clientId` may call it.
    SandboxUserPool(std::string poolId, std::string clientId);
    ~SandboxUserPool();
    SandboxUserPool(const SandboxUserPool&) = delete;
    SandboxUserPool& operator=(const SandboxUserPool&) = delete;

    /// A client of `region`; one of another region finds no pool and fails every call.
    std::unique_ptr<cloud::UserPoolClient> CreateClient(const std::string& region, cloud::Dispatcher dispatcher);
    /// Makes this pool the one that the cloud service's clients reach; null uninstalls it.
    static void Install(SandboxUserPool* pool);
    static SandboxUserPool* Installed();

    const std::vector<Mail>& Outbox() const { return _outbox; }
    /// The next call fails with this error, whatever it asks (for tests).
    void FailNextCall(cloud::UserPoolError error) { _failNext = std::move(error); }

    cloud::UserPoolResult<cloud::SignUpReply> SignUp(const cloud::SignUpRequest& request);
    cloud::UserPoolResult<cloud::StatusReply> ConfirmSignUp(const cloud::ConfirmSignUpRequest& request);
    cloud::UserPoolResult<cloud::AuthReply> InitiateAuth(const cloud::InitiateAuthRequest& request);
    cloud::UserPoolResult<cloud::AuthReply> RespondToAuthChallenge(const cloud::RespondToAuthChallengeRequest& request);
    cloud::UserPoolResult<cloud::ForgotPasswordReply> ForgotPassword(const cloud::ForgotPasswordRequest& request);
    cloud::UserPoolResult<cloud::StatusReply> ConfirmForgotPassword(const cloud::ConfirmForgotPasswordRequest& request);

private:
    struct User;
    struct Session;

    /// The error the call must give before its own checks: a scripted one or a foreign client id.
    std::optional<cloud::UserPoolError> Refuse(const std::string& clientId);
    /// Refuse, then the user named: the error when there is none.
    std::optional<cloud::UserPoolError> Known(const std::string& clientId, const std::string& nameOrEmail, User*& user);
    User* Find(const std::string& nameOrEmail);
    void SetPassword(User& user, const std::string& password);
    std::string SendCode(const User& user, const std::string& what);
    std::string Token(const User& user, const char* use) const;

    std::string _region;
    std::string _poolName;
    std::string _clientId;
    std::vector<uint8_t> _tokenKey;
    std::map<std::string, std::unique_ptr<User>> _users;
    std::map<std::string, std::unique_ptr<Session>> _sessions; ///< by secret block
    std::vector<Mail> _outbox;
    std::optional<cloud::UserPoolError> _failNext;
};

} // namespace zb::sandbox
