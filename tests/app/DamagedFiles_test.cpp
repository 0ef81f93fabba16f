// Every file that the game keeps between runs, in every state a disk or a hand can leave it in: the
// game starts, plays on defaults, and says which file it set aside or could not use.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/GameProgram.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

enum class State { Empty, CutShort, RandomBytes, WrongTypes, Folder, Huge };

struct Row {
    State state;
    const char* name;
};

const Row kRows[] = {
    {State::Empty, "Empty"},
    {State::CutShort, "CutShort"},
    {State::RandomBytes, "RandomBytes"},
    {State::WrongTypes, "ValidJsonOfWrongTypes"},
    {State::Folder, "AFolderInItsPlace"},
    {State::Huge, "Of300MB"},
};

/// The files that a start reads or writes, beside those the first run left; paths under the data
/// folder. The object store reads its keys' new file, then the main one, at the start.
const char* const kKnownFiles[] = {
    "device_id",
    "settings.json",
    "store_purchases.json",
    "social_sandbox.json",
    "analytics.jsonl",
    "cloud_analytics.jsonl",
    "zorbenna.log",
    "Trovix_encTrovixIAPSyncNamespace_new.bin",
    "Trovix_encTrovixIAPSyncNamespace.bin",
};

/// Files that the game only appends to: their content is never read, so only a folder is news.
bool OnlyAppended(const std::string& file)
{
    return file.ends_with(".jsonl") || file == "zorbenna.log";
}

std::string Text(const fs::path& path)
{
    if (!fs::is_regular_file(path))
        return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Damage(const fs::path& path, State state)
{
    fs::remove_all(path);
    fs::create_directories(path.parent_path());
    if (state == State::Folder) {
        fs::create_directories(path / "inner");
        return;
    }
    std::ofstream out(path, std::ios::binary);
    switch (state) {
    case State::CutShort:
        out << "{\"unconfirmed\": [{\"productId\": \"gem";
        break;
    case State::RandomBytes: {
        uint32_t x = 2463534242u;
        for (int i = 0; i < 4096; ++i) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            out.put(char(x & 0xFF));
        }
        break;
    }
    case State::WrongTypes:
        out << R"({"loggedIn": "yes", "requests": [{"id": 5}], "unconfirmed": {"productId": 7}, "nextRequest": [1],)"
               R"( "volume": {"a": [true]}, "deferredLink": {"target": 3}})";
        break;
    default:
        break;
    }
    out.close();
    if (state == State::Huge)
        fs::resize_file(path, uintmax_t(300) << 20); // sparse: no disk, but 300 MB to a reader
}

class DamagedFiles : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        _folder = fs::temp_directory_path() / ("zb-damaged-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    /// The files the game keeps, as paths under the data folder: the known ones and whatever a
    /// first run left, less the server's database (whose own rule is to stop the game).
    std::vector<std::string> KeptFiles() const
    {
        std::set<std::string> files(std::begin(kKnownFiles), std::end(kKnownFiles));
        for (const auto& entry : fs::recursive_directory_iterator(_folder)) {
            const std::string file = fs::relative(entry.path(), _folder).string();
            if (entry.is_regular_file() && !file.starts_with("server.db") && !file.ends_with(".lock") &&
                file.find(".write-test") == std::string::npos)
                files.insert(file);
        }
        return {files.begin(), files.end()};
    }

    fs::path _folder;
};

TEST_P(DamagedFiles, TheGameStartsAndSaysWhichFileItSetAside)
{
    const Row row = GetParam();
    ASSERT_EQ(test::RunGame(_folder, 10).status, 0) << "the first run";
    const std::vector<std::string> files = KeptFiles();
    for (const std::string& file : files)
        Damage(_folder / file, row.state);

    const test::GameRun run = test::RunGame(_folder, 10);
    const std::string said = Text(_folder / "zorbenna.log") + run.errors;
    EXPECT_EQ(run.status, 0) << row.name << "\n" << run.errors;
    for (const std::string& file : files) {
        if (OnlyAppended(file) && row.state != State::Folder)
            continue;
        // The object store names its files by key; the rest by path.
        const std::string name = file.ends_with(".bin") ? fs::path(file).stem().string() : (_folder / file).string();
        EXPECT_NE(said.find(name), std::string::npos) << row.name << ": nothing said of " << file;
    }
    std::error_code ec;
    EXPECT_LT(fs::file_size(_folder / "settings.json", ec), 1u << 20) << row.name << ": written back whole";
}

/// The server's database holds the player's account: one that cannot be opened stops the game, is
/// kept as it is, and the message says how to start afresh.
TEST(DamagedDatabase, StopsTheGameWithWhatToDo)
{
    const fs::path folder = fs::temp_directory_path() / ("zb-damaged-db-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    Damage(folder / "server.db", State::RandomBytes);
    const std::string before = Text(folder / "server.db");
    const test::GameRun run = test::RunGame(folder, 3);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("zorbenna: the game's database " + (folder / "server.db").string() + " cannot be used ("),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("The file is kept as it is; moving it aside (or deleting it) starts afresh with a new "
                              "player\n"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(Text(folder / "server.db"), before);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(EveryState, DamagedFiles, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zb
