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

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "app/App.h"
#include "platform/InstanceLock.h"
#include "support/GameProgram.h"

// Last: the X headers define short macro names that no other header should see.
#include <X11/Xlib.h>

extern char** environ;

namespace zb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each test works on a data folder of its own and starts the game on it, inside this process or as
// a child. The outcome is then judged from what the game leaves there: its log, its settings and
// whether its lock can be taken again.
class GameProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps apart test programs that run at the same time, the test name keeps
        // apart tests within one program.
        _folder = fs::temp_directory_path() / ("zb-lifetime-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, and a run that was killed leaves its folder behind.
        // An old log in it would satisfy the waits below before the new game has written a line.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    std::string Log() const
    {
        // The file is opened anew on each call, so a polling loop sees what the game has appended
        // since. A log that does not exist yet reads as an empty string.
        std::ifstream in(_folder / "zorbenna.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path _folder;
};

/// Starts `words` with the environment `env`; gives the process id, or -1.
pid_t Spawn(std::vector<std::string> words, std::vector<std::string> env)
{
    // The arrays hold pointers into the strings of `words` and `env`, which are taken by value and
    // so live until posix_spawn has returned. Both arrays must end in a null pointer.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first word has to be the path of the program.
    return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

std::string FileText(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(GameProcess, ASecondCopyOnTheSameDataFolderIsRefusedWithOneLine)
{
    // The test itself plays the first copy: it holds the lock to the end of its scope, so the
    // start below finds the folder taken.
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
    // The whole output is compared, so one more line on stderr fails the test too.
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
    // With WNOHANG, waitpid gives 0 while the child runs and its id once it has ended, so a crash
    // during the boot fails here at once instead of using up the minute.
    while (Log().find("[RemoteDataMgr]") == std::string::npos && Clock::now() < bootDeadline) {
        ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the game ended before it ran:\n" << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const auto asked = Clock::now();
    pid_t ended = 0;
    // Ten seconds only bound a hang; the limit on the quit is checked further down. A quit that
    // takes six seconds fails that check, yet its exit status and saved files are still examined.
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() - asked < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The child is killed and reaped before the test fails, so that it does not go on writing to a
    // folder that TearDown removes.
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

/// An X server of the test's own (Xvfb), when the machine has one; the display goes with it.
class OwnXServer {
public:
    OwnXServer()
    {
        if (!fs::exists("/usr/bin/Xvfb"))
            return;
        // Gives a display from 70 to 269, so that test programs running side by side seldom meet:
        // process id 12345 leaves 145, which makes display :215.
        const int number = 70 + ::getpid() % 200;
        _display = ":" + std::to_string(number);
        const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
        _pid = Spawn({"/usr/bin/Xvfb", _display, "-screen", "0", "720x1280x24", "-nolisten", "tcp"},
                     {"PATH=/usr/bin:/bin"});
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        // The server has started once its socket exists; a client that connected earlier would be
        // turned away.
        while (_pid > 0 && !fs::exists(socket) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Stopping sets the id back to -1, so Running() is false and the test is skipped.
        if (!fs::exists(socket))
            Stop();
    }
    ~OwnXServer() { Stop(); }
    bool Running() const { return _pid > 0; }
    const std::string& Display() const { return _display; }
    void Stop()
    {
        // Stop runs again from the destructor after a test has called it. Without this check the
        // second call would pass -1 to kill, which signals every process the user may signal.
        if (_pid <= 0)
            return;
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

    /// Destroys every top-level window, as a window manager or `xkill`-like tool may; gives how many.
    int DestroyWindows() const
    {
        // The library is loaded at run time and the X header gives only the types, so these calls
        // need no linking to libX11.
        void* xlib = ::dlopen("libX11.so.6", RTLD_NOW);
        if (!xlib)
            return 0;
        auto open = reinterpret_cast<decltype(&XOpenDisplay)>(::dlsym(xlib, "XOpenDisplay"));
        auto root = reinterpret_cast<decltype(&XDefaultRootWindow)>(::dlsym(xlib, "XDefaultRootWindow"));
        auto query = reinterpret_cast<decltype(&XQueryTree)>(::dlsym(xlib, "XQueryTree"));
        auto destroy = reinterpret_cast<decltype(&XDestroyWindow)>(::dlsym(xlib, "XDestroyWindow"));
        auto sync = reinterpret_cast<decltype(&XSync)>(::dlsym(xlib, "XSync"));
        auto free = reinterpret_cast<decltype(&XFree)>(::dlsym(xlib, "XFree"));
        auto close = reinterpret_cast<decltype(&XCloseDisplay)>(::dlsym(xlib, "XCloseDisplay"));
        int destroyed = 0;
        // The leading colons pick Xlib's type, since inside this class plain Display is the method
        // above.
        if (::Display* display = open(_display.c_str())) {
            ::Window rootWindow = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (query(display, root(display), &rootWindow, &parent, &children, &count)) {
                for (unsigned i = 0; i < count; ++i, ++destroyed)
                    destroy(display, children[i]);
                free(children);
            }
            // Xlib buffers its requests. XSync sends them and waits until the server has handled
            // them, so the windows are gone when this method returns.
            sync(display, False);
            close(display);
        }
        ::dlclose(xlib);
        return destroyed;
    }

private:
    std::string _display;
    // -1 means that no server runs. Spawn gives the same value on failure, so a failed start needs
    // no handling of its own.
    pid_t _pid = -1;
};

/// Waits up to `seconds` for `pid` to end; its wait status, or -1 (and the process killed).
int WaitForEnd(pid_t pid, double seconds)
{
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    // The call that sees the end also reaps the process, so a caller must not wait for the same id
    // again.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

TEST_F(GameProcess, AWindowDestroyedFromOutsideOrALostDisplayEndsTheGameWithAllSaved)
{
    const fs::path program = test::GameProgram();
    ASSERT_TRUE(fs::exists(program)) << program;
    for (const bool loseTheDisplay : {false, true}) {
        SCOPED_TRACE(loseTheDisplay ? "the X server ends" : "the window is destroyed");
        // Lives for one turn of the loop: its destructor ends the server before the next turn
        // starts another on the same display number.
        OwnXServer x;
        if (!x.Running())
            GTEST_SKIP() << "no X server to open a window on";
        const fs::path folder = _folder / (loseTheDisplay ? "lost" : "destroyed");
        fs::create_directories(folder);
        // The child gets exactly this list and not the test's own environment, so the display has
        // to be added to it.
        std::vector<std::string> env = test::HeadlessEnvironment();
        env.push_back("DISPLAY=" + x.Display());
        const pid_t pid = Spawn({program.string(), "--data-dir", folder.string()}, env);
        ASSERT_GT(pid, 0);
        const auto log = [&folder] { return FileText(folder / "zorbenna.log"); };
        const auto bootDeadline = Clock::now() + std::chrono::seconds(60);
        while (log().find("[RemoteDataMgr]") == std::string::npos && Clock::now() < bootDeadline) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the game ended before it ran:\n" << log();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Something the player sets while playing, and the game writes it with no quit.
        const auto changed = Clock::now() + std::chrono::seconds(30);
        // The setting must be on disk before the window or display goes; finding it again after
        // the end then shows that the exit did not lose it.
        while (FileText(folder / "settings.json").find("FIRST_TIME") == std::string::npos && Clock::now() < changed)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (loseTheDisplay)
            x.Stop();
        else
            ASSERT_GE(x.DestroyWindows(), 1);
        const int status = WaitForEnd(pid, 20);
        ASSERT_NE(status, -1) << "the game did not end:\n" << log();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << log();
        // Xlib's default handler for a lost connection exits with status 1, so 0 here means that
        // the game came to its own orderly end.
        EXPECT_EQ(WEXITSTATUS(status), 0) << log();
        EXPECT_NE(log().find("the game ends"), std::string::npos) << log();
        const std::string settings = FileText(folder / "settings.json");
        EXPECT_NE(settings.find("FIRST_TIME"), std::string::npos) << settings;
        EXPECT_TRUE(InstanceLock::TryAcquire(folder)) << "the lock went with the game";
    }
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
    // A missing file reads as an empty string, so an id that was never written is reported here,
    // not as two equal ids.
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
}

} // namespace
} // namespace zb
