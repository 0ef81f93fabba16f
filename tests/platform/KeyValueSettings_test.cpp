#include "platform/KeyValueSettings.h"

#include "PlatformFixture.h"
#include "platform/Files.h"

namespace zb {
namespace {

using KeyValueSettingsTest = TempFolderTest;

TEST_F(KeyValueSettingsTest, ValuesSurviveAReloadWithTheirTypes)
{
    const auto path = _folder / "settings.json";
    {
        KeyValueSettings settings(path);
        settings.SetString("name", "Zo \"quoted\" {[");
        settings.SetInt("BattleTimes", 3);
        settings.SetFloat("volume", 0.3f);
        settings.SetInt("gone", 1);
        settings.SetInt("BattleTimes", 4);
        settings.DeleteKey("gone");
        ASSERT_TRUE(settings.Save());
    }
    KeyValueSettings loaded(path);
    EXPECT_EQ(loaded.GetString("name"), "Zo \"quoted\" {[");
    EXPECT_EQ(loaded.GetInt("BattleTimes"), 4);
    EXPECT_EQ(loaded.GetFloat("volume"), 0.3f);
    EXPECT_FALSE(loaded.HasKey("gone"));
    // Another type or no key gives the fallback.
    EXPECT_EQ(loaded.GetInt("volume", -1), -1);
    EXPECT_EQ(loaded.GetString("BattleTimes", "none"), "none");
    EXPECT_EQ(loaded.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_FALSE(std::filesystem::exists(_folder / "settings.json.tmp"));
    loaded.DeleteAll();
    EXPECT_FALSE(loaded.HasKey("name"));
}

TEST_F(KeyValueSettingsTest, ChangesReachTheFileCoalescedByTheGap)
{
    const auto path = _folder / "settings.json";
    KeyValueSettings settings(path);
    const auto onDisk = [&path] { return KeyValueSettings(path).GetInt("n", -1); };
    EXPECT_FALSE(settings.SaveIfChanged(0)) << "nothing changed";
    settings.SetInt("n", 1);
    EXPECT_TRUE(settings.SaveIfChanged(10)) << "the first change is written at once";
    EXPECT_EQ(onDisk(), 1);
    settings.SetInt("n", 2);
    settings.SetInt("n", 3);
    EXPECT_FALSE(settings.SaveIfChanged(10.5)) << "within a second of the last write";
    EXPECT_EQ(onDisk(), 1);
    EXPECT_TRUE(settings.SaveIfChanged(11)) << "both changes in one write";
    EXPECT_EQ(onDisk(), 3);
    settings.SetInt("n", 3);
    EXPECT_FALSE(settings.HasUnsavedChanges()) << "the same value changes nothing";
    settings.DeleteKey("absent");
    EXPECT_FALSE(settings.HasUnsavedChanges());
    settings.DeleteKey("n");
    EXPECT_TRUE(settings.SaveIfChanged(20));
    EXPECT_EQ(onDisk(), -1);
}

TEST_F(KeyValueSettingsTest, ADamagedFileIsSetAsideAndDefaultsApply)
{
    const auto path = _folder / "settings.json";
    for (const std::string& damaged : {std::string("{\"a\": 1"), std::string("[1, 2]"), std::string(100, '[')}) {
        ASSERT_FALSE(Files::WriteAtomically(path, damaged));
        KeyValueSettings settings(path);
        EXPECT_FALSE(settings.HasKey("a")) << damaged;
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(Files::Read(_folder / "settings.json.damaged"), damaged);
        settings.SetInt("a", 2);
        ASSERT_TRUE(settings.Save());
        EXPECT_EQ(KeyValueSettings(path).GetInt("a"), 2);
    }
}

TEST_F(KeyValueSettingsTest, ASaveThatCannotWriteKeepsTheOldFile)
{
    const auto path = _folder / "settings.json";
    ASSERT_FALSE(Files::WriteAtomically(path, "{\"a\": 0}"));
    std::filesystem::create_directory(_folder / "settings.json.tmp"); // the temporary cannot be created
    KeyValueSettings settings(path);
    settings.SetInt("a", 1);
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(KeyValueSettings(path).GetInt("a", -1), 0);
}

} // namespace
} // namespace zb
