/*
 * Starts the game as a child process and collects how it ended. SpawnGame builds the argument and
 * environment arrays and returns with the process id while the game runs; RunGame adds the wait,
 * the exit status and the text of standard error, which travels through a temporary file beside
 * the data folder.
 */
#include "support/GameProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

extern char** environ;

namespace zb::test {
namespace {

// The pointers reach into the strings of `words`, so that vector must outlive the result and stay
// unchanged.
std::vector<char*> Pointers(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    // posix_spawn finds the end of argv and envp by a null pointer.
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::vector<std::string> HeadlessEnvironment()
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        // rfind at position 0 is a prefix test: "DISPLAY=:0" is dropped, while "MY_DISPLAY=:0"
        // stays.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("SDL_VIDEODRIVER=", 0) != 0)
            env.emplace_back(entry);
    }
    return env;
}

std::filesystem::path GameProgram()
{
    // Two parents up: a test at /b/tests/t finds /b/zorbenna.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "zorbenna";
}

pid_t SpawnGame(const std::filesystem::path& folder, const std::string& frames, const std::filesystem::path& errors)
{
    const std::filesystem::path program = GameProgram();
    std::vector<std::string> words = {program.string(), "--data-dir", folder.string(), "--frames", frames};
    std::vector<std::string> env = HeadlessEnvironment();
    std::vector<char*> argv = Pointers(words), envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

GameRun RunGame(const std::filesystem::path& folder, int frames)
{
    const std::filesystem::path errors = folder.string() + ".stderr";
    GameRun run;
    const pid_t pid = SpawnGame(folder, std::to_string(frames), errors);
    int status = 0;
    // A child ended by a signal fails WIFEXITED, so the status keeps its -1.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    std::ifstream in(errors);
    run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(errors);
    return run;
}

} // namespace zb::test
