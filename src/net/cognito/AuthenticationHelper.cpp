/*
 * Computes the client's half of the SRP exchange and the timestamp that goes with it.
 * CreateAaTuple makes the pair whose A opens the sign-in; once the pool answers, authenticateUser
 * needs the same pair to derive a key through getPasswordAuthenticationKey and Hkdf, and signs
 * with it. The hashes run through one shared hasher, so each must reach Final before the next
 * begins. Both sides must hash the same bytes in the same order, or the signature will not match.
 */
#include "net/cognito/AuthenticationHelper.h"

#include <exception>

#include <fmt/format.h>

namespace zb {
namespace {

using BigInteger = AuthenticationHelper::BigInteger;
using Bytes = AuthenticationHelper::Bytes;

void Append(Bytes& to, const Bytes& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

/// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t days, int& year, int& month, int& day)
{
    // Moves day 0 to 0000-03-01, so that a leap day is the last day of its counted year. For day 0
    // of 1970: 719468 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, hence day 1, month 1
    // and year 369 + 1600 + 1 = 1970.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the counted year that began the March before, so they belong to
    // the next civil year.
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

} // namespace

const std::string AuthenticationHelper::HEX_N =
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE45B3DC2007CB8A163BF0598DA48361C55D39A69163FA8FD24CF5F"
    "83655D23DCA3AD961C62F356208552BB9ED529077096966D670C354E4ABC9804F1746C08CA18217C32905E462E36CE3B"
    "E39E772C180E86039B2783A2EC07A28FB5C55DF06F4C52C9DE2BCBF6955817183995497CEA956AE515D2261898FA0510"
    "15728E5A8AAAC42DAD33170D04507A33A85521ABDF1CBA64ECFB850458DBEF0A8AEA71575D060C7DB3970F85A6E1E4C7"
    "ABF5AE8CDB0933D71E8C94E04A25619DCEE3D2261AD2EE6BF12FFA06D98A0864D87602733EC86A64521F2B18177B200C"
    "BBE117577A615D6C770988C0BAD946E208E24FA074E5AB3143DB5BFCE0FD108E4B82D120A93AD2CAFFFFFFFFFFFFFFFF";

const BigInteger& AuthenticationHelper::N()
{
    static const BigInteger n = BigInteger::FromHex(HEX_N);
    return n;
}

const BigInteger& AuthenticationHelper::g()
{
    static const BigInteger two(2);
    return two;
}

const BigInteger& AuthenticationHelper::k()
{
    static const BigInteger value = [] {
        // Uses the shared hasher on the first call, so that call must not fall between another
        // computation's Update and Final.
        crypto::Sha256& digest = THREAD_MESSAGE_DIGEST();
        digest.Update(N().ToSignedBytes());
        digest.Update(g().ToSignedBytes());
        return BigInteger::FromBytes(digest.Final());
    }();
    return value;
}

crypto::Sha256& AuthenticationHelper::THREAD_MESSAGE_DIGEST()
{
    static crypto::Sha256 digest;
    return digest;
}

const crypto::SecureRandom& AuthenticationHelper::SECURE_RANDOM()
{
    static const crypto::SecureRandom random;
    return random;
}

AuthenticationHelper::TwoBigInt AuthenticationHelper::CreateAaTuple()
{
    for (;;) {
        // 1024 / 8 = 128 random bytes are far below the 3072-bit N, so Mod leaves the value as it
        // is; it would matter only for a key length beyond N's.
        BigInteger a = BigInteger::FromBytes(SECURE_RANDOM().NextBytes(EPHEMERAL_KEY_LENGTH / 8)).Mod(N());
        BigInteger A = g().ModExp(a, N());
        if (!A.Mod(N()).IsZero())
            return {std::move(A), std::move(a)};
    }
}

Bytes AuthenticationHelper::authenticateUser(const std::string& username, const std::string& password,
                                             const std::string& poolName, const TwoBigInt& TupleAa,
                                             const std::string& saltString, const std::string& srp_b,
                                             const std::string& secretBlock, const std::string& formattedTimestamp)
{
    Bytes secretBlockBytes;
    BigInteger B, salt;
    try {
        secretBlockBytes = crypto::Base64Decode(secretBlock);
        B = BigInteger::FromHex(srp_b);
        salt = BigInteger::FromHex(saltString);
    } catch (const std::exception&) {
        std::throw_with_nested(AuthenticationError("Exception in authentication"));
    }
    // SRP-6a has the client stop when B is a multiple of N, so N itself is refused as well as 0.
    if (B.Mod(N()).IsZero())
        throw AuthenticationError("B cannot be zero");
    // Outside the try blocks, so an AuthenticationError from the key derivation reaches the caller
    // as it is, not nested in another.
    const Bytes key = getPasswordAuthenticationKey(username, password, poolName, TupleAa, B, salt);
    try {
        crypto::HmacSha256 mac;
        mac.Init(key);
        // The secret block enters as decoded bytes, the timestamp as text. That text must be the
        // very one sent to the pool, which computes the same HMAC.
        mac.Update(poolName).Update(username).Update(secretBlockBytes).Update(formattedTimestamp);
        return mac.Final();
    } catch (const std::exception&) {
        std::throw_with_nested(AuthenticationError("Exception in authentication"));
    }
}

Bytes AuthenticationHelper::getPasswordAuthenticationKey(const std::string& userId, const std::string& userPassword,
                                                         const std::string& poolName, const TwoBigInt& Aa,
                                                         const BigInteger& B, const BigInteger& salt)
{
    crypto::Sha256& digest = THREAD_MESSAGE_DIGEST();
    // The signed encoding puts a zero byte before a number whose top bit is set (0x80 becomes 00
    // 80). Stripping it would change u, and with it the key.
    digest.Update(Aa.A.ToSignedBytes()).Update(B.ToSignedBytes());
    const BigInteger u = BigInteger::FromBytes(digest.Final());
    if (u.IsZero())
        throw AuthenticationError("Hash of A and B cannot be zero");

    // The colon stands only between user and password; pool name and user id are joined directly.
    // This inner hash is then hashed again behind the salt to give x.
    const Bytes userIdHash = digest.Update(poolName).Update(userId).Update(":").Update(userPassword).Final();
    digest.Update(salt.ToSignedBytes()).Update(userIdHash);
    const BigInteger x = BigInteger::FromBytes(digest.Final());

    // S = (B - k * g^x) ^ (a + u * x) mod N, the base taken into 0 .. N - 1 first.
    const BigInteger kgx = k().ModMul(g().ModExp(x, N()), N());
    // Adding N before the subtraction keeps the base from going negative. With N = 23, B = 5 and
    // kgx = 9: 5 + 23 - 9 = 19, which is -4 modulo 23.
    const BigInteger base = (B.Mod(N()) + N() - kgx).Mod(N());
    // The exponent is left unreduced: powers modulo a prime N repeat with a divisor of N - 1, so
    // taking it modulo N would give another S.
    const BigInteger S = base.ModExp(Aa.a + u * x, N());

    Hkdf hkdf;
    // u serves as the HKDF salt and S as the key material; swapping them gives a different key.
    return hkdf.DeriveKey(u.ToSignedBytes(), S.ToSignedBytes(), crypto::BytesOf(DERIVED_KEY_INFO), DERIVED_KEY_SIZE);
}

std::string AuthenticationHelper::FormatTimestamp(int64_t unixMillis)
{
    static constexpr const char* kDays[] = {"Thu", "Fri", "Sat", "Sun",
                                            "Mon", "Tue", "Wed"}; // 1970-01-01 was a Thursday
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Rounds down, also before 1970, where plain division would round towards zero. For -1 ms:
    // second -1, day -1, inDay 86399 and weekday 6, so "Wed Dec 31 23:59:59 UTC 1969".
    const int64_t seconds = unixMillis >= 0 ? unixMillis / 1000 : (unixMillis - 999) / 1000;
    const int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const int64_t inDay = seconds - days * 86400;
    int year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    const int64_t weekday = ((days % 7) + 7) % 7;
    return fmt::format("{} {} {} {:02}:{:02}:{:02} UTC {}", kDays[weekday], kMonths[month - 1], day, inDay / 3600,
                       inDay / 60 % 60, inDay % 60, year);
}

Bytes AuthenticationHelper::Hkdf::Extract(const Bytes& salt, const Bytes& inputKeyMaterial)
{
    // The salt is the HMAC key and the key material its message, not the other way round.
    _mac.Init(salt);
    return _mac.Update(inputKeyMaterial).Final();
}

Bytes AuthenticationHelper::Hkdf::Expand(const Bytes& prk, const Bytes& info, int outputLength)
{
    Bytes out;
    if (outputLength < 1)
        return out;
    // Empty for the first round, as T(0) is; later rounds chain the block before. A 16-byte key
    // takes one 32-byte round, cut in half at the end.
    Bytes block;
    for (uint8_t i = 1; int(out.size()) < outputLength; ++i) {
        _mac.Init(prk);
        _mac.Update(block).Update(info).Update(std::span<const uint8_t>(&i, 1));
        block = _mac.Final();
        Append(out, block);
        // Leaving here also keeps the one-byte counter from wrapping to 0. A request above 255 *
        // 32 = 8160 bytes therefore yields 8160.
        if (i == 255)
            break; // RFC 5869 allows at most 255 blocks
    }
    out.resize(std::min(out.size(), size_t(outputLength)));
    return out;
}

Bytes AuthenticationHelper::Hkdf::DeriveKey(const Bytes& salt, const Bytes& inputKeyMaterial, const Bytes& info,
                                            int outputLength)
{
    return Expand(Extract(salt, inputKeyMaterial), info, outputLength);
}

} // namespace zb
