/*
 * Checks a link against a short list of schemes, then passes it to the launcher, by default
 * SpawnDetached, which forks twice so that the caller waits only for a short-lived child. Open
 * makes the check before it launches anything.
 */
#include "platform/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Log.h"

namespace zb {
namespace {

constexpr size_t kMaxUrl = 8192;

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
           });
}

} // namespace

UrlOpener::UrlOpener(Launcher launcher) : _launcher(std::move(launcher)) {}

bool UrlOpener::IsAllowed(std::string_view url)
{
    if (url.empty() || url.size() > kMaxUrl)
        return false;
    // Without the cast, bytes above 0x7f would be negative where char is signed and be refused as
    // control characters.
    if (std::any_of(url.begin(), url.end(), [](char c) { return (unsigned char)c <= 0x20 || c == 0x7f; }))
        return false;
    for (std::string_view web : {"http://", "https://"})
        if (StartsWithNoCase(url, web))
            return url.size() > web.size() && url[web.size()] != '/';
    for (std::string_view other : {"mailto:", "sms:"})
        if (StartsWithNoCase(url, other))
            return url.size() > other.size();
    return false;
}

bool UrlOpener::Open(std::string_view url) const
{
    if (!IsAllowed(url)) {
        Log::Warn("platform", "refusing to open a link that is not a web, mail or text-message link");
        return false;
    }
    // An allowed link begins with its scheme, never with a dash, so xdg-open cannot take it for an
    // option.
    if (!_launcher({"xdg-open", std::string(url)})) {
        Log::Warn("platform", "could not start xdg-open");
        return false;
    }
    return true;
}

bool UrlOpener::SpawnDetached(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return false;
    // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which must stay unchanged until the fork; execvp
    // finds the end of the list by the null.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The intermediate child exits at once, so the opener is re-parented and never a zombie.
        if (::fork() != 0)
            ::_exit(0);
        ::setsid();
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    // Only the intermediate child is waited for, so a long-running opener does not hold up the
    // caller; a wait interrupted by a signal is repeated.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace zb
