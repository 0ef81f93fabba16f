#pragma once
/// CognitoThings: signs users up to the cloud user pool, confirms them, signs them in with the
/// password proof (AuthenticationHelper) and resets forgotten passwords. Every operation returns
/// at once and sends one request; the pool's answer is handled on the main thread, in this
/// component's update, and ends in exactly one of the two callbacks (either may be empty).
///
/// Nothing here logs, shows or keeps a password, a proof or a token: the ID token goes to the
/// success callback only, and the access and refresh tokens are dropped.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "net/cognito/AuthenticationHelper.h"
#include "platform/cloud/UserPool.h"

namespace zb {

class CognitoThings : public Component {
public:
    using Failure = std::function<void()>;
    using SignedIn = std::function<void(const std::string& idToken)>;
    using CodeSent = std::function<void(const std::string& deliveryMedium, const std::string& destination)>;

    /// Deployment settings, read when the component wakes.
    std::string AppClientID;
    std::string UserPoolId;
    std::string UserPoolName;
    std::string CognitoIdentityRegion;

    /// The identity-provider client, made on first use with anonymous credentials.
    cloud::UserPoolClient& CognitoIDPClient();

    void TrySignupRequest(const std::string& userName, const std::string& password, const std::string& email,
                          const std::string& phone, const std::string& first, const std::string& last,
                          Failure OnFailureF, std::function<void()> OnSuccessF);
    /// Writes the outcome into `outText`.
    void TryVerify(const std::string& userName, const std::string& code, Ref<Text> outText);
    void TrySignInRequest(const std::string& username, const std::string& password, Failure OnFailureF,
                          SignedIn OnSuccessF);
    void TryResetPasswordRequest(const std::string& username, Failure OnFailureF, CodeSent OnSuccessF);
    /// Sets the new password and then signs in with it, reporting to the same callbacks.
    void TryUpdatePasswordRequest(const std::string& username, const std::string& newPassword,
                                  const std::string& confirmationCode, Failure OnFailureF, SignedIn OnSuccessF);

protected:
    void Awake() override;
    void Update() override;

private:
    struct Queue;

    void OnChallenge(const cloud::UserPoolResult<cloud::AuthReply>& result, std::string username, std::string password,
                     std::shared_ptr<const AuthenticationHelper::TwoBigInt> pair, Failure OnFailureF,
                     SignedIn OnSuccessF);

    std::unique_ptr<cloud::UserPoolClient> _cgClient;
    std::shared_ptr<Queue> _queue;
};

} // namespace zb
