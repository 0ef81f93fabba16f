// The client's side of the password proof: the group and its constants, HKDF against the vectors of
// RFC 5869, the proof's timestamp and the values a pool must never send.
#include "net/cognito/AuthenticationHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Crypto.h"

namespace zb {
namespace {

using crypto::Bytes;
using crypto::FromHex;
using crypto::ToHex;
using BigInteger = AuthenticationHelper::BigInteger;

Bytes Range(int from, int to)
{
    Bytes bytes;
    for (int i = from; i <= to; ++i)
        bytes.push_back(uint8_t(i));
    return bytes;
}

TEST(AuthenticationHelper, GroupIsTheRfc3526Prime)
{
    EXPECT_EQ(AuthenticationHelper::HEX_N.size(), 768u);
    EXPECT_TRUE(AuthenticationHelper::N() == BigInteger::Rfc3526Prime3072());
    const Bytes n = AuthenticationHelper::N().ToSignedBytes();
    ASSERT_EQ(n.size(), 385u);
    EXPECT_EQ(n[0], 0x00);
    EXPECT_EQ(AuthenticationHelper::g().ToSignedBytes(), Bytes{0x02});

    crypto::Sha256 digest;
    digest.Update(n).Update(Bytes{0x02});
    EXPECT_TRUE(AuthenticationHelper::k() == BigInteger::FromBytes(digest.Final()));
}

TEST(AuthenticationHelper, SignedBytesAddAZeroOnlyBeforeATopBit)
{
    struct Case {
        const char* hex;
        const char* bytes;
    } cases[] = {{"0", "00"}, {"7f", "7f"}, {"80", "0080"}, {"1ff", "01ff"}, {"ff00", "00ff00"}};
    for (const Case& c : cases)
        EXPECT_EQ(ToHex(BigInteger::FromHex(c.hex).ToSignedBytes()), c.bytes) << c.hex;
}

struct HkdfVector {
    Bytes ikm, salt, info;
    int length;
    const char* prk;
    const char* okm;
};

TEST(AuthenticationHelper, HkdfMatchesRfc5869)
{
    const HkdfVector vectors[] = {
        {Bytes(22, 0x0b), Range(0x00, 0x0c), Range(0xf0, 0xf9), 42,
         "077709362c2e32df0ddc3f0dc47bba6390b6c73bb50f9c3122ec844ad7c2b3e5",
         "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"},
        {Range(0x00, 0x4f), Range(0x60, 0xaf), Range(0xb0, 0xff), 82,
         "06a6b88c5853361a06104c9ceb35b45cef760014904671014a193f40c15fc244",
         "b11e398dc80327a1c8e7f78c596a49344f012eda2d4efad8a050cc4c19afa97c59045a99cac7827271cb41c65e590e09da3275600c2f"
         "09b8367793a9aca3db71cc30c58179ec3e87c14c01d5c1f3434f1d87"},
        {Bytes(22, 0x0b),
         {},
         {},
         42,
         "19ef24a32c717b167f33a91d6f648bdf96596776afdb6377ac434c1c293ccb04",
         "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"},
    };
    AuthenticationHelper::Hkdf hkdf; // one object for all, as its key changes per call
    for (const HkdfVector& v : vectors) {
        const Bytes prk = hkdf.Extract(v.salt, v.ikm);
        EXPECT_EQ(ToHex(prk), v.prk);
        EXPECT_EQ(ToHex(hkdf.Expand(prk, v.info, v.length)), v.okm);
        EXPECT_EQ(ToHex(hkdf.DeriveKey(v.salt, v.ikm, v.info, v.length)), v.okm);
        EXPECT_EQ(hkdf.DeriveKey(v.salt, v.ikm, v.info, v.length),
                  crypto::LibraryHkdfSha256(v.salt, v.ikm, v.info, size_t(v.length)));
    }
    // Sixteen bytes are the first half of T(1); nothing is asked for below 1.
    const HkdfVector& first = vectors[0];
    EXPECT_EQ(ToHex(hkdf.DeriveKey(first.salt, first.ikm, first.info, 16)), std::string(first.okm).substr(0, 32));
    EXPECT_TRUE(hkdf.Expand(FromHex(first.prk), first.info, 0).empty());
}

TEST(AuthenticationHelper, TimestampIsUtcInEnglish)
{
    struct Case {
        int64_t millis;
        const char* text;
    } cases[] = {
        {1583121906000, "Mon Mar 2 04:05:06 UTC 2020"},
        {0, "Thu Jan 1 00:00:00 UTC 1970"},
        {1582934400999, "Sat Feb 29 00:00:00 UTC 2020"},
        {1767225599000, "Wed Dec 31 23:59:59 UTC 2025"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AuthenticationHelper::FormatTimestamp(c.millis), c.text);
}

TEST(AuthenticationHelper, PublicValueIsNeverZeroAndFresh)
{
    const auto first = AuthenticationHelper::CreateAaTuple();
    const auto second = AuthenticationHelper::CreateAaTuple();
    EXPECT_FALSE(first.A.Mod(AuthenticationHelper::N()).IsZero());
    EXPECT_TRUE(first.A == AuthenticationHelper::g().ModExp(first.a, AuthenticationHelper::N()));
    EXPECT_FALSE(first.a == second.a);
}

TEST(AuthenticationHelper, RefusesAPoolValueOfZeroModuloN)
{
    const auto pair = AuthenticationHelper::CreateAaTuple();
    const std::string block = crypto::Base64Encode(Bytes(16, 7));
    for (const std::string& b :
         {std::string("0"), AuthenticationHelper::HEX_N, (AuthenticationHelper::N() * BigInteger(3)).ToHex()}) {
        try {
            AuthenticationHelper::authenticateUser("ana", "pw", "Pool", pair, "ab12", b, block, "t");
            ADD_FAILURE() << b;
        } catch (const AuthenticationError& e) {
            EXPECT_STREQ(e.what(), "B cannot be zero");
        }
    }
    EXPECT_THROW(AuthenticationHelper::authenticateUser("ana", "pw", "Pool", pair, "not hex", "2", block, "t"),
                 AuthenticationError);
}

} // namespace
} // namespace zb
