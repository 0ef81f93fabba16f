/*
 * Plays the server side of a cloud user pool in memory: sign-up with a mailed code, password
 * reset, and sign-in by the SRP protocol, in which the password itself is not sent. Install makes
 * the service hand out Client objects, which run each request on the pool at once and pass the
 * result back through a dispatcher. Sign-in takes two calls: InitiateAuth stores a Session under a
 * random secret block, and RespondToAuthChallenge consumes it and checks the client's proof
 * against the verifier that SetPassword stored. Mailed codes land in the outbox.
 */
#include "sandbox/userpool/SandboxUserPool.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "platform/Clock.h"
#include "platform/crypto/Crypto.h"

namespace zb::sandbox {
namespace {

using cloud::UserPoolError;
using cloud::UserPoolErrorCode;
using crypto::BigNumber;
using crypto::Bytes;

constexpr const char* kChallenge = "PASSWORD_VERIFIER";
// Client and pool must feed the same bytes into the key derivation, or no proof matches.
constexpr const char* kKeyInfo = "Ekpatmt Racfzhj Pne"; // the protocol's label of the derived key
constexpr size_t kKeySize = 16;
// 300000 ms, used both for the distance between the claim's timestamp and the clock and for the
// age of a challenge.
constexpr int64_t kClaimWindowMillis = 5 * 60 * 1000;
constexpr size_t kMinPasswordLength = 8;

SandboxUserPool* g_installed = nullptr;

// The modulus of all SRP arithmetic here. Being a local static, it is built on first use, so K()
// can rely on it whatever the order of static initialisation.
const BigNumber& N()
{
    static const BigNumber n = BigNumber::Rfc3526Prime3072();
    return n;
}

const BigNumber& G()
{
    static const BigNumber g(2);
    return g;
}

// The SRP multiplier k, the hash of N followed by G. The client must hash the same byte forms in
// the same order, or the two sides derive different secrets.
const BigNumber& K()
{
    static const BigNumber k = [] {
        crypto::Sha256 digest;
        return BigNumber::FromBytes(digest.Update(N().ToSignedBytes()).Update(G().ToSignedBytes()).Final());
    }();
    return k;
}

template <class Reply>
cloud::UserPoolResult<Reply> Fail(UserPoolErrorCode code, std::string message)
{
    cloud::UserPoolResult<Reply> result;
    result.error = UserPoolError{code, std::move(message)};
    return result;
}

// Carries an error from Refuse or Known over into the result type of the calling method.
template <class Reply>
cloud::UserPoolResult<Reply> Fail(const UserPoolError& error)
{
    return Fail<Reply>(error.code, error.message);
}

template <class Reply>
cloud::UserPoolResult<Reply> Answer(Reply reply)
{
    cloud::UserPoolResult<Reply> result;
    result.reply = std::move(reply);
    return result;
}

// A missing parameter and an empty one both give null, so callers need one test. The pointer
// refers into the map and is valid only as long as the map entry is.
const std::string* Get(const cloud::Parameters& parameters, const char* key)
{
    auto it = parameters.find(key);
    return it == parameters.end() || it->second.empty() ? nullptr : &it->second;
}

// Keeps one character on each side of the @: a name "anna" becomes "a***" and a domain "mail"
// becomes "m***". With either side empty or no @ at all, nothing of the input is shown.
std::string Mask(const std::string& email)
{
    const size_t at = email.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= email.size())
        return "***";
    return email.substr(0, 1) + "***@" + email.substr(at + 1, 1) + "***";
}

// Tokens use the URL alphabet without padding: the bytes FB FF encode as "+/8=" and come out as
// "-_8".
std::string Base64Url(const Bytes& bytes)
{
    std::string text = crypto::Base64Encode(bytes);
    for (char& c : text)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

/// Reads "ddd MMM d HH:mm:ss UTC yyyy" as milliseconds since 1970; nothing when it is not one.
std::optional<int64_t> ParseTimestamp(const std::string& text)
{
    static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char day[4] = {}, month[4] = {}, zone[4] = {};
    int date = 0, hour = 0, minute = 0, second = 0, year = 0, used = 0;
    // %n stores how many characters were read and is not counted in the 8 conversions. Comparing
    // it with the length rejects trailing text. The day name is read but not checked against the
    // date.
    if (std::sscanf(text.c_str(), "%3s %3s %d %2d:%2d:%2d %3s %4d%n", day, month, &date, &hour, &minute, &second, zone,
                    &year, &used) != 8 ||
        size_t(used) != text.size() || std::strcmp(zone, "UTC") != 0)
        return std::nullopt;
    const char* found = std::strstr(kMonths, month);
    // The offset must be a multiple of 3, or a match across two names, such as "anF", would pass.
    // "Mar" is found at 6 and gives month 6 / 3 + 1 = 3.
    if (!found || (found - kMonths) % 3 != 0 || date < 1 || date > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    int m = int(found - kMonths) / 3 + 1;
    // Days from civil, proleptic Gregorian.
    const int y = year - (m <= 2 ? 1 : 0);
    // Years are counted from March, so a leap day falls at the end of its year, and 400 years
    // always have 146097 days. For 1 Jan 1970, y is 1969, era 4, yoe 369, doy 306 and doe 135080;
    // 4 * 146097 + 135080 - 719468 gives day 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = int64_t(era) * 146097 + doe - 719468;
    return ((days * 24 + hour) * 60 + minute) * 60000 + int64_t(second) * 1000;
}

// Adapts the pool's direct calls to the asynchronous interface. The request lives in each method's
// parameter, and the lambda may capture it by reference because Deliver runs the handler before it
// returns. The pool is a plain pointer and must outlive the client.
class Client : public cloud::UserPoolClient {
public:
    Client(SandboxUserPool* pool, cloud::Dispatcher dispatcher) : _pool(pool), _dispatcher(std::move(dispatcher)) {}

    void SignUpAsync(cloud::SignUpRequest r, cloud::UserPoolCallback<cloud::SignUpReply> done) override
    {
        Deliver(std::move(done), [&] { return _pool->SignUp(r); });
    }
    void ConfirmSignUpAsync(cloud::ConfirmSignUpRequest r, cloud::UserPoolCallback<cloud::StatusReply> done) override
    {
        Deliver(std::move(done), [&] { return _pool->ConfirmSignUp(r); });
    }
    void InitiateAuthAsync(cloud::InitiateAuthRequest r, cloud::UserPoolCallback<cloud::AuthReply> done) override
    {
        Deliver(std::move(done), [&] { return _pool->InitiateAuth(r); });
    }
    void RespondToAuthChallengeAsync(cloud::RespondToAuthChallengeRequest r,
                                     cloud::UserPoolCallback<cloud::AuthReply> done) override
    {
        Deliver(std::move(done), [&] { return _pool->RespondToAuthChallenge(r); });
    }
    void ForgotPasswordAsync(cloud::ForgotPasswordRequest r,
                             cloud::UserPoolCallback<cloud::ForgotPasswordReply> done) override
    {
        Deliver(std::move(done), [&] { return _pool->ForgotPassword(r); });
    }
    void ConfirmForgotPasswordAsync(cloud::ConfirmForgotPasswordRequest r,
                                    cloud::UserPoolCallback<cloud::StatusReply> done) override
    {
        Deliver(std::move(done), [&] { return _pool->ConfirmForgotPassword(r); });
    }

private:
    // Only the callback goes through the dispatcher; the handler runs on the calling thread, and
    // without a dispatcher the callback does too. A null pool or an exception from the handler
    // becomes a Service error, so the caller still gets an answer.
    template <class Reply, class Handle>
    void Deliver(cloud::UserPoolCallback<Reply> done, Handle&& handle)
    {
        cloud::UserPoolResult<Reply> result;
        if (!_pool) {
            result.error = UserPoolError{UserPoolErrorCode::Service, "No user pool in this region."};
        } else {
            try {
                result = handle();
            } catch (const std::exception& e) {
                result.error = UserPoolError{UserPoolErrorCode::Service, e.what()};
            }
        }
        auto answer = [done = std::move(done), result = std::move(result)] {
            if (done)
                done(result);
        };
        if (_dispatcher)
            _dispatcher(std::move(answer));
        else
            answer();
    }

    SandboxUserPool* _pool;
    cloud::Dispatcher _dispatcher;
};

} // namespace

// Holds a salt and a verifier instead of the password. An empty confirmationCode or resetCode
// means that no such code is open.
struct SandboxUserPool::User {
    std::string name, sub;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string email;
    std::string saltHex;
    BigNumber verifier;
    bool confirmed = false;
    std::string confirmationCode, resetCode;
};

// The state of one sign-in between its two calls: the client's public value A, the server's secret
// exponent b and the public value B sent to the client. user holds the pool's own name for the
// account, even if the sign-in used the e-mail address.
struct SandboxUserPool::Session {
    std::string user;
    BigNumber A, b, B;
    int64_t startedMillis = 0;
};

// The id splits at its first underscore: "eu_abc" gives the region "eu" and the name "abc".
// Without an underscore both are the whole id. The token key is drawn anew for each pool, so
// tokens do not carry over to another instance.
SandboxUserPool::SandboxUserPool(std::string poolId, std::string clientId)
    : _region(poolId.substr(0, poolId.find('_'))),
      _poolName(poolId.find('_') == std::string::npos ? poolId : poolId.substr(poolId.find('_') + 1)),
      _clientId(std::move(clientId)),
      _tokenKey(crypto::SecureRandomBytes(32))
{}

SandboxUserPool::~SandboxUserPool()
{
    // The installed factory holds a plain pointer to this pool, so it has to go first. A pool
    // installed in its place is left alone.
    if (g_installed == this)
        Install(nullptr);
}

std::unique_ptr<cloud::UserPoolClient> SandboxUserPool::CreateClient(const std::string& region,
                                                                     cloud::Dispatcher dispatcher)
{
    // Another region still gets a client, but one without a pool, which answers every request with
    // a Service error.
    return std::make_unique<Client>(region == _region ? this : nullptr, std::move(dispatcher));
}

void SandboxUserPool::Install(SandboxUserPool* pool)
{
    g_installed = pool;
    if (!pool) {
        cloud::UserPoolService::Install(nullptr);
        return;
    }
    cloud::UserPoolService::Install([pool](const std::string& region, cloud::Dispatcher dispatcher) {
        return pool->CreateClient(region, std::move(dispatcher));
    });
}

SandboxUserPool* SandboxUserPool::Installed()
{
    return g_installed;
}

// The check that comes first in every request. A failure set in _failNext is handed out once,
// before the client id is looked at, and the exchange empties it so that the following request
// runs normally.
std::optional<UserPoolError> SandboxUserPool::Refuse(const std::string& clientId)
{
    if (_failNext)
        return std::exchange(_failNext, std::nullopt);
    if (clientId != _clientId)
        return UserPoolError{UserPoolErrorCode::NotAuthorized, "Unknown app client id."};
    return std::nullopt;
}

// Runs Refuse first, so a scripted failure wins over an unknown user. When it returns nothing,
// user is set and not null.
std::optional<UserPoolError> SandboxUserPool::Known(const std::string& clientId, const std::string& nameOrEmail,
                                                    User*& user)
{
    if (auto refused = Refuse(clientId))
        return refused;
    user = Find(nameOrEmail);
    if (!user)
        return UserPoolError{UserPoolErrorCode::UserNotFound, "The user does not exist."};
    return std::nullopt;
}

// An exact user name wins over an e-mail address. Both comparisons are case-sensitive.
SandboxUserPool::User* SandboxUserPool::Find(const std::string& nameOrEmail)
{
    if (auto it = _users.find(nameOrEmail); it != _users.end())
        return it->second.get();
    for (auto& [name, user] : _users)
        if (!user->email.empty() && user->email == nameOrEmail)
            return user.get();
    return nullptr;
}

// Computes x = H(salt, H(pool name, user name, ":", password)) and keeps only G^x mod N, under a
// new salt each time. The user's name must be set beforehand. It is the name that is hashed and
// not the e-mail address, so InitiateAuth has to tell the client which name to use.
void SandboxUserPool::SetPassword(User& user, const std::string& password)
{
    user.saltHex = crypto::ToHex(crypto::SecureRandomBytes(16));
    crypto::Sha256 digest;
    const Bytes identity = digest.Update(_poolName).Update(user.name).Update(":").Update(password).Final();
    const BigNumber salt = BigNumber::FromHex(user.saltHex);
    const BigNumber x = BigNumber::FromBytes(digest.Update(salt.ToSignedBytes()).Update(identity).Final());
    user.verifier = G().ModExp(x, N());
}

std::string SandboxUserPool::SendCode(const User& user, const std::string& what)
{
    const Bytes random = crypto::SecureRandomBytes(4);
    const uint32_t value = uint32_t(random[0]) << 24 | uint32_t(random[1]) << 16 | uint32_t(random[2]) << 8 | random[3];
    // Padded to six digits, so a value of 42 is mailed as "000042". The codes are compared as
    // strings, which makes the leading zeros count.
    const std::string code = fmt::format("{:06}", value % 1000000);
    _outbox.push_back({user.email, "Your " + what + " code is " + code});
    return code;
}

// Builds a JWT: header and claims, each in Base64Url, joined by a dot and followed by the HMAC of
// exactly that text. Times are in seconds, so a token issued at 1000 expires at 4600. The subject
// is hexadecimal and needs no JSON escaping.
std::string SandboxUserPool::Token(const User& user, const char* use) const
{
    const int64_t now = Clock::Current().UnixMillis() / 1000;
    const std::string header = R"({"alg":"HS256","typ":"JWT"})";
    const std::string claims =
        fmt::format(R"({{"sub":"{}","token_use":"{}","iat":{},"exp":{}}})", user.sub, use, now, now + 3600);
    const std::string body = Base64Url(crypto::BytesOf(header)) + "." + Base64Url(crypto::BytesOf(claims));
    return body + "." + Base64Url(crypto::HmacSha256::Of(_tokenKey, crypto::BytesOf(body)));
}

cloud::UserPoolResult<cloud::SignUpReply> SandboxUserPool::SignUp(const cloud::SignUpRequest& request)
{
    using R = cloud::SignUpReply;
    if (auto refused = Refuse(request.clientId))
        return Fail<R>(*refused);
    if (request.userName.empty())
        return Fail<R>(UserPoolErrorCode::InvalidParameter, "The user name must not be empty.");
    if (request.password.size() < kMinPasswordLength)
        return Fail<R>(UserPoolErrorCode::InvalidPassword, "The password must have at least 8 characters.");
    if (_users.count(request.userName))
        return Fail<R>(UserPoolErrorCode::UsernameExists, "A user with this name exists already.");
    auto user = std::make_unique<User>();
    user->name = request.userName;
    user->attributes = request.attributes;
    // If several attributes are called "email", the last one counts.
    for (const auto& [name, value] : request.attributes)
        if (name == "email")
            user->email = value;
    if (user->email.find('@') == std::string::npos)
        return Fail<R>(UserPoolErrorCode::InvalidParameter, "An e-mail address is needed to send the code.");
    // Find looks at names as well, so an address that serves as someone's user name is refused
    // too.
    if (Find(user->email))
        return Fail<R>(UserPoolErrorCode::UsernameExists, "A user with this e-mail address exists already.");
    user->sub = crypto::ToHex(crypto::SecureRandomBytes(16));
    // From here on nothing is refused: the code is mailed only after every check has passed, and a
    // rejected sign-up leaves no user behind.
    SetPassword(*user, request.password);
    user->confirmationCode = SendCode(*user, "confirmation");
    R reply;
    reply.userSub = user->sub;
    reply.codeDelivery = {"EMAIL", Mask(user->email), "email"};
    // The reply is filled first, because user is empty after the move. The key still reads a valid
    // name, since moving the pointer does not move the User it points to.
    _users.emplace(user->name, std::move(user));
    return Answer(std::move(reply));
}

cloud::UserPoolResult<cloud::StatusReply> SandboxUserPool::ConfirmSignUp(const cloud::ConfirmSignUpRequest& request)
{
    using R = cloud::StatusReply;
    User* user = nullptr;
    if (auto refused = Known(request.clientId, request.userName, user))
        return Fail<R>(*refused);
    if (user->confirmed)
        return Fail<R>(UserPoolErrorCode::AlreadyConfirmed, "The user is confirmed already.");
    // A wrong code leaves the stored one in place, so the player can try again.
    if (request.confirmationCode.empty() || request.confirmationCode != user->confirmationCode)
        return Fail<R>(UserPoolErrorCode::CodeMismatch, "The code does not match; please try again.");
    user->confirmed = true;
    user->confirmationCode.clear();
    return Answer(R{200});
}

cloud::UserPoolResult<cloud::AuthReply> SandboxUserPool::InitiateAuth(const cloud::InitiateAuthRequest& request)
{
    using R = cloud::AuthReply;
    if (auto refused = Refuse(request.clientId))
        return Fail<R>(*refused);
    if (request.authFlow != "USER_SRP_AUTH")
        return Fail<R>(UserPoolErrorCode::InvalidParameter, "This pool signs in with USER_SRP_AUTH only.");
    const std::string* name = Get(request.parameters, "USERNAME");
    const std::string* srpA = Get(request.parameters, "SRP_A");
    if (!name || !srpA)
        return Fail<R>(UserPoolErrorCode::InvalidParameter, "USERNAME and SRP_A are required.");
    BigNumber A;
    try {
        A = BigNumber::FromHex(*srpA);
    } catch (const std::exception&) {
        return Fail<R>(UserPoolErrorCode::InvalidParameter, "SRP_A is not a hexadecimal number.");
    }
    // If A were a multiple of N, the shared secret would be 0 whatever the password, and the proof
    // would say nothing about it.
    if (A.Mod(N()).IsZero())
        return Fail<R>(UserPoolErrorCode::InvalidParameter, "SRP_A must not be 0 modulo N.");
    User* user = Find(*name);
    if (!user)
        return Fail<R>(UserPoolErrorCode::NotAuthorized, "Incorrect user name or password.");
    if (!user->confirmed)
        return Fail<R>(UserPoolErrorCode::UserNotConfirmed, "The user is not confirmed.");

    auto session = std::make_unique<Session>();
    session->user = user->name;
    session->A = A;
    do {
        session->b = BigNumber::Random(1024).Mod(N());
        // B = k * v + G^b mod N. Each term is already below N, but the sum may not be, hence the
        // second reduction: with N = 23, terms 12 and 18 add up to 30 and give 7. The loop draws
        // again when B is 0, a value that SRP clients must reject.
        session->B = K().ModMul(user->verifier, N()) + G().ModExp(session->b, N());
        session->B = session->B.Mod(N());
    } while (session->B.IsZero());
    session->startedMillis = Clock::Current().UnixMillis();
    const std::string secretBlock = crypto::Base64Encode(crypto::SecureRandomBytes(64));

    R reply;
    reply.challengeName = kChallenge;
    // USER_ID_FOR_SRP gives the name that SetPassword hashed, which the client needs when the
    // player typed an e-mail address.
    reply.challengeParameters = {{"USERNAME", user->name},
                                 {"USER_ID_FOR_SRP", user->name},
                                 {"SALT", user->saltHex},
                                 {"SRP_B", session->B.ToHex()},
                                 {"SECRET_BLOCK", secretBlock}};
    // The secret block is the key that leads back to this session. The move comes last, because
    // the reply above still reads B from the session.
    _sessions[secretBlock] = std::move(session);
    return Answer(std::move(reply));
}

cloud::UserPoolResult<cloud::AuthReply>
SandboxUserPool::RespondToAuthChallenge(const cloud::RespondToAuthChallengeRequest& request)
{
    using R = cloud::AuthReply;
    if (auto refused = Refuse(request.clientId))
        return Fail<R>(*refused);
    if (request.challengeName != kChallenge)
        return Fail<R>(UserPoolErrorCode::InvalidParameter, "Unknown challenge.");
    const std::string* secretBlock = Get(request.responses, "PASSWORD_CLAIM_SECRET_BLOCK");
    const std::string* signature = Get(request.responses, "PASSWORD_CLAIM_SIGNATURE");
    const std::string* name = Get(request.responses, "USERNAME");
    const std::string* timestamp = Get(request.responses, "TIMESTAMP");
    if (!secretBlock || !signature || !name || !timestamp)
        return Fail<R>(UserPoolErrorCode::InvalidParameter, "The challenge responses are incomplete.");
    auto found = _sessions.find(*secretBlock);
    if (found == _sessions.end())
        return Fail<R>(UserPoolErrorCode::NotAuthorized, "The secret block is unknown or used.");
    // The session is taken out before the proof is examined, so a secret block serves one attempt;
    // after a wrong password the client starts again with InitiateAuth. A request refused above
    // this point leaves the session in place.
    const std::unique_ptr<Session> session = std::move(found->second);
    _sessions.erase(found);

    const int64_t now = Clock::Current().UnixMillis();
    const std::optional<int64_t> claimed = ParseTimestamp(*timestamp);
    // The claim may lie up to five minutes to either side of the clock, and the challenge itself
    // may be at most five minutes old.
    if (!claimed || *claimed > now + kClaimWindowMillis || *claimed < now - kClaimWindowMillis ||
        now - session->startedMillis > kClaimWindowMillis)
        return Fail<R>(UserPoolErrorCode::NotAuthorized, "The claim's timestamp is not current.");
    User* user = Find(*name);
    // The answer may name the user by e-mail address or by name, as long as it leads to the
    // account that the challenge was issued for.
    if (!user || user->name != session->user)
        return Fail<R>(UserPoolErrorCode::NotAuthorized, "Incorrect user name or password.");

    crypto::Sha256 digest;
    const BigNumber u =
        BigNumber::FromBytes(digest.Update(session->A.ToSignedBytes()).Update(session->B.ToSignedBytes()).Final());
    // S = (A * v^u)^b mod N, which the client reaches as (B - k * G^x)^(a + u * x). With N = 23, G
    // = 2, k = 3, x = 3, a = 4, b = 5 and u = 2, v is 8, A is 16 and B is 10, and both sides
    // arrive at 18.
    const BigNumber S = session->A.ModMul(user->verifier.ModExp(u, N()), N()).ModExp(session->b, N());
    const Bytes key =
        crypto::LibraryHkdfSha256(u.ToSignedBytes(), S.ToSignedBytes(), crypto::BytesOf(kKeyInfo), kKeySize);
    crypto::HmacSha256 mac;
    mac.Init(key);
    // The proof covers the pool name, the stored user name, the decoded secret block and the
    // timestamp exactly as sent; the parsed time serves only the window check. The order must
    // match the client's.
    const Bytes expected =
        mac.Update(_poolName).Update(user->name).Update(crypto::Base64Decode(*secretBlock)).Update(*timestamp).Final();
    Bytes given;
    // A signature that is not Base64 leaves given empty, which then fails the comparison like any
    // wrong proof.
    try {
        given = crypto::Base64Decode(*signature);
    } catch (const std::exception&) {
    }
    // With u = 0, v^u is 1 and the verifier would drop out of S, so that case is refused as well.
    if (u.IsZero() || !crypto::ConstantTimeEqual(expected, given))
        return Fail<R>(UserPoolErrorCode::NotAuthorized, "Incorrect user name or password.");

    R reply;
    // The 3600 seconds must agree with the lifetime that Token writes into its claims.
    reply.authenticationResult = cloud::AuthenticationResult{Token(*user, "id"), Token(*user, "access"),
                                                             Base64Url(crypto::SecureRandomBytes(48)), 3600};
    return Answer(std::move(reply));
}

cloud::UserPoolResult<cloud::ForgotPasswordReply>
SandboxUserPool::ForgotPassword(const cloud::ForgotPasswordRequest& request)
{
    using R = cloud::ForgotPasswordReply;
    User* user = nullptr;
    if (auto refused = Known(request.clientId, request.userName, user))
        return Fail<R>(*refused);
    // A new request replaces the earlier reset code. The old password keeps working until
    // ConfirmForgotPassword succeeds.
    user->resetCode = SendCode(*user, "password reset");
    R reply;
    reply.codeDelivery = {"EMAIL", Mask(user->email), "email"};
    return Answer(std::move(reply));
}

cloud::UserPoolResult<cloud::StatusReply>
SandboxUserPool::ConfirmForgotPassword(const cloud::ConfirmForgotPasswordRequest& request)
{
    using R = cloud::StatusReply;
    User* user = nullptr;
    if (auto refused = Known(request.clientId, request.userName, user))
        return Fail<R>(*refused);
    // Without the test for an empty resetCode, an empty code would match a user who never asked
    // for a reset.
    if (user->resetCode.empty() || request.confirmationCode != user->resetCode)
        return Fail<R>(UserPoolErrorCode::CodeMismatch, "The code does not match; please try again.");
    // Checked after the code but before it is cleared, so a password that is too short does not
    // use up the code.
    if (request.password.size() < kMinPasswordLength)
        return Fail<R>(UserPoolErrorCode::InvalidPassword, "The password must have at least 8 characters.");
    SetPassword(*user, request.password);
    user->resetCode.clear();
    user->confirmed = true; // the code reached the user's mail
    return Answer(R{200});
}

} // namespace zb::sandbox
