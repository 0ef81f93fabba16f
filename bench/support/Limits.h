#pragma once
// The figures that a benchmark promises, checked after it ran: each prints on a line of its own with
// its limit, and the exit status says whether all of them held.
#include <cstdio>
#include <string>
#include <vector>

class Limits {
public:
    /// `value` must not exceed `limit`; a negative value means that it could not be measured.
    void AtMost(std::string figure, double value, double limit) { _rows.push_back({std::move(figure), value, limit}); }

    /// Prints the table and gives 0 when every figure held, 1 otherwise.
    int Report() const
    {
        bool held = true;
        std::printf("\n%-52s %12s %12s\n", "figure", "measured", "limit");
        for (const Row& row : _rows) {
            const bool ok = row.value >= 0 && row.value <= row.limit;
            held = held && ok;
            std::printf("%-52s %12.3f %12.3f  %s\n", row.figure.c_str(), row.value, row.limit, ok ? "ok" : "MISSED");
        }
        std::fflush(stdout);
        return held ? 0 : 1;
    }

private:
    struct Row {
        std::string figure;
        double value, limit;
    };
    std::vector<Row> _rows;
};
