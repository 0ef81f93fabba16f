// Any source gives a result or an error: seeded mutations of the table's scripts, nesting too deep
// for the stack, long chains, slow loops, growing texts and long names.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptTable.h"

namespace zb::test {
namespace {

std::string Repeat(const std::string& part, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += part;
    return s;
}

// Reads the script column of the table that lies beside this source file: the text up to the first
// tab, or the whole line if it has none. Empty lines and lines starting with # are skipped. If the
// file cannot be opened the list is empty, which the mutation test checks before it starts.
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

// Applies one to four random edits: insert a piece of syntax, erase up to three characters, copy
// up to six from elsewhere in the text, or overwrite one with a printable ASCII character. The
// generator is passed by reference, so each call continues the same sequence.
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
        // The position may equal the size, which means the end of the text. Inserting there is
        // fine, but erasing and overwriting need a real character, hence their checks below.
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
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
    // mutation comes back on the next run as long as the table is unchanged.
    std::mt19937 random(20261229);
    int errors = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string source = Mutate(sources[random() % sources.size()], random);
        ScriptOutcome outcome = RunScript(source);
        // Searching backwards from position 0 tests only the start of the text. A script may fail
        // with its own error, but not with one that begins as a host error.
        EXPECT_EQ(outcome.text.rfind("host error", 0), std::string::npos) << source << "\n" << outcome.text;
        errors += outcome.type == "error";
    }
    // Guards the test itself: if no mutation led to an error, the edits would not be reaching the
    // error paths.
    EXPECT_GT(errors, 0);
    // The installed clock is a local of this test, so it is taken out before it is destroyed.
    Clock::Install(nullptr);
}

TEST(BadInput, NestingTooDeepIsAnError)
{
    auto repeat = Repeat;
    std::string parens = repeat("(", 5000) + "1" + repeat(")", 5000);
    std::string declarations;
    for (int i = 0; i < 3000; ++i)
        declarations += "int a" + std::to_string(i) + " = " + std::to_string(i) + "; ";
    // Each case nests in its own way: parentheses, a long run of declarations, prefix operators, a
    // chain of sums, blocks, and a chain that ends in a bad character.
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
    // The counterpart: a hundred levels of parentheses still evaluate, so the limit does not hit
    // moderate nesting.
    EXPECT_EQ(RunScript(repeat("(", 100) + "1" + repeat(")", 100)).text, "1");
}

TEST(BadInput, LongChainsLeaveNoGarbageAndDeepOnesAreRefusedWhileParsing)
{
    // c is false, so evaluation has to pass through all 600 branches to reach the final -1.
    std::string conditional = "bool c = false; return ";
    for (int i = 0; i < 600; ++i)
        conditional += "c ? " + std::to_string(i) + " : ";
    conditional += "-1;";
    const std::string assignment = "int a = 0; a = " + Repeat("a = ", 600) + "1; return a;";
    for (const std::string& source : {conditional, assignment}) {
        auto tree = interpreter::CSharpCompiler::CompileToNode(source);
        // The bound is 20 nodes a link, 12000 in all, so it grows in step with the chain. Nodes
        // left behind by repeated attempts at the same text would exceed it.
        EXPECT_LT(tree.owner->Count(), 20u * 600) << source.substr(0, 40);
    }
    EXPECT_EQ(RunScript(conditional).text, "-1");
    EXPECT_EQ(RunScript(assignment).text, "1");
    // The text ends in an unterminated comment, but its depth is refused before the parser gets
    // there: chains that wait for their end and chains that grow as they are read.
    const std::string deep[] = {
        Repeat("!", 12000) + "true",
        Repeat("- ", 12000) + "1",
        "int a = 0; " + Repeat("a = ", 12000) + "1",
        "int a = 0; " + Repeat("a += ", 12000) + "1",
        Repeat("true ? 1 : ", 12000) + "1",
        "1" + Repeat(" + 1", 3000),
        "int a = 1; a = a" + Repeat(" * a", 3000),
    };
    for (const std::string& source : deep) {
        ScriptOutcome outcome = RunScript(source + " /*");
        EXPECT_NE(outcome.text.find("nests too deeply"), std::string::npos)
            << source.substr(0, 20) << ": " << outcome.text.substr(0, 80);
    }
}

/// A clock that moves a microsecond a read at first and then 20 ms a read: the passes of a loop
/// turn slow after it learned that they were fast.
class SlowingClock final : public Clock {
public:
    // The first 19999 reads add up to only about 0.02 s, and after that some fifty reads are
    // enough to pass one second. A loop that checks the clock rarely because its passes were fast
    // would overshoot the limit.
    double SteadySeconds() const override { return _seconds += ++_reads < 20000 ? 1e-6 : 0.02; }
    int64_t UnixMillis() const override { return 0; }
    // Reads the time without moving it, unlike SteadySeconds, so the test can look at the clock
    // after the run.
    double Now() const { return _seconds; }

private:
    mutable double _seconds = 0;
    mutable int _reads = 0;
};

TEST(BadInput, TheLoopLimitHoldsWhenPassesTurnSlowAndTextsCannotGrowWithoutBound)
{
    // A plain loop, one with a very short inner loop and one with a very long inner loop, so the
    // limit has to hold whichever loop does the counting.
    const char* loops[] = {
        "int n = 0; while (true) { n++; }",
        "int n = 0; while (true) { int j = 0; while (j < 1) { j++; } n++; }",
        "int n = 0; while (true) { int j = 0; while (j < 1000000) { j++; } n++; }",
    };
    for (const char* source : loops) {
        // A new clock for each script, so that every run starts again with the fast reads.
        SlowingClock clock;
        Clock::Install(&clock);
        ScriptOutcome outcome = RunScript(source);
        EXPECT_NE(outcome.text.find("exceeded timeout of 1 second"), std::string::npos) << outcome.text;
        // The slow read that crosses one second leaves the clock near 1.02, so at most four more
        // slow reads fit below 1.1.
        EXPECT_LT(clock.Now(), 1.1) << source;
    }
    TickingClock clock;
    Clock::Install(&clock);
    // Forty doublings of two characters would make 2^41 characters, so the growth has to be
    // refused long before the loop ends.
    ScriptOutcome doubled = RunScript("string s = \"ab\"; int i = 0; while (i < 40) { s = s + s; i++; } return 1;");
    EXPECT_EQ(doubled.type, "error");
    EXPECT_NE(doubled.text.find("Insufficient memory"), std::string::npos) << doubled.text;
    Clock::Install(nullptr);
}

TEST(BadInput, ALongDottedNameLooksUpABoundedAmountOfNames)
{
    // The name has 15001 parts and 30001 characters. Looking up each of its prefixes would add up
    // to about 225 million characters, whereas the sum below may not exceed 4096.
    const std::string name = "a" + Repeat(".a", 15000);
    size_t looked = 0;
    for (const std::string& n : interpreter::CSharpParser::TypeLookupNames(name))
        looked += n.size();
    EXPECT_LE(looked, 4096u);
    EXPECT_EQ(RunScript(name).type, "error");
    // An ordinary dotted name must still be found, so the bound does not break normal lookups.
    EXPECT_EQ(RunScript("System.Int32").text, "System.Int32");
}

} // namespace
} // namespace zb::test
