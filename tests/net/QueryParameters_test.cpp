#include "net/QueryParameters.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(QueryParameters, EscapesFormStyle)
{
    EXPECT_EQ(EscapeQueryText("a b&c"), "a+b%26c");
    EXPECT_EQ(EscapeQueryText("\xc3\xa9"), "%c3%a9");
    EXPECT_EQ(EscapeQueryText("!\"#$%&'+,/:;<=>?@[\\]^`{|}"),
              "%21%22%23%24%25%26%27%2b%2c%2f%3a%3b%3c%3d%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d");
    EXPECT_EQ(EscapeQueryText("AZaz09-._~*()"), "AZaz09-._~*()");
    EXPECT_EQ(EscapeQueryText(std::string("\x00\x1f\x7f", 3)), "%00%1f%7f");
}

TEST(QueryParameters, KeepsOrderAndReplacesInPlace)
{
    QueryParameters query{{"withGems", "true"}, {"price", "1000"}, {"userId", "old"}};
    query.Set("gameId", "nomlet");
    query.Set("userId", "d e");
    EXPECT_EQ(query.ToQueryString(), "?withGems=true&price=1000&userId=d+e&gameId=nomlet");
    EXPECT_EQ(QueryParameters{}.ToQueryString(), "");
    EXPECT_EQ((QueryParameters{{"k", ""}}.ToQueryString()), "?k=");
}

} // namespace
} // namespace zb
