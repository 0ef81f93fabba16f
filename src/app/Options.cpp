/*
 * Turns the command line into an Options and derives a default interface language from the locale
 * variables. ParseOptions binds each field to a CLI11 option, so parsing writes straight into the
 * caller's struct and fields not given keep their defaults. RunApp ends with the status if there
 * is one; RunGame asks SystemLanguage only when no language was given.
 */
#include "app/Options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <CLI/CLI.hpp>

namespace zb {

std::optional<int> ParseOptions(int argc, char** argv, Options& options)
{
    CLI::App app{"Zorbenna: buy runners, merge them, let them earn coins on the track and race other players.",
                 "zorbenna"};
    app.set_version_flag("--version", std::string("zorbenna ") + ZB_VERSION);
    app.add_option("--data-dir", options.dataDir, "Folder for everything the game writes")->type_name("DIR");
    app.add_option("--language", options.language, "Interface language")
        ->check(CLI::IsMember({"en", "es", "ar", "zh-Hans", "zh-Hant"}))
        ->type_name("en|es|ar|zh-Hans|zh-Hant");
    app.add_flag("--overlay", options.overlay, "Show the performance overlay");
    // Zero and negative counts are rejected; without the option the field stays empty, which means
    // no frame limit.
    app.add_option("--frames", options.frames, "Quit with status 0 after N frames")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    // A transform may rewrite the value: a URL ending in "/api" is stored as "/api/". A non-empty
    // return is the error text, an empty one accepts. The scheme test is case-sensitive.
    app.add_option("--server", options.server, "Base URL of the game server (default: one inside the game)")
        ->transform(CLI::Validator(
            [](std::string& url) -> std::string {
                if (!url.starts_with("http://") && !url.starts_with("https://"))
                    return "the server's URL must begin with http:// or https://";
                if (url.find_first_of(" \t\r\n?#") != std::string::npos)
                    return "the server's URL must be a base URL without blanks, query or fragment";
                if (!url.ends_with('/'))
                    url += '/';
                return {};
            },
            "URL"))
        ->type_name("URL");
    app.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG")->type_name("FILE");
    app.add_option("--scene", options.scene, "The first scene: the game, or the user pool's sign-in test panel")
        ->check(CLI::IsMember({"play", "sign-in"}))
        ->type_name("play|sign-in");
    app.add_flag("--lan", options.lan, "Let the local network link use this machine's network, not only loopback");
    try {
        // Help and version requests arrive as exceptions derived from ParseError, so their
        // handlers must stand before the general one or they would end with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::printf("zorbenna %s\n", ZB_VERSION);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "zorbenna: %s (see --help)\n", e.what());
        return 2;
    }
    return std::nullopt;
}

// The first variable that is set and not empty decides alone: LC_ALL=C with LANG=es_ES gives "en",
// not "es".
std::string SystemLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        const std::string_view v(value);
        if (v.starts_with("es"))
            return "es";
        if (v.starts_with("ar"))
            return "ar";
        // Must come before the plain "zh" test, which would also match: "zh_TW.UTF-8" gives
        // "zh-Hant", "zh_CN.UTF-8" falls through to "zh-Hans".
        if (v.starts_with("zh_TW") || v.starts_with("zh_HK") || v.starts_with("zh_MO") ||
            v.find("Hant") != std::string_view::npos)
            return "zh-Hant";
        if (v.starts_with("zh"))
            return "zh-Hans";
        return "en";
    }
    return "en";
}

} // namespace zb
