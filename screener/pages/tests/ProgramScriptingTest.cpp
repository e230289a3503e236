// What the program's start-up list gives the scripts: the equity library
// (DATAVALUESYS and TWDATAVALUESYS compile), and the dialogs installed for
// the scripts of the user-interface thread.

#include "app/StartupList.h"
#include "screener/SecQuery/QEDataBrowser.h"
#include "screener/engine/ScreenerEngine.h"
#include "screener/engine/ZQLScripter.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramScripting, TheEquityLibrarysDataRoutinesCompile) {
    registerStartupTarsk();
    for (const char* source :
         {"procedure P; begin DATAVALUESYS('E', 'A'); end;", "procedure P; begin TWDATAVALUESYS('E', 'A'); end;"}) {
        screener::engine::TQEZQLScripter s;
        s.SetSourceText(source);
        EXPECT_NO_THROW(s.Compile()) << source;
    }
}

TEST(ProgramScripting, TheResultBrowsersScriptsHaveTheDialogs) {
    registerStartupTarsk();
    ASSERT_NE(screener::engine::ScriptUI(), nullptr);
    screener::secquery::TQEDataBrowser browser;
    EXPECT_EQ(browser.Scripter().UI, screener::engine::ScriptUI());
    // A worker's scripter has none: its dialog routines raise.
    EXPECT_EQ(screener::engine::TQEZQLScripter().UI, nullptr);
}

}  // namespace
