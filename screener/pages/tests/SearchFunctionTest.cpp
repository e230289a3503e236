#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "screener/pages/SearchFunction.h"
#include "screener/pages/tests/ScreenerUiFixture.h"

using namespace screener::pages;
using namespace screener::secquery;

namespace {

class Search : public ::testing::Test {
protected:
    void SetUp() override {
        install = &screener_ui_test::Install();
        form = new TSearchFunctionForm(nullptr, qeStock, install->catalogue.get());
        form->FOnConfirmEvent = [this](const std::string& AText, TQEFunctionDefine* ADefine) {
            confirmed.emplace_back(AText, ADefine ? ADefine->Name() : std::string("<null>"));
        };
        form->show();
    }
    void TearDown() override { delete form.data(); }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < form->List()->count(); ++i)
            lines.push_back(form->List()->item(i)->text().toStdString());
        return lines;
    }
    // Deleted once the event loop runs the deferred delete.
    bool Freed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form.isNull();
    }

    screener_ui_test::Installation* install = nullptr;
    QPointer<TSearchFunctionForm> form;
    std::vector<std::pair<std::string, std::string>> confirmed;
};

}  // namespace

TEST_F(Search, ShowsThePromptAndOffersOnlyVisibleIndicatorsOfTheSet) {
    EXPECT_EQ(Lines(), std::vector<std::string>{"<请输入指标的拼音首字母>"});
    std::vector<std::string> names;
    for (const auto& [name, define] : form->Candidates())
        names.push_back(name);
    // Hidden indicators, indicators of another set and indicators of a hidden group stay out.
    EXPECT_EQ(names, (std::vector<std::string>{"每股收益", "净利润", "每股净资产", "每股成交"}));
}

TEST_F(Search, TypedInitialsListMatchesInCatalogueOrder) {
    QTest::keyClicks(form->Input(), "mg");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"每股收益", "每股净资产", "每股成交"}));
    EXPECT_EQ(form->List()->currentRow(), 0);
    // Upper-case and blanks around the pattern match alike; a blank input lists nothing.
    form->Input()->setText("  JZ ");
    EXPECT_EQ(Lines(), std::vector<std::string>{"每股净资产"});
    form->Input()->setText("   ");
    EXPECT_TRUE(Lines().empty());
    form->Input()->setText("zz");
    EXPECT_TRUE(Lines().empty());
}

TEST_F(Search, EnterInTheInputConfirmsTheSelectedLineAndCloses) {
    QTest::keyClicks(form->Input(), "mg");
    QTest::keyClick(form->Input(), Qt::Key_Down);
    EXPECT_EQ(form->List()->currentRow(), 1);
    QTest::keyClick(form->Input(), Qt::Key_Down);
    QTest::keyClick(form->Input(), Qt::Key_Down);  // the last line stays selected
    EXPECT_EQ(form->List()->currentRow(), 2);
    QTest::keyClick(form->Input(), Qt::Key_Up);
    EXPECT_EQ(form->List()->currentRow(), 1);
    QTest::keyClick(form->Input(), Qt::Key_Return);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0], (std::pair<std::string, std::string>{"每股净资产", "NAV"}));
    EXPECT_TRUE(Freed());
}

TEST_F(Search, KeysInTheListTypeOnAndEnterConfirms) {
    QTest::keyClicks(form->Input(), "m");
    form->List()->setFocus();
    QTest::keyClick(form->List(), Qt::Key_G);
    EXPECT_EQ(form->Input()->text(), "mg");
    QTest::keyClick(form->List(), Qt::Key_C);
    EXPECT_EQ(Lines(), std::vector<std::string>{"每股成交"});
    QTest::keyClick(form->List(), Qt::Key_Backspace);
    EXPECT_EQ(form->Input()->text(), "mg");
    EXPECT_EQ(Lines().size(), 3u);
    QTest::keyClick(form->List(), Qt::Key_Return);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0].second, "EPS");
    EXPECT_TRUE(Freed());
}

TEST_F(Search, NothingIsChosenFromThePromptOrWithoutCallback) {
    // The prompt line has no indicator: Enter confirms nothing and the form stays.
    form->List()->setCurrentRow(0);
    QTest::keyClick(form->List(), Qt::Key_Return);
    EXPECT_TRUE(confirmed.empty());
    EXPECT_FALSE(Freed());
    form->FOnConfirmEvent = nullptr;
    QTest::keyClicks(form->Input(), "mg");
    QTest::keyClick(form->Input(), Qt::Key_Return);
    EXPECT_FALSE(Freed());
}

TEST_F(Search, ClosesWithoutChoiceOnEscapeCloseButtonOrLosingActivation) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        if (how > 0) {
            form = new TSearchFunctionForm(nullptr, qeStock, install->catalogue.get());
            form->show();
        }
        QTest::keyClicks(form->Input(), "mg");
        if (how == 0) {
            QTest::keyClick(form->Input(), Qt::Key_Escape);
        } else if (how == 1) {
            form->findChild<QToolButton*>("btnClose")->click();
        } else {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(form, &deactivate);
        }
        EXPECT_TRUE(Freed());
    }
    EXPECT_TRUE(confirmed.empty());
}
