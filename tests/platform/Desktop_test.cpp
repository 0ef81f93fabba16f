#include <cstdlib>

#include "PlatformFixture.h"
#include "platform/Clipboard.h"
#include "platform/DataFolders.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/UrlOpener.h"

namespace zb {
namespace {

using DataFoldersTest = TempFolderTest;

TEST_F(DataFoldersTest, XdgFoldersOrHomeAndOneFolderOverride)
{
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("XDG_CACHE_HOME", "relative/cache", 1); // relative values are ignored
    const DataFolders xdg = DataFolders::FromEnvironment();
    EXPECT_EQ(xdg.data, "/xdg/data/zorbenna");
    EXPECT_EQ(xdg.cache, "/home/player/.cache/zorbenna");
    EXPECT_EQ(xdg.pictures, "/xdg/data/zorbenna-pictures");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolders::FromEnvironment().data, "/home/player/.local/share/zorbenna");

    const DataFolders mine = DataFolders::Under(_folder / "a" / "b");
    mine.Ensure();
    EXPECT_TRUE(std::filesystem::is_directory(_folder / "a" / "b" / "cache"));
    EXPECT_TRUE(std::filesystem::is_directory(_folder / "a" / "b" / "pictures"));
}

TEST_F(DataFoldersTest, AnUnusableFolderIsNamedInTheError)
{
    ASSERT_FALSE(Files::WriteAtomically(_folder / "file", "x"));
    const auto blocked = _folder / "file" / "data";
    try {
        DataFolders::Under(blocked).Ensure();
        FAIL() << "no error";
    } catch (const DataFolderError& e) {
        EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
    }
}

TEST_F(DataFoldersTest, OneHolderOfAFolderAtATime)
{
    std::optional<InstanceLock> first = InstanceLock::TryAcquire(_folder);
    ASSERT_TRUE(first);
    EXPECT_FALSE(InstanceLock::TryAcquire(_folder));
    std::filesystem::create_directory(_folder / "other");
    EXPECT_TRUE(InstanceLock::TryAcquire(_folder / "other")) << "another folder has a lock of its own";
    first.reset();
    EXPECT_TRUE(InstanceLock::TryAcquire(_folder)) << "the lock goes with its holder";
    EXPECT_FALSE(InstanceLock::TryAcquire(_folder / "missing"));
}

TEST(UrlOpener, PassesOnlyAllowedLinksAsOneArgument)
{
    std::vector<std::vector<std::string>> launched;
    const UrlOpener opener([&launched](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/share?userId=1&gameId=cars", true},
        {"HTTP://example.com", true},
        {"mailto:help@example.com?subject=Hi%20there", true},
        {"sms:?body=Join%20me", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) {
        launched.clear();
        EXPECT_EQ(opener.Open(url), allowed) << url;
        if (allowed)
            EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", url}}));
        else
            EXPECT_TRUE(launched.empty()) << url;
    }
}

TEST(UrlOpener, SpawnsWithoutAShell)
{
    EXPECT_TRUE(UrlOpener::SpawnDetached({"true"}));
    EXPECT_FALSE(UrlOpener::SpawnDetached({}));
}

TEST(Clipboard, TextCopiedIsTextPasted)
{
    Clipboard::SetText("ZB-1234 \xF0\x9F\x8D\xA9");
    EXPECT_EQ(Clipboard::GetText(), "ZB-1234 \xF0\x9F\x8D\xA9");
}

} // namespace
} // namespace zb
