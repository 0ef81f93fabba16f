// The analytics stand-ins' file: JSON lines, capped by moving the full file aside.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "sandbox/analytics/AnalyticsFile.h"
#include "sandbox/analytics/FileAnalytics.h"

namespace zb::sandbox {
namespace {

std::vector<std::string> LinesOf(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class AnalyticsFileTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) /
        ("zb-analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(AnalyticsFileTest, AFullFileMovesAsideAndTheTwoStayUnderTwiceTheCap)
{
    AnalyticsFile file(dir / "a.jsonl", 100);
    for (int i = 0; i < 10; ++i)
        file.AppendLine(R"({"n":)" + std::to_string(i) + R"(,"pad":"xxxxxxxxxxxxxxxxxxxx"})"); // 35 bytes a line
    // Each file takes two lines (70 bytes), the third would pass 100.
    EXPECT_EQ(LinesOf(dir / "a.jsonl"), (std::vector<std::string>{R"({"n":8,"pad":"xxxxxxxxxxxxxxxxxxxx"})",
                                                                  R"({"n":9,"pad":"xxxxxxxxxxxxxxxxxxxx"})"}));
    EXPECT_EQ(LinesOf(dir / "a.jsonl.1").front(), R"({"n":6,"pad":"xxxxxxxxxxxxxxxxxxxx"})");
    EXPECT_LE(std::filesystem::file_size(dir / "a.jsonl.1"), 100u);
}

TEST_F(AnalyticsFileTest, TextsAreEscapedAndNullsKept)
{
    FileEngineAnalytics engine(dir / "e.jsonl");
    engine.SetUserId("u");
    const std::string awkward = "quote \" backslash \\ line\nbreak \x01 ünï";
    // The integer is -(2^53 + 1), which a double cannot hold, so a detour through floating point
    // would come back as -9007199254740992. The empty braces stand for a null value.
    EXPECT_EQ(engine.CustomEvent("a:b", {{"text", awkward}, {"none", {}}, {"n", int64_t(-9007199254740993)}}),
              AnalyticsResult::Ok);
    engine.Refuse(AnalyticsResult::SizeLimitReached);
    EXPECT_EQ(engine.CustomEvent("refused", {}), AnalyticsResult::SizeLimitReached);
    const auto lines = LinesOf(dir / "e.jsonl");
    // A raw line break in the text would split the event in two, and a refused event that was
    // still written would add a line. Either makes the count differ from 1.
    ASSERT_EQ(lines.size(), 1u);
    const auto event = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(event["parameters"]["text"], awkward);
    EXPECT_TRUE(event["parameters"]["none"].is_null());
    EXPECT_EQ(event["parameters"]["n"].get<int64_t>(), -9007199254740993);
}

} // namespace
} // namespace zb::sandbox
