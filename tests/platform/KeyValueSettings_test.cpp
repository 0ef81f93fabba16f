/*
 * Checks KeyValueSettings against real JSON files in a temporary folder: typed round trips,
 * coalesced writes, random changes compared with an in-memory model, damaged files and saves that
 * fail. The results are read back by opening the same path with another KeyValueSettings, so the
 * checks see what reached the disk and not what the first object still holds. The caller passes
 * the time to SaveIfChanged in seconds, so the gap between writes is tested without waiting.
 */
#include "platform/KeyValueSettings.h"

#include <map>
#include <memory>
#include <random>

#include "PlatformFixture.h"
#include "platform/Files.h"

namespace zb {
namespace {

using KeyValueSettingsTest = TempFolderTest;

TEST_F(KeyValueSettingsTest, ValuesSurviveAReloadWithTheirTypes)
{
    const auto path = _folder / "settings.json";
    {
        // This scope ends the writing object before the file is opened again, so the checks below
        // can only be met from disk.
        KeyValueSettings settings(path);
        // The quotes must be escaped in the JSON, and the unclosed brackets must stay plain text
        // and not be taken for structure.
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
    // 0.3f has no exact decimal or binary form, so exact equality demands that enough digits are
    // written to read the same float back.
    EXPECT_EQ(loaded.GetFloat("volume"), 0.3f);
    EXPECT_FALSE(loaded.HasKey("gone"));
    // Another type or no key gives the fallback.
    EXPECT_EQ(loaded.GetInt("volume", -1), -1);
    EXPECT_EQ(loaded.GetString("BattleTimes", "none"), "none");
    EXPECT_EQ(loaded.GetFloat("missing", 2.5f), 2.5f);
    // A successful save leaves no temporary file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(_folder / "settings.json.tmp"));
    loaded.DeleteAll();
    EXPECT_FALSE(loaded.HasKey("name"));
}

TEST_F(KeyValueSettingsTest, ChangesReachTheFileCoalescedByTheGap)
{
    const auto path = _folder / "settings.json";
    KeyValueSettings settings(path);
    // Opens the file anew on each call, so it never sees unsaved changes; -1 means the key is not
    // on disk.
    const auto onDisk = [&path] { return KeyValueSettings(path).GetInt("n", -1); };
    EXPECT_FALSE(settings.SaveIfChanged(0)) << "nothing changed";
    settings.SetInt("n", 1);
    EXPECT_TRUE(settings.SaveIfChanged(10)) << "the first change is written at once";
    EXPECT_EQ(onDisk(), 1);
    settings.SetInt("n", 2);
    settings.SetInt("n", 3);
    // 10.5 - 10 is half a second, so the write is held back; at 11 the gap is exactly one second,
    // which is already enough.
    EXPECT_FALSE(settings.SaveIfChanged(10.5)) << "within a second of the last write";
    EXPECT_EQ(onDisk(), 1);
    EXPECT_TRUE(settings.SaveIfChanged(11)) << "both changes in one write";
    EXPECT_EQ(onDisk(), 3);
    settings.SetInt("n", 3);
    EXPECT_FALSE(settings.HasUnsavedChanges()) << "the same value changes nothing";
    settings.DeleteKey("absent");
    EXPECT_FALSE(settings.HasUnsavedChanges());
    // Removing a key that exists is a change like any other: the file is rewritten without it and
    // the reader falls back to -1.
    settings.DeleteKey("n");
    EXPECT_TRUE(settings.SaveIfChanged(20));
    EXPECT_EQ(onDisk(), -1);
}

/// Random changes, writes tried at random times and restarts: the file always holds what the settings
/// held at their last write, and a write tried a gap after the last one leaves nothing unwritten.
/// ZB_SETTINGS_SEEDS=N tries seeds 1..N instead of the fixed few.
TEST_F(KeyValueSettingsTest, NothingSetIsLostOnceAGapHasPassed)
{
    const char* many = std::getenv("ZB_SETTINGS_SEEDS");
    // atoi gives 0 for text that is not a number; the max still runs one seed then, so the test
    // cannot pass by doing nothing.
    const int seeds = many ? std::max(1, std::atoi(many)) : 4;
    const auto path = _folder / "settings.json";
    for (int seed = 1; seed <= seeds; ++seed) {
        std::filesystem::remove(path);
        std::mt19937 rng{uint32_t(seed)};
        auto chance = [&rng](int percent) { return int(rng() % 100) < percent; };
        auto settings = std::make_unique<KeyValueSettings>(path);
        // `memory` models what the settings hold now, `written` what they held at the last write;
        // only the second is compared with the disk.
        std::map<std::string, int> memory, written;
        double now = 0, lastWrite = -1e9;
        for (int step = 0; step < 300; ++step) {
            const std::string key = "k" + std::to_string(rng() % 5);
            // The chances are chained: 45% set a key, about 8% (15% of the remaining 55%) delete
            // one, about 5% restart, and the remaining 42% or so change nothing.
            if (chance(45)) {
                // With only four values, a key is often set to what it already holds, which must
                // not count as a change.
                const int value = int(rng() % 4);
                settings->SetInt(key, value);
                memory[key] = value;
            } else if (chance(15)) {
                settings->DeleteKey(key);
                memory.erase(key);
            } else if (chance(10)) { // a restart after a clean quit reads what was written
                settings->Save();
                written = memory;
                settings = std::make_unique<KeyValueSettings>(path);
                // A new object knows of no earlier write, so its first change may go out at once
                // and the model has to allow that.
                lastWrite = -1e9;
            }
            // A step takes 0 to 0.799 seconds, so attempts fall both inside and after the
            // one-second gap.
            now += double(rng() % 800) / 1000.0;
            const bool due = now - lastWrite >= 1.0;
            if (settings->SaveIfChanged(now)) {
                ASSERT_TRUE(due) << "seed " << seed << " step " << step << ": a write within the gap";
                lastWrite = now;
                written = memory;
            } else if (due) {
                ASSERT_FALSE(settings->HasUnsavedChanges()) << "seed " << seed << " step " << step;
            }
            KeyValueSettings disk(path);
            for (int k = 0; k < 5; ++k) {
                const std::string name = "k" + std::to_string(k);
                const auto found = written.find(name);
                // Stored values are 0 to 3, so -1 can only mean a missing key; a deleted key that
                // came back would show here.
                ASSERT_EQ(disk.GetInt(name, -1), found == written.end() ? -1 : found->second)
                    << "seed " << seed << " step " << step << " key " << name;
            }
        }
    }
}

TEST_F(KeyValueSettingsTest, ADamagedFileIsSetAsideAndDefaultsApply)
{
    const auto path = _folder / "settings.json";
    // An object cut off before its end, valid JSON that is not an object, and a hundred nested
    // arrays that are never closed.
    for (const std::string& damaged : {std::string("{\"a\": 1"), std::string("[1, 2]"), std::string(100, '[')}) {
        ASSERT_FALSE(Files::WriteAtomically(path, damaged));
        KeyValueSettings settings(path);
        EXPECT_FALSE(settings.HasKey("a")) << damaged;
        EXPECT_FALSE(std::filesystem::exists(path));
        // The copy left by the previous round is still there, so setting a file aside must replace
        // an older damaged one.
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
    // The object holds 1 in memory, but the file must still hold the 0 from before the failed
    // save.
    EXPECT_EQ(KeyValueSettings(path).GetInt("a", -1), 0);
}

} // namespace
} // namespace zb
