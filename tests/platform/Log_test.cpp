#include "platform/Log.h"

#include <fstream>
#include <iterator>

#include "PlatformFixture.h"

namespace zb {
namespace {

int64_t g_now = 0;
int64_t TestNow()
{
    return g_now;
}

class LogTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        g_now = 0;
        Log::SetRepeatClock(TestNow);
    }
    void TearDown() override
    {
        Log::SetFile("");
        Log::SetRepeatClock(nullptr);
        TempFolderTest::TearDown();
    }
    std::string Text(const char* name = "zorbenna.log") const
    {
        std::ifstream in(_folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

/// A text from outside stays on one line of its own and of bounded length, whatever it holds.
TEST_F(LogTest, OutsideTextCanNeitherForgeALineNorFloodOne)
{
    Log::SetFile((_folder / "zorbenna.log").string());
    Log::Warn("net", "unknown topic {}", "x\n12:00:00.000 error [app] forged\x1b[2J\\");
    Log::Warn("net", "body {}", std::string(10'000, 'b') + "\xc3\xa9");
    Log::Warn("net", "cut inside {}", std::string(4082, 'c') + "\xc3\xa9\xc3\xa9");
    const std::string text = Text();
    EXPECT_EQ(Count(text, "\n"), 3u) << text;
    EXPECT_NE(text.find("[net] unknown topic x\\n12:00:00.000 error [app] forged\\x1b[2J\\\\\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("bbb... (10007 bytes in all)\n"), std::string::npos);
    EXPECT_NE(text.find("ccc\xc3\xa9... (4097 bytes in all)\n"), std::string::npos) << "cut on a character";
    EXPECT_LT(text.size(), 3u * 4200u);
}

/// A warning that comes again and again is written a few times a second, then counted; the game's
/// own information lines are all written.
TEST_F(LogTest, ARepeatedLineIsCountedOncePerSecond)
{
    Log::SetFile((_folder / "zorbenna.log").string());
    for (int i = 0; i < 1000; ++i) {
        g_now = i; // a thousand in one second
        Log::Warn("net", "malformed datagram from {}", "127.0.0.1");
        Log::Warn("net", "other {}", i % 2);
        Log::Info("net", "info {}", i % 2);
    }
    g_now = 1500;
    Log::Info("app", "a second later");
    Log::Warn("net", "malformed datagram from {}", "127.0.0.1");
    const std::string text = Text();
    EXPECT_EQ(Count(text, "] malformed datagram from 127.0.0.1\n"), 6u) << text;
    EXPECT_EQ(Count(text, "] (repeated 995 more times) malformed datagram from 127.0.0.1\n"), 1u) << text;
    EXPECT_EQ(Count(text, "] other 0\n"), 5u);
    EXPECT_EQ(Count(text, "] info 0\n"), 500u);
    EXPECT_EQ(Count(text, "] (repeated 495 more times) other 1\n"), 1u);
}

/// The last run's log is kept beside the new one, the two stay capped, and a log that cannot be
/// written is said on standard error while the game plays on.
TEST_F(LogTest, TheLastRunsLogIsKeptTheFileIsCappedAndAnUnwritableOneOnlyWarns)
{
    const std::string path = (_folder / "zorbenna.log").string();
    {
        std::ofstream(path) << "the crash of the last run\n";
    }
    Log::SetFile(path, 1000);
    EXPECT_EQ(Text("zorbenna.log.1"), "the crash of the last run\n");
    for (int i = 0; i < 30; ++i)
        Log::Info("app", "line {} {}", i, std::string(60, 'x'));
    EXPECT_LE(Text().size(), 1000u);
    EXPECT_LE(Text("zorbenna.log.1").size(), 1000u);
    EXPECT_NE(Text().find("line 29 "), std::string::npos);

    std::filesystem::create_directories(_folder / "folder.log");
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(Log::SetFile((_folder / "folder.log").string()));
    Log::Info("app", "still playing");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("zorbenna: cannot write the log " + (_folder / "folder.log").string()), std::string::npos)
        << said;
    EXPECT_NE(said.find("still playing"), std::string::npos);
}

} // namespace
} // namespace zb
