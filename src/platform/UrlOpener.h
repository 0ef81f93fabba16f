#pragma once
/// UrlOpener: hands a link to the desktop's opener (xdg-open) as one argument of a new process,
/// never through a shell. Only web (http, https), mail (mailto) and text-message (sms) links are
/// passed on; anything else, or a link with spaces or control characters, is refused and logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

class UrlOpener {
public:
    /// Starts a program with these arguments (the first names it); true when it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    explicit UrlOpener(Launcher launcher = SpawnDetached);

    /// True when the link was allowed and the opener started.
    bool Open(std::string_view url) const;
    static bool IsAllowed(std::string_view url);
    /// Starts the program detached (its own session, no terminal, reaped at once) without a shell.
    static bool SpawnDetached(const std::vector<std::string>& argv);

private:
    Launcher _launcher;
};

} // namespace zb
