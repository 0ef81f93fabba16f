#include "datastore/StoreFixture.h"
#include "engine/core/Random.h"

namespace zb::test {
namespace {

using Fault = MemoryFileSystem::Fault;

int64_t LoadedCoins()
{
    std::shared_ptr<Sample> s;
    GamePrefs::Load(s);
    return s ? s->coins : -1;
}

class CrashSafetyTest : public StoreTest {
protected:
    void NewRun() { Restart(); }
    /// Stores coins 1 (confirmed by a load, so in the main file) and starts a new run.
    void StoreOld()
    {
        auto s = std::make_shared<Sample>();
        s->coins = 1;
        GamePrefs::Save(s, true);
        GamePrefs::RunDeferredWork();
        NewRun();
        EXPECT_EQ(LoadedCoins(), 1);
        NewRun();
    }
};

TEST_F(CrashSafetyTest, EveryFailingOperationOfASaveLeavesTheOldOrTheNewState)
{
    for (Fault fault : {Fault::Error, Fault::PowerCut}) {
        for (int n = 1;; ++n) {
            fs = MemoryFileSystem();
            GamePrefs::StaticCleanup();
            StoreOld();

            std::shared_ptr<Sample> s;
            GamePrefs::Load(s);
            s->coins = 2;
            std::optional<bool> reported;
            GamePrefs::Save(s, true, [&](bool ok, const std::string&) { reported = ok; });
            int before = fs.Operations();
            fs.FailAt(n, fault);
            GamePrefs::RunDeferredWork();
            bool hit = fs.Operations() - before >= n;

            NewRun();
            int64_t coins = LoadedCoins();
            EXPECT_TRUE(coins == 1 || coins == 2) << "fault " << int(fault) << " at operation " << n;
            if (reported.value_or(false))
                EXPECT_EQ(coins, 2) << "success was reported; fault " << int(fault) << " at operation " << n;
            NewRun();
            EXPECT_EQ(LoadedCoins(), coins) << "a second load agrees";
            if (!hit) {
                EXPECT_TRUE(reported.value_or(false));
                EXPECT_GT(n, 4);
                break;
            }
        }
    }
}

TEST_F(CrashSafetyTest, EveryFailingOperationOfALoadKeepsTheNewestState)
{
    for (Fault fault : {Fault::Error, Fault::PowerCut}) {
        for (int n = 1;; ++n) {
            fs = MemoryFileSystem();
            GamePrefs::StaticCleanup();
            StoreOld();
            std::shared_ptr<Sample> s;
            GamePrefs::Load(s);
            s->coins = 2;
            bool reported = false;
            GamePrefs::Save(s, true, [&](bool ok, const std::string&) { reported = ok; });
            GamePrefs::RunDeferredWork();
            ASSERT_TRUE(reported);

            NewRun();
            int before = fs.Operations();
            fs.FailAt(n, fault);
            try {
                LoadedCoins(); // may fail: errors reach the caller of a load
            } catch (const FileError&) {
            }
            bool hit = fs.Operations() - before >= n;
            NewRun();
            EXPECT_EQ(LoadedCoins(), 2) << "fault " << int(fault) << " at operation " << n;
            if (!hit)
                break;
        }
    }
}

TEST_F(CrashSafetyTest, AMutatedNewFileNeverCrashesTheLoadAndTheMainFileServes)
{
    auto s = std::make_shared<Sample>();
    s->flag->SetEnabled(true);
    s->counter->ApplyDelta(5);
    s->dict->Add("a", std::make_shared<SyncPrimitiveData<std::string>>("x"));
    s->levels = {1, 2, 3};
    s->coins = 4;
    GamePrefs::Save(s, true);
    GamePrefs::RunDeferredWork();
    const std::string text = Text("/data/Trovix_encSample_new.bin");
    const std::vector<uint8_t> good = *fs.Peek("/data/Trovix_encSample_new.bin");
    auto loadWithNewFile = [&](const std::string& newText) {
        std::vector<uint8_t> bytes(newText.begin(), newText.end());
        StoreFiles::XOR(bytes, "Key");
        fs = MemoryFileSystem();
        fs.Poke("/data/Trovix_encSample.bin", good);
        fs.Poke("/data/Trovix_encSample_new.bin", bytes);
        GamePrefs::StaticCleanup();
        return std::dynamic_pointer_cast<Sample>(GamePrefs::Get("Sample").Object());
    };
    Random::Seed(20260101);
    int fromMain = 0;
    for (int round = 0; round < 300; ++round) {
        std::string m = text;
        int edits = Random::Range(1, 4);
        for (int e = 0; e < edits && !m.empty(); ++e) {
            size_t at = size_t(Random::Range(0, int(m.size())));
            switch (Random::Range(0, 4)) {
            case 0:
                m[at] = char(Random::Range(0, 256));
                break;
            case 1:
                m.resize(at);
                break;
            case 2:
                m.insert(at, 1, "{}[]\",:0e-"[Random::Range(0, 10)]);
                break;
            default:
                m.insert(at, m.substr(at, size_t(Random::Range(1, 20))));
                break;
            }
        }
        auto loaded = loadWithNewFile(m);
        ASSERT_TRUE(loaded) << "round " << round << ": neither file served";
        if (fs.Peek("/data/Trovix_encSample_new.bin")) { // not promoted: the main file served
            ++fromMain;
            EXPECT_EQ(loaded->coins, 4);
            EXPECT_EQ(loaded->levels, (std::vector<int32_t>{1, 2, 3}));
        }
    }
    EXPECT_GT(fromMain, 100); // most mutations break the text
    EXPECT_LT(fromMain, 300); // and some still read as a record
    for (const std::string& bad : {std::string(5000, '['), std::string(5000, '{'), std::string(), text.substr(0, 9)}) {
        auto loaded = loadWithNewFile(bad);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->coins, 4);
    }
}

/// A file larger than any object is never read: it is set aside, and the main file serves.
TEST_F(CrashSafetyTest, AFileLargerThanAnyObjectIsSetAsideUnread)
{
    auto s = std::make_shared<Sample>();
    s->coins = 4;
    GamePrefs::Save(s, true);
    GamePrefs::RunDeferredWork();
    const std::vector<uint8_t> good = *fs.Peek("/data/Trovix_encSample_new.bin");
    fs = MemoryFileSystem();
    fs.Poke("/data/Trovix_encSample.bin", good);
    std::vector<uint8_t> huge(size_t(StoreFiles::kMaxFileBytes) + 1, uint8_t('['));
    fs.Poke("/data/Trovix_encSample_new.bin", huge);
    huge = {};
    GamePrefs::StaticCleanup();
    auto loaded = std::dynamic_pointer_cast<Sample>(GamePrefs::Get("Sample").Object());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->coins, 4);
    EXPECT_FALSE(fs.Peek("/data/Trovix_encSample_new.bin"));
    ASSERT_TRUE(fs.Peek("/data/Trovix_encSample_new.bin.damaged"));
    EXPECT_EQ(fs.Peek("/data/Trovix_encSample_new.bin.damaged")->size(), size_t(StoreFiles::kMaxFileBytes) + 1);
}

} // namespace
} // namespace zb::test
