// The command line: the server option (an http or https base URL, with its slash) and the first scene.
#include <gtest/gtest.h>

#include "app/Options.h"

#include <tuple>

namespace zb {
namespace {

// Runs ParseOptions as a process start would, with a program name in front of the given words. The
// words come by value because argv needs writable characters that live until the call returns.
std::optional<int> Parse(std::vector<std::string> words, Options& options)
{
    // Inserted before the pointers are taken: a later insert would move the strings and leave argv
    // dangling.
    words.insert(words.begin(), "zorbenna");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    return ParseOptions(int(argv.size()), argv.data(), options);
}

TEST(Options, TheServerIsAnHttpOrHttpsBaseUrl)
{
    struct Case {
        std::string given;
        // Empty when the words are accepted, 2 when they are refused.
        std::optional<int> status;
        std::string kept;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/zipquell", std::nullopt, "http://127.0.0.1:8080/zipquell/"},
        {"https://games.example.com/zipquell/", std::nullopt, "https://games.example.com/zipquell/"},
        {"ftp://games.example.com/", 2, ""},
        {"file:///etc/passwd", 2, ""},
        {"http://host/base?userId=1", 2, ""},
    };
    for (const Case& c : cases) {
        Options options;
        EXPECT_EQ(Parse({"--server", c.given}, options), c.status) << c.given;
        // Only accepted rows compare the server, so the empty text in the refused rows is not
        // checked.
        if (!c.status)
            EXPECT_EQ(options.server, c.kept);
    }
    Options none;
    EXPECT_EQ(Parse({}, none), std::nullopt);
    EXPECT_EQ(none.server, "");
}

TEST(Options, TheFirstSceneIsTheGameOrTheSignInPanel)
{
    // The list's type is deduced from the first element, which therefore spells out its tuple; the
    // bare braces convert to it.
    for (const auto& [given, status, kept] :
         {std::tuple<std::string, std::optional<int>, std::string>{"sign-in", std::nullopt, "sign-in"},
          {"play", std::nullopt, "play"},
          {"field", 2, "play"}}) {
        Options options;
        EXPECT_EQ(Parse({"--scene", given}, options), status) << given;
        // Checked after a refusal too: "field" returns 2 and the scene is still "play".
        EXPECT_EQ(options.scene, kept) << given;
    }
}

} // namespace
} // namespace zb
