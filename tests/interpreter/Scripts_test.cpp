// The language's main test: tests/interpreter/scripts.tsv, one script a line: the source, a tab,
// the result's type keyword (or null, or error), a tab, the value as C# prints it (for an error,
// a part of its message). Lines starting with "#" and blank lines are skipped.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptTable.h"

namespace zb::test {
namespace {

struct Row {
    int line;
    std::string source, type, value;
};

std::vector<Row> ReadTable()
{
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "scripts.tsv");
    std::vector<Row> rows;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#')
            continue;
        size_t a = text.find('\t');
        size_t b = a == std::string::npos ? a : text.find('\t', a + 1);
        if (b == std::string::npos) {
            rows.push_back({line, text, "(malformed row)", ""});
            continue;
        }
        rows.push_back({line, text.substr(0, a), text.substr(a + 1, b - a - 1), text.substr(b + 1)});
    }
    return rows;
}

TEST(Scripts, TableOfScriptsGivesTheirResults)
{
    TickingClock clock;
    Clock::Install(&clock);
    auto rows = ReadTable();
    ASSERT_GT(rows.size(), 100u);
    for (const Row& row : rows) {
        ScriptOutcome got = RunScript(row.source);
        if (row.type == "error") {
            EXPECT_EQ(got.type, "error") << "line " << row.line << ": " << row.source << "\n  gave " << got.type << " "
                                         << got.text;
            EXPECT_NE(got.text.find(row.value), std::string::npos)
                << "line " << row.line << ": " << row.source << "\n  message: " << got.text;
        } else {
            EXPECT_EQ(got.type + " " + got.text, row.type + " " + row.value)
                << "line " << row.line << ": " << row.source;
        }
    }
    Clock::Install(nullptr);
}

} // namespace
} // namespace zb::test
