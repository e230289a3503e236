/*
 * Checks the window shown while the shell loads: which text it displays, how its tips rotate, and
 * how it runs the work given to it. LoadConfigFile decides between tips and progress texts, so it
 * comes before UpdateStaticText or a timer step. The work runs inside exec(), which returns when
 * the work is over.
 */
#include "shell/ui/ufrmLoadProgress.h"

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

#include "testkit/TempDir.h"

namespace {

std::string text(const TfrmLoadProgress& f) { return f.Text().toStdString(); }

TEST(LoadProgress, TipsFileChoosesTipsOrProgressTexts) {
    struct Case {
        const char* what;
        const char* file;  // null: no file
        bool showsTips;
        std::vector<std::string> tips;
    } cases[] = {
        {"no file", nullptr, false, {}},
        {"one tip", "\xEF\xBB\xBF[Settings]\nIsShowTips=1\n[Tips]\nTipsCount=1\nTips0=按F1\n", true, {"按F1"}},
        {"tips but none listed", "[Settings]\nIsShowTips=1\n[Tips]\nTipsCount=0\nTips0=unread\n", true, {}},
        {"an empty tip key",
         "[Settings]\nIsShowTips=1\n[Tips]\nTipsCount=3\nTips0=a\nTips1=\nTips2=c\n",
         true,
         {"a", "c"}},
        {"odd count and interval",
         "[Settings]\nIsShowTips=1\nInterval=-5\n[Tips]\nTipsCount=99999999999\nTips0=a\n",
         true,
         {}},
        {"count that is no number", "[Settings]\nIsShowTips=1\n[Tips]\nTipsCount=three\nTips0=a\n", true, {}},
    };
    for (const Case& c : cases) {
        testkit::TempDir tmp("tips");
        TfrmLoadProgress form;
        // Without contents the path is passed on but nothing is written there, so the form meets a
        // file that does not exist.
        form.LoadConfigFile(c.file ? tmp.write("Tips.ini", c.file) : tmp / "Tips.ini");
        EXPECT_EQ(form.IsShowTips(), c.showsTips) << c.what;
        EXPECT_EQ(form.Tips(), c.tips) << c.what;
        // The default of 20000 ms holds when Interval is absent and also when it is -5, so a
        // negative value never reaches the timer.
        EXPECT_EQ(form.tmrSwitchText->interval(), 20000) << c.what;
        // Progress texts show only without tips.
        form.UpdateStaticText("插件 [News] 正在装入...");
        EXPECT_EQ(text(form), c.showsTips ? "" : "插件 [News] 正在装入...") << c.what;
    }
}

TEST(LoadProgress, TipsRotateWithoutRepeatingTheLastOne) {
    testkit::TempDir tmp("tips");
    TfrmLoadProgress one;
    one.LoadConfigFile(tmp.write("one.ini", "[Settings]\nIsShowTips=1\nInterval=50\n[Tips]\nTipsCount=1\nTips0=x\n"));
    EXPECT_EQ(one.tmrSwitchText->interval(), 50);
    for (int i = 0; i < 3; ++i) {
        one.tmrSwitchTextTimer();
        EXPECT_EQ(text(one), "小提示：x");  // the one tip every time
    }

    TfrmLoadProgress two;
    two.LoadConfigFile(tmp.write("two.ini", "[Settings]\nIsShowTips=1\n[Tips]\nTipsCount=2\nTips0=a\nTips1=b\n"));
    // The generator repeats index 1; the window draws again until it differs.
    std::deque<int> draws = {1, 1, 1, 0, 0, 1};
    // The six draws serve three switches: 1 shows b; 1, 1, 0 shows a; 0, 1 shows b. The empty
    // queue at the end proves that each draw was used.
    two.SetRandom([&](int n) {
        EXPECT_EQ(n, 2);
        int v = draws.front();
        draws.pop_front();
        return v;
    });
    two.tmrSwitchTextTimer();
    EXPECT_EQ(text(two), "小提示：b");
    two.tmrSwitchTextTimer();
    EXPECT_EQ(text(two), "小提示：a");
    two.tmrSwitchTextTimer();
    EXPECT_EQ(text(two), "小提示：b");
    EXPECT_TRUE(draws.empty());
}

TEST(LoadProgress, RunsItsWorkWhileShownModallyAndThenCloses) {
    TfrmLoadProgress form;
    std::vector<std::string> seen;
    form.SetOnDoWork([&] {
        EXPECT_TRUE(form.isVisible());
        for (const char* name : {"News", "Kovra"}) {
            form.UpdateStaticText(std::string("插件 [") + name + "] 正在装入...");
            seen.push_back(text(form));
        }
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(seen, (std::vector<std::string>{"插件 [News] 正在装入...", "插件 [Kovra] 正在装入..."}));

    // Work that raises still ends the modal loop.
    TfrmLoadProgress failing;
    // An exception must not leave the window open, since exec() would then never return; the
    // result is Accepted just as after work that succeeds.
    failing.SetOnDoWork([] { throw std::runtime_error("add-in failed"); });
    EXPECT_EQ(failing.exec(), QDialog::Accepted);
}

}  // namespace
