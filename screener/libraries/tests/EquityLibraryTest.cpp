/*
 * Checks the equity routines against a temporary user folder and the data manager that the scripts
 * share. A test writes an element file, selects the current security, and then lets a script
 * register the element with DataValue and read it with DATA. The manager and the user folder
 * outlive a test, so the fixture resets both afterwards.
 */
#include "platform/paths/Paths.h"
#include "screener/SecQuery/QEDataManager.h"
#include "screener/SecQuery/tests/ElementFileWriter.h"
#include "screener/libraries/EquityLibrary.h"
#include "screener/libraries/tests/LibraryTest.h"
#include "testkit/TempDir.h"

using namespace screener::libraries;
using namespace screener::libraries::testing;

namespace {

class EquityLibrary : public LibraryTest {
public:
    // Hides the base fixture's function of the same name, so this registration is the one that
    // runs, before any fixture object and its scripter exist.
    static void SetUpTestSuite() { registerStartupEquityLibrary(); }

protected:
    void SetUp() override { platform::paths::setUserDir(dir.path()); }
    // Cached data and the current security would otherwise leak into the next test; the last test
    // expects an empty security.
    void TearDown() override {
        screener::secquery::TQEDataManager::CreateInstance()->ClearData();
        screener::secquery::TQEDataManager::CreateInstance()->SetCurrentEquityID("");
        platform::paths::setUserDir({});
    }
    testkit::TempDir dir;
};

}  // namespace

// Report periods are consecutive quarter numbers: 159 matches (2009 - 1970) * 4 + 3 for the fourth
// quarter of 2009. RECENTYQ moves from 155 (2008 Q4) to 159 between 30 April and 1 May 2010.
TEST_F(EquityLibrary, ReportPeriodsAndRates) {
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"Result := EncodeYQ(2009, 4)", "159"},
        {"y := 0; q := 0; DecodeYQ(159, y, q); Result := y * 10 + q", "20094"},
        {"Result := QuarterOfYQ(159) * 10000 + YearOfYQ(159)", "42009"},
        {"Result := GETYQDATACLASSEX(159)", "20091231"},
        {"Result := GETYQDATACLASS(159, 1)", "4"},
        {"Result := GETYQDATACLASS(159, 2)", "9"},
        {"Result := RECENTYQ(EncodeDate(2010, 4, 30))", "155"},
        {"Result := RECENTYQ(EncodeDate(2010, 5, 1))", "159"},
        {"Result := CnyRate('cny') * 10 + CnyRate('USD')", "10"},
        {"Result := ForceZelmCode('600000.SH')", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.script), c.expected) << c.script;
    // No trade calendar is set up here, so even a Monday is rejected.
    EXPECT_EQ(messageOf("d := 0; e := 0; TradeWeekRange(EncodeDate(2010, 1, 4), d, e)"),
              "RUNTIME ERROR\r\n2010-01-04 is not valid trade date!");
    EXPECT_TRUE(raises("d := 0; e := 0; TradeYearRange(EncodeDate(2010, 1, 4), d, e)", " is not valid trade date!"));
}

TEST_F(EquityLibrary, ElementDataOfTheCurrentSecurity) {
    using namespace screener::secquery::testing;
    // DataValue's folder and name arguments lead to this path below the user folder, with .dat
    // appended.
    dir.write("EquityQuery2005/财务/A.dat",
              ElementFile(13, 5, {{u"600000.SH", {std::string(1, char(159)) + LE(1.5)}}}));
    screener::secquery::TQEDataManager::CreateInstance()->SetCurrentEquityID("600000.SH");
    EXPECT_DOUBLE_EQ(num("DataValue('E', '财务\\', 0, 'A', true); Result := DATA('E.A').Value"), 1.5);
    // Another security has no block: DATA gives nothing to read.
    screener::secquery::TQEDataManager::CreateInstance()->SetCurrentEquityID("000001.SZ");
    EXPECT_TRUE(run("DataValue('E', '财务\\', 0, 'A', true); Result := DATA('E.A')").isEmpty());

    // A path leaving the element folder is refused; a missing file is an error.
    for (const char* path : {"..\\\\..\\\\etc\\\\", "/tmp/", "财务\\\\..\\\\..\\\\"})
        EXPECT_TRUE(raises(std::string("DataValue('F', '") + path + "', 0, 'A', true)", "outside the element folder"))
            << path;
    // The folder is allowed but has no such file, and the error comes from DataValue itself,
    // before any DATA call.
    EXPECT_TRUE(raises("DataValue('G', 'none\\', 0, 'A', true)", "file not found: "));
}

TEST_F(EquityLibrary, DataFunctionsWithoutAnAnswerGiveNull) {
    // No add-in, so no pool: the client tells its notice and the routine reads Null.
    EXPECT_TRUE(run("SetZelmCode('600000.SH'); Result := TWDATAVALUESYS('F', '1')").isNull());
    // SetZelmCode leaves the data manager's current security alone.
    EXPECT_EQ(screener::secquery::TQEDataManager::CreateInstance()->CurrentEquityID(), "");
}
