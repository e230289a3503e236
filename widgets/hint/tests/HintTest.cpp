// The hint window offscreen: text lines, the page through a fake browser
// view, and the restricted browser's rules.

#include "widgets/hint/ufrmHint.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QWidget>

namespace widgets::test {
namespace {

TEST(HintLines, SeparatorsMakeLines) {
    using L = std::vector<std::string>;
    // The empty piece between the two semicolons is dropped, but the closing semicolon adds one
    // empty line, so three entries come back.
    EXPECT_EQ(HintLines("a;;b;"), (L{"a", "b", ""}));
    EXPECT_EQ(HintLines(";a"), (L{"a"}));
    EXPECT_EQ(HintLines("a;b"), (L{"a", "b"}));
    EXPECT_EQ(HintLines(""), L{});
    // The loop drops the empty piece before the semicolon; the single empty line comes from the
    // closing-semicolon rule alone.
    EXPECT_EQ(HintLines(";"), (L{""}));
    EXPECT_EQ(HintLines("涨幅;5%"), (L{"涨幅", "5%"}));
}

TEST(RestrictedBrowser, MenusOnlyOnSelectionsAndLinksAndF5Swallowed) {
    EXPECT_FALSE(RestrictedBrowserShowsMenu(0));  // default
    EXPECT_FALSE(RestrictedBrowserShowsMenu(1));  // image
    EXPECT_TRUE(RestrictedBrowserShowsMenu(4));   // text selection
    EXPECT_TRUE(RestrictedBrowserShowsMenu(5));   // anchor
    // 6 and 7 both contain bit 4, while 8 does not, so the rule is a bit test and not "4 or more".
    EXPECT_TRUE(RestrictedBrowserShowsMenu(6));
    EXPECT_TRUE(RestrictedBrowserShowsMenu(7));
    EXPECT_FALSE(RestrictedBrowserShowsMenu(8));
    EXPECT_TRUE(RestrictedBrowserSwallowsKey(256, 116));
    EXPECT_FALSE(RestrictedBrowserSwallowsKey(257, 116));
    EXPECT_FALSE(RestrictedBrowserSwallowsKey(256, 117));
}

// Records calls as text. The parent widget owns the created one, and the log is held by reference,
// so it must outlive the view.
class FakeView : public IRestrictedBrowserView {
public:
    explicit FakeView(QWidget* parent, std::vector<std::string>& log) : w(new QWidget(parent)), log(log) {}
    QWidget* Widget() override { return w; }
    void Navigate(const std::string& u, std::uint32_t f) override { log.push_back(u + "|" + std::to_string(f)); }
    void Stop() override { log.push_back("stop"); }
    QWidget* w;
    std::vector<std::string>& log;
};

TEST(FormHint, TextThenPageShowsTheLastFilled) {
    std::vector<std::string> log;
    TFormHint hint;
    EXPECT_EQ(hint.Form()->objectName(), "FormHint");
    EXPECT_EQ(hint.Form()->size(), QSize(631, 459));
    // Depends on the factory being empty at this point. The failed call leaves no view behind, so
    // the later SetURL can still create one.
    hint.SetURL("http://x");  // no browser installed: nothing shown, nothing made
    EXPECT_EQ(hint.WebBrowser(), nullptr);

    hint.SetShowMessage("a;;b;");
    ASSERT_NE(hint.RichEdit(), nullptr);
    EXPECT_TRUE(hint.RichEdit()->isReadOnly());
    EXPECT_EQ(hint.RichEdit()->toPlainText(), "a\nb\n");
    EXPECT_EQ(hint.RichEdit()->document()->blockCount(), 3);
    EXPECT_EQ(hint.RichEdit()->textCursor().position(), 0);
    // Carriage returns inside a line break it too.
    hint.SetShowMessage("交易所信息提示:\r[N] : 新股\r");
    EXPECT_EQ(hint.RichEdit()->toPlainText(), QString::fromUtf8("交易所信息提示:\n[N] : 新股\n"));

    SetRestrictedBrowserFactory([&](QWidget* parent) { return std::make_unique<FakeView>(parent, log); });
    // isVisible is true only when the parents are shown too, so the form has to be shown before
    // the checks below.
    hint.Form()->show();
    hint.SetURL("http://news.example/1");
    ASSERT_NE(hint.WebBrowser(), nullptr);
    EXPECT_FALSE(hint.RichEdit()->isVisible());
    EXPECT_TRUE(hint.WebBrowser()->Widget()->isVisible());
    hint.SetURL("");
    hint.Close();
    // The empty address left no entry, and 30 is the flags value SetURL passes on.
    EXPECT_EQ(log, (std::vector<std::string>{"http://news.example/1|30", "stop"}));
    hint.SetShowMessage("c");
    // The form is closed by now, so isVisible would be false anyway; isVisibleTo tells whether the
    // view itself was hidden.
    EXPECT_FALSE(hint.WebBrowser()->Widget()->isVisibleTo(hint.Form()));
    // The factory outlives this test and captures the local log by reference, so it must be
    // cleared.
    SetRestrictedBrowserFactory(nullptr);
}

}  // namespace
}  // namespace widgets::test
