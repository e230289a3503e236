#pragma once

// The rows of a made-up data-broker report for the grid benchmarks: column c
// is named "c<c>" and typed by TypeOf; texts come from Text(row, column),
// dates step from FirstDay through Days days, integers are row * 7 modulo
// 1000, and doubles are drawn evenly from [Low, High) with a fixed seed, so
// every run fills the same grid.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "testkit/PelmoWire.h"

namespace bench {

// "c7" (appended, never "literal" + temporary, which GCC 12 warns about
// wrongly).
inline std::string syntheticColumnName(int c) {
    std::string name = "c";
    name += std::to_string(c);
    return name;
}

struct TSyntheticReport {
    int Rows = 0, Columns = 0;
    std::function<testkit::pelmo::Type(int)> TypeOf;
    std::function<std::string(int, int)> Text;
    std::uint16_t FirstDay = 45000;
    int Days = 900;
    double Low = 0, High = 1;

    std::vector<testkit::pelmo::Column> columns() const {
        std::vector<testkit::pelmo::Column> out;
        for (int c = 0; c < Columns; ++c)
            out.push_back({syntheticColumnName(c), TypeOf(c)});
        return out;
    }

    std::vector<std::vector<std::string>> rows() const {
        namespace pelmo = testkit::pelmo;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> value(Low, High);
        std::vector<std::vector<std::string>> out;
        for (int r = 0; r < Rows; ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < Columns; ++c)
                switch (TypeOf(c)) {
                    case pelmo::String:
                        row.push_back(Text(r, c));
                        break;
                    case pelmo::Char8Date:
                        row.push_back(pelmo::raw<std::uint16_t>(static_cast<std::uint16_t>(FirstDay + r % Days)));
                        break;
                    case pelmo::Integer:
                        row.push_back(pelmo::raw<std::int32_t>(r * 7 % 1000));
                        break;
                    default:
                        row.push_back(pelmo::raw(value(random)));
                }
            out.push_back(std::move(row));
        }
        return out;
    }
};

}  // namespace bench
