#pragma once
/// AuthenticationHelper: the client's side of the user pool's password proof (SRP-6a over the
/// 3072-bit group, SHA-256, and a 16-byte key derived with HKDF). The password never leaves the
/// device: the pool sends its public value, salt and a secret block, and the client answers with an
/// HMAC that only the holder of the password can compute.
///
/// bytes(x) below is the shortest two's-complement big-endian encoding of x (BigNumber::ToSignedBytes).
/// Main thread only: the computations share one SHA-256 hasher.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/crypto/BigNumber.h"
#include "platform/crypto/Crypto.h"

namespace zb {

/// A proof that cannot be computed from what the pool sent.
class AuthenticationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AuthenticationHelper {
public:
    using BigInteger = crypto::BigNumber;
    using Bytes = crypto::Bytes;

    /// The client's public value A and its secret a.
    struct TwoBigInt {
        BigInteger A;
        BigInteger a;
    };

    /// HKDF (RFC 5869) with HMAC-SHA256; one HMAC serves every call, its key replaced for each.
    class Hkdf {
    public:
        Bytes Extract(const Bytes& salt, const Bytes& inputKeyMaterial);
        /// T(1) | T(2) | ... cut to `outputLength` bytes; nothing for a length below 1.
        Bytes Expand(const Bytes& prk, const Bytes& info, int outputLength);
        Bytes DeriveKey(const Bytes& salt, const Bytes& inputKeyMaterial, const Bytes& info, int outputLength);

    private:
        crypto::HmacSha256 _mac;
    };

    static const std::string HEX_N;
    static constexpr int EPHEMERAL_KEY_LENGTH = 1024;
    static constexpr int DERIVED_KEY_SIZE = 16;
    static constexpr const char* DERIVED_KEY_INFO = "Ekpatmt Racfzhj Pne";

    static const BigInteger& N();
    static const BigInteger& g();
    /// SHA-256 of bytes(N) and bytes(g), as an unsigned number.
    static const BigInteger& k();

    static const crypto::SecureRandom& SECURE_RANDOM();
    /// The SHA-256 hasher that the computations share.
    static crypto::Sha256& THREAD_MESSAGE_DIGEST();

    /// A random secret a below N and A = g^a mod N, never 0 modulo N.
    static TwoBigInt CreateAaTuple();
    /// The claim signature: HMAC-SHA256 under the password key over the pool name, the user name,
    /// the secret block's bytes and the timestamp. Throws AuthenticationError.
    static Bytes authenticateUser(const std::string& username, const std::string& password, const std::string& poolName,
                                  const TwoBigInt& TupleAa, const std::string& saltString, const std::string& srp_b,
                                  const std::string& secretBlock, const std::string& formattedTimestamp);
    /// The 16-byte key of the proof. Throws AuthenticationError.
    static Bytes getPasswordAuthenticationKey(const std::string& userId, const std::string& userPassword,
                                              const std::string& poolName, const TwoBigInt& Aa, const BigInteger& B,
                                              const BigInteger& salt);

    /// The proof's timestamp: "ddd MMM d HH:mm:ss UTC yyyy" in UTC with English names, e.g.
    /// "Mon Mar 2 04:05:06 UTC 2020", whatever the device's zone and language.
    static std::string FormatTimestamp(int64_t unixMillis);
};

} // namespace zb
