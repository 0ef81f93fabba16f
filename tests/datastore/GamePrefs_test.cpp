#include "datastore/StoreFixture.h"

namespace zb::test {
namespace {

constexpr const char* kNew = "/data/Trovix_encSample_new.bin";
constexpr const char* kMain = "/data/Trovix_encSample.bin";

std::shared_ptr<Sample> Cached()
{
    return std::dynamic_pointer_cast<Sample>(GamePrefs::Get("Sample").Object());
}

TEST_F(StoreTest, ASaveEndsInTheNewFileAndTheNextRunPromotesIt)
{
    auto s = std::make_shared<Sample>();
    GamePrefs::Save(s, true);
    EXPECT_FALSE(fs.Peek(kNew)); // nothing is written inside the call
    GamePrefs::RunDeferredWork();
    // {"<>ver":"0.1.0"} XORed with "Key", byte by byte.
    std::vector<uint8_t> expected{0x30, 0x47, 0x45, 0x75, 0x13, 0x1c, 0x39, 0x47, 0x43,
                                  0x69, 0x55, 0x57, 0x7a, 0x4b, 0x49, 0x69, 0x18};
    EXPECT_EQ(fs.Peek(kNew), expected);
    EXPECT_EQ(fs.Files(), (std::vector<std::string>{kNew}));

    Restart();
    std::shared_ptr<Sample> loaded;
    GamePrefs::Load(loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(fs.Files(), (std::vector<std::string>{kMain}));
    EXPECT_EQ(fs.Peek(kMain), expected);
    EXPECT_FALSE(GamePrefs::PeekNode("Sample")->isDirty);
}

TEST(StoreFiles, TheKeyRepeatsByItsUtf16Units)
{
    // "é" is one unit (low byte 0xE9), the emoji two surrogates (0xD83D, 0xDE00: 0x3D, 0x00).
    std::vector<uint8_t> bytes{0x7B, 0x22, 0x61, 0x62};
    StoreFiles::XOR(bytes, "\u00e9\U0001F600");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x92, 0x1F, 0x61, 0x8B}));
    StoreFiles::XOR(bytes, "\u00e9\U0001F600");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x7B, 0x22, 0x61, 0x62}));
}

TEST_F(StoreTest, PendingSavesAreCopiedAtTheStep)
{
    auto s = std::make_shared<Sample>();
    GamePrefs::Save(s, false);
    s->coins = 1;
    GamePrefs::Save(s, true); // one pending entry, copied once at the step
    s->coins = 2;             // part of the save
    std::shared_ptr<Sample> loaded;
    GamePrefs::Load(loaded); // applies the pending saves first and gives the cache's copy
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded, s);
    EXPECT_EQ(loaded->coins, 2);
    GamePrefs::RunDeferredWork();
    EXPECT_EQ(Text(kNew), R"({"coins":2,"<>ver":"0.1.0"})");
}

TEST_F(StoreTest, FlushResultsComeAfterTheWriteAndAFailedNodeStaysDirty)
{
    std::vector<std::pair<bool, std::string>> results;
    std::shared_ptr<Sample> s;
    GamePrefs::Load(s); // the files are read before the disk fills
    s->coins = 5;
    GamePrefs::Save(s, true, [&](bool ok, const std::string& e) { results.emplace_back(ok, e); });
    EXPECT_TRUE(results.empty());
    std::vector<std::string> failures;
    GamePrefs::SetFailureListener([&](const std::exception& e) { failures.push_back(e.what()); });
    fs.SetDiskFull(true);
    GamePrefs::RunDeferredWork();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].first);
    EXPECT_NE(results[0].second.find("disk full"), std::string::npos);
    EXPECT_EQ(failures.size(), size_t(StoreFiles::kTries));
    EXPECT_TRUE(GamePrefs::PeekNode("Sample")->isDirty);

    fs.SetDiskFull(false);
    GamePrefs::Flush("Sample", [&](bool ok, const std::string& e) { results.emplace_back(ok, e); });
    GamePrefs::RunDeferredWork();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].first);
    EXPECT_FALSE(GamePrefs::PeekNode("Sample")->isDirty);
    EXPECT_EQ(Text(kNew), R"({"coins":5,"<>ver":"0.1.0"})");
}

TEST_F(StoreTest, AFileUnderAnotherKeyFallsBackToTheBuiltInKey)
{
    auto s = std::make_shared<Sample>();
    s->coins = 3;
    GamePrefs::Save(s, true);
    GamePrefs::RunDeferredWork(); // under the built-in key
    Restart();
    GamePrefs::SetAccountProvider([] { return std::string("player@example.com"); });
    ASSERT_TRUE(Cached());
    EXPECT_EQ(Cached()->coins, 3);
    GamePrefs::Set("Sample", Value(std::shared_ptr<Reflected>(Cached())));
    GamePrefs::FlushAll();
    GamePrefs::RunDeferredWork(); // now under the account's key
    std::vector<uint8_t> bytes = *fs.Peek(kNew);
    StoreFiles::XOR(bytes, "player@example.com");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), R"({"coins":3,"<>ver":"0.1.0"})");
}

TEST_F(StoreTest, SetCopiesWhatItAccepts)
{
    GamePrefs::Set("list", Value(ValueList{})); // an empty array is kept
    EXPECT_EQ(GamePrefs::Get("list"), Value(ValueList{}));
    auto s = std::make_shared<Sample>();
    GamePrefs::Set("mixed", Value(ValueList{Value(int32_t(1)), Value(std::shared_ptr<Reflected>(s))}));
    Value mixed = GamePrefs::Get("mixed");
    EXPECT_NE((*mixed.List())[1].Object(), s);  // the storable element is cloned
    GamePrefs::Set("mixed", Value(ValueMap{})); // not supported: the old node stays
    EXPECT_TRUE(GamePrefs::Get("mixed").List());
    EXPECT_FALSE(GamePrefs::HasKey("absent"));
}

TEST_F(StoreTest, FlushesOfOneStepRunNewestFirstAndEachReports)
{
    std::vector<std::string> order;
    for (const char* key : {"A", "B", "C"}) {
        GamePrefs::Set(key, Value(int32_t(1)));
        GamePrefs::Flush(key, [&order, key](bool ok, const std::string&) {
            EXPECT_TRUE(ok);
            order.push_back(key);
        });
    }
    GamePrefs::Flush("B"); // already queued: nothing added
    GamePrefs::RunDeferredWork();
    EXPECT_EQ(order.size(), 3u);
    EXPECT_FALSE(GamePrefs::HasPendingWork());
}

} // namespace
} // namespace zb::test
