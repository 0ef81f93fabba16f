// Any source gives a result or an error: seeded mutations of the table's scripts, and nesting too
// deep for the stack.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptTable.h"

namespace zb::test {
namespace {

std::vector<std::string> Sources()
{
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "scripts.tsv");
    std::vector<std::string> sources;
    std::string text;
    while (std::getline(in, text))
        if (!text.empty() && text[0] != '#')
            sources.push_back(text.substr(0, text.find('\t')));
    return sources;
}

std::string Mutate(std::string s, std::mt19937& random)
{
    static const std::string pieces[] = {"(",
                                         ")",
                                         "{",
                                         "}",
                                         ";",
                                         "?",
                                         ":",
                                         "=",
                                         "+",
                                         "-",
                                         "*",
                                         "/",
                                         "%",
                                         "<<",
                                         "!",
                                         "~",
                                         "\"",
                                         "'",
                                         "\\",
                                         "@",
                                         ".",
                                         ",",
                                         "yield return ",
                                         "while (true) ",
                                         "if (",
                                         "else ",
                                         "break;",
                                         "continue;",
                                         "int q = ",
                                         "throw;",
                                         "??",
                                         "0",
                                         "9999999999",
                                         "1e",
                                         "/*",
                                         "//",
                                         "\n",
                                         "return ",
                                         "typeof(",
                                         "(int)"};
    int edits = 1 + int(random() % 4);
    for (int i = 0; i < edits; ++i) {
        size_t at = s.empty() ? 0 : random() % (s.size() + 1);
        switch (random() % 4) {
        case 0:
            s.insert(at, pieces[random() % std::size(pieces)]);
            break;
        case 1:
            if (at < s.size())
                s.erase(at, 1 + random() % 3);
            break;
        case 2:
            if (!s.empty()) {
                size_t from = random() % s.size();
                s.insert(at, s.substr(from, 1 + random() % 6));
            }
            break;
        default:
            if (at < s.size())
                s[at] = char(32 + random() % 95);
            break;
        }
    }
    return s;
}

TEST(BadInput, MutatedScriptsGiveAResultOrAnError)
{
    TickingClock clock;
    Clock::Install(&clock);
    auto sources = Sources();
    ASSERT_FALSE(sources.empty());
    std::mt19937 random(20261229);
    int errors = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string source = Mutate(sources[random() % sources.size()], random);
        ScriptOutcome outcome = RunScript(source);
        EXPECT_EQ(outcome.text.rfind("host error", 0), std::string::npos) << source << "\n" << outcome.text;
        errors += outcome.type == "error";
    }
    EXPECT_GT(errors, 0);
    Clock::Install(nullptr);
}

TEST(BadInput, NestingTooDeepIsAnError)
{
    auto repeat = [](const std::string& part, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += part;
        return s;
    };
    std::string parens = repeat("(", 5000) + "1" + repeat(")", 5000);
    std::string declarations;
    for (int i = 0; i < 3000; ++i)
        declarations += "int a" + std::to_string(i) + " = " + std::to_string(i) + "; ";
    const std::string cases[] = {
        parens,
        declarations + "return a1;",
        repeat("-", 5000) + "1",
        repeat("1 + ", 5000) + "1",
        repeat("{ ", 5000) + repeat("} ", 5000),
        repeat("1 + ", 5000) + "#",
    };
    for (const std::string& source : cases) {
        ScriptOutcome outcome = RunScript(source);
        EXPECT_EQ(outcome.type, "error") << source.substr(0, 40);
        EXPECT_EQ(outcome.text.rfind("Parse error: ", 0), 0u) << outcome.text.substr(0, 200);
    }
    EXPECT_EQ(RunScript(repeat("(", 100) + "1" + repeat(")", 100)).text, "1");
}

} // namespace
} // namespace zb::test
