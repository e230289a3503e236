#pragma once

// What the bond walks check every page against: a bond's one record as the
// stand-in's bond world makes it (the walks' seed), and the figures a grid
// paints in a row beside a cell.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/Screen.h"
#include "testkit/NumberTexts.h"
#include "testkit/standin/BondWorld.h"
#include "testkit/standin/Universe.h"

namespace apptest::tour {

// The record of a bond of the walks' market (empty for none).
inline testkit::standin::WorldBond TourBondRecord(const std::string& ACode) {
    for (const testkit::standin::Security& s : testkit::standin::makeUniverse(1))
        if (s.code == ACode)
            if (const auto w = testkit::standin::BondWorld::RecordOf(s, 1))
                return *w;
    return {};
}

// The numbers painted right of each text cell that holds exactly AText on
// the same widget, left to right, a row each (texts that are no number are left out: names,
// kinds; rows without numbers too).
inline std::vector<std::vector<double>> TourRowNumbers(const Screen& AScreen, const std::string& AText) {
    // The widget a text is painted on.
    const auto owner = [&](const ScreenEntry& AEntry) {
        int at = AEntry.parent;
        while (at >= 0 && AScreen.entries()[static_cast<std::size_t>(at)].kind != "widget")
            at = AScreen.entries()[static_cast<std::size_t>(at)].parent;
        return at;
    };
    std::vector<std::vector<double>> rows;
    for (const ScreenEntry& cell : AScreen.entries()) {
        if (cell.kind != "text" || cell.text != AText)
            continue;
        std::vector<const ScreenEntry*> row;
        for (const ScreenEntry& e : AScreen.entries())
            if (e.kind == "text" && e.rect.left >= cell.rect.right - 1 &&
                std::abs(e.rect.centreY() - cell.rect.centreY()) <= 3 && owner(e) == owner(cell))
                row.push_back(&e);
        std::sort(row.begin(), row.end(),
                  [](const ScreenEntry* a, const ScreenEntry* b) { return a->rect.left < b->rect.left; });
        std::vector<double> numbers;
        for (const ScreenEntry* e : row) {
            std::string t = e->text;
            t.erase(std::remove(t.begin(), t.end(), ','), t.end());
            char* end = nullptr;
            const double v = testkit::strtodC(t.c_str(), &end);
            if (!t.empty() && end == t.c_str() + t.size() && std::isfinite(v))
                numbers.push_back(v);
        }
        if (!numbers.empty())
            rows.push_back(std::move(numbers));
    }
    return rows;
}

// Whether a row beside AText shows the figures from its first number on,
// each to its places ({figure, places}).
inline bool TourRowShows(const Screen& AScreen, const std::string& AText,
                         const std::vector<std::pair<double, int>>& AFigures) {
    for (const std::vector<double>& row : TourRowNumbers(AScreen, AText)) {
        bool all = row.size() >= AFigures.size();
        for (std::size_t i = 0; all && i < AFigures.size(); ++i)
            all = std::fabs(row[i] - AFigures[i].first) <= 0.5 * std::pow(10.0, -AFigures[i].second) + 1e-9;
        if (all)
            return true;
    }
    return false;
}

// The rows' numbers beside AText, for a failure's message.
inline std::string TourRowsText(const Screen& AScreen, const std::string& AText) {
    std::string out;
    for (const std::vector<double>& row : TourRowNumbers(AScreen, AText)) {
        out += "[";
        for (const double v : row)
            out += std::to_string(v) + " ";
        out += "]";
    }
    return out;
}

}  // namespace apptest::tour
