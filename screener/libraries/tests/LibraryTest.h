#pragma once

// A fixture whose scripter of the screening language loads the four script
// libraries as the program registers them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/format/ZrFormat.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/engine/ZQLScripter.h"
#include "screener/libraries/ScreenerLibraries.h"

namespace screener::libraries::testing {

using namespace screener::engine;

class LibraryTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { registerStartupScreenerLibraries(); }

protected:
    TQEZQLScripter s;

    Variant run(std::string_view ASource, std::string_view ARoutine = "") {
        s.SetSourceText(ASource);
        s.Compile();
        return s.ExecuteSubroutine(ARoutine);
    }
    double num(std::string_view ASource) { return ValueToFloat(run(ASource)); }
    std::string text(std::string_view ASource) { return run(ASource).toUtf8(); }
    // The message of the exception the script raises ("" when none).
    std::string messageOf(std::string_view ASource) {
        try {
            run(ASource);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    bool raises(std::string_view ASource, std::string_view AText) {
        return messageOf(ASource).find(AText) != std::string::npos;
    }
    std::vector<double> floats(std::string_view ASource) {
        std::vector<double> out;
        const Variant result = run(ASource);
        for (const Variant& v : result.items())
            out.push_back(ValueToFloat(v));
        return out;
    }
    // The day count of a date.
    static double day(int y, int m, int d) { return core::format::EncodeDate(y, m, d); }
};

}  // namespace screener::libraries::testing
