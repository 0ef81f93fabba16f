// The state files of the desktop stand-ins and the settings, damaged at random: whatever a file holds,
// reading it never fails, and a file is either read as it stands or set aside whole with a line
// that names it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "framework/FrameworkFixture.h"
#include "platform/KeyValueSettings.h"
#include "sandbox/social/SandboxSocialNetwork.h"
#include "sandbox/store/SandboxStore.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

/// A second passes between steps, so that the log writes each step's line however often it repeats.
int64_t g_logMillis = 0;
int64_t LogMillis()
{
    return g_logMillis;
}

std::string Text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// One to four edits of the kinds a cut write, a bad disk or a hand make.
std::string Mutate(std::string text, std::mt19937_64& random)
{
    auto pick = [&random](size_t n) { return size_t(random() % std::max<size_t>(n, 1)); };
    for (size_t edits = 1 + pick(4); edits > 0 && !text.empty(); --edits) {
        const size_t at = pick(text.size());
        switch (pick(5)) {
        case 0:
            text[at] = char(random());
            break;
        case 1:
            text.resize(at);
            break;
        case 2:
            text.insert(at, 1, "{}[]\",:0e-tn"[pick(12)]);
            break;
        case 3: // a value of another type where one stood
            text.insert(at, pick(2) ? "\"x\"," : "[1],");
            break;
        default:
            text.insert(at, text.substr(at, 1 + pick(20)));
            break;
        }
    }
    return text;
}

struct Reader {
    const char* name;
    const char* valid; ///< a file as the reader writes it
    std::function<void(const fs::path&)> read;
};

const Reader kReaders[] = {
    {"social",
     R"({"loggedIn": true, "seeded": true, "nextRequest": 4, "nextSender": 2, "lastArrival": 1700000000000,)"
     R"( "requests": [{"id": "r1", "from": "friend_1", "fromName": "Ada", "message": "hi", "created": 1}],)"
     R"( "deferredLink": {"target": "t", "link": "l", "extras": [["k", "v"]]}})",
     [](const fs::path& path) {
         sandbox::SandboxSocialNetwork::Options options;
         options.stateFile = path;
         options.friends.push_back({"friend_1", "Ada"});
         sandbox::SandboxSocialNetwork network(std::move(options));
     }},
    {"store", R"({"unconfirmed": [{"productId": "gems_1", "transactionId": "SBX.01", "receipt": "r"}]})",
     [](const fs::path& path) {
         sandbox::SandboxStore::Options options;
         options.file = path;
         sandbox::SandboxStore store(std::move(options));
     }},
    {"settings", "{\n\t\"name\": \"Zo\",\n\t\"BattleTimes\": 3,\n\t\"volume\": 0.5\n}",
     [](const fs::path& path) { KeyValueSettings settings(path); }},
};

TEST(StateFiles, ADamagedFileIsReadAsItStandsOrSetAsideWhole)
{
    // More seeds by hand: ZB_STATE_SEEDS=1000.
    const char* more = std::getenv("ZB_STATE_SEEDS");
    const uint64_t seeds = more ? std::strtoull(more, nullptr, 10) : 3;
    const fs::path folder = fs::temp_directory_path() / ("zb-state-files-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    Log::SetRepeatClock(LogMillis);
    int setAside = 0, read = 0;
    for (uint64_t seed = 1; seed <= seeds; ++seed) {
        std::mt19937_64 random(seed);
        for (int step = 0; step < 100; ++step) {
            const Reader& reader = kReaders[random() % std::size(kReaders)];
            const fs::path path = folder / (std::string(reader.name) + ".json");
            fs::remove(path.string() + ".damaged");
            const std::string text = Mutate(reader.valid, random);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            g_logMillis += 1000;
            test::LogCapture log; // a fresh file a step
            const std::string where = reader.name + std::string(", seed ") + std::to_string(seed) + ", step " +
                                      std::to_string(step) + ": " + text;
            ASSERT_NO_THROW(reader.read(path)) << where;
            if (fs::exists(path)) {
                ASSERT_EQ(Text(path), text) << where; // read as it stands (the readers write only on a change)
                ++read;
                continue;
            }
            ASSERT_EQ(Text(path.string() + ".damaged"), text) << where;
            ASSERT_TRUE(log.Contains(path.string() + " ")) << where;
            ASSERT_NO_THROW(reader.read(path)) << where << " (the next start)";
            ++setAside;
        }
    }
    Log::SetRepeatClock(nullptr);
    EXPECT_GT(setAside, 0);
    EXPECT_GT(read, 0);
    fs::remove_all(folder);
}

} // namespace
} // namespace zb
