// The game as a process: one copy a data folder, and a termination signal that quits like closing
// the window, with everything saved.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>

#include "app/App.h"
#include "platform/InstanceLock.h"
#include "support/GameProgram.h"

namespace zb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class GameProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        _folder = fs::temp_directory_path() / ("zb-lifetime-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    std::string Log() const
    {
        std::ifstream in(_folder / "zorbenna.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path _folder;
};

std::string FileText(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(GameProcess, ASecondCopyOnTheSameDataFolderIsRefusedWithOneLine)
{
    std::optional<InstanceLock> first = InstanceLock::TryAcquire(_folder);
    ASSERT_TRUE(first);
    std::string folder = _folder.string();
    std::vector<std::string> words = {"zorbenna", "--data-dir", folder, "--frames", "1"};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp(int(argv.size()), argv.data()), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "zorbenna: another copy of the game is already running on the data folder " + folder + "\n");
    EXPECT_FALSE(fs::exists(_folder / "server.db")) << "the refused copy touched the data";
}

TEST_F(GameProcess, TerminationQuitsWithinTwoSecondsWithAllSaved)
{
    ASSERT_TRUE(fs::exists(test::GameProgram())) << test::GameProgram();
    const pid_t pid = test::SpawnGame(_folder, "100000000");
    ASSERT_GT(pid, 0);
    // Wait until the table is up and running frames.
    const auto bootDeadline = Clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (Log().find("[RemoteDataMgr]") == std::string::npos && Clock::now() < bootDeadline) {
        ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the game ended before it ran:\n" << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const auto asked = Clock::now();
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() - asked < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the game did not quit on SIGTERM";
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - asked).count();
    // About two seconds in a release build; the sanitizers and a busy disk can add a second or two,
    // while a connection kept open to the local server would hold the quit for five.
    EXPECT_LT(seconds, 4.0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(Log().find("asked to quit by a signal"), std::string::npos);
    EXPECT_TRUE(fs::exists(_folder / "settings.json")) << "the settings were not saved on the way out";
    EXPECT_TRUE(InstanceLock::TryAcquire(_folder)) << "the lock went with the game";
}

TEST_F(GameProcess, TwoNewInstallsDrawTheirOwnIds)
{
    // Device ids, runner ids and store transaction ids are drawn from the game's one source of
    // chance; two installs that drew the same numbers would be one player to the server.
    ASSERT_TRUE(fs::exists(test::GameProgram())) << test::GameProgram();
    const fs::path first = _folder / "first", second = _folder / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    ASSERT_EQ(test::RunGame(first, 3).status, 0);
    ASSERT_EQ(test::RunGame(second, 3).status, 0);
    const std::string a = FileText(first / "device_id"), b = FileText(second / "device_id");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
}

} // namespace
} // namespace zb
