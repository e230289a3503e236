#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include "core/http/UHttpCommIntf.h"
#include "core/url/UrlMgr.h"
#include "platform/text/Text.h"
#include "quotes/addin/personal/HKNewsList.h"
#include "quotes/addin/personal/tests/UiFakes.h"
#include "quotes/addin/personal/ufrmHKNews.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

using namespace quotes::addin::personal;

namespace {

std::string marked(const std::string& AText) {
    const std::string ansi = platform::text::utf8ToCp936(AText);
    std::string out = "888888";
    const auto n = static_cast<std::uint32_t>(ansi.size());
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + ansi;
}

class HKNewsForm : public ::testing::Test {
protected:
    void SetUp() override {
        urls = std::make_unique<core::TURLMgr>(dir.write("UrlFactory.xml", R"(<Root>
  <UrlItem name="HKNewsAll"><URL>/hk/list.aspx</URL>
    <PARAMS><p name="type"/><p name="count"/><p name="page"/></PARAMS></UrlItem>
  <UrlItem name="HKNewsSingle"><URL>/hk/list.aspx</URL>
    <PARAMS><p name="type"/><p name="code"/></PARAMS></UrlItem>
</Root>)"));
        server.on("GET", "/hk/list.aspx", [](const testkit::HttpRequest& r) {
            if (r.target.find("type=0") != std::string::npos)
                return testkit::httpAnswer(200, marked(r.target.find("00700.HK") != std::string::npos
                                                           ? "flag=1&reports="
                                                           : "flag=1&reports=javascript%3Aalert(1)|x|2026-12-01"));
            const std::string page = r.target.substr(r.target.rfind('=') + 1);
            std::string reports;
            for (int i = 1; i <= 3; ++i)
                reports += (i > 1 ? ";" : "") + std::string("http%3A%2F%2Fr.test%2F") + page + "-" + std::to_string(i) +
                           "|研报 " + page + "-" + std::to_string(i) + "|2026-12-0" + page;
            return testkit::httpAnswer(200, marked("flag=1&total=60&page=" + page + "&reports=" + reports));
        });
        server.start();
        ctx = personaltest::makeContext();
        comm = zrMake<core::TGlobeCommIntfC>();
        ctx->cache->SetObject("vasko", ZrPtr<core::IComm>(comm));
        ctx->session->servers.push_back({"hkreport", "127.0.0.1:" + std::to_string(server.port())});
        pagr = zrMake<personaltest::Pagr>();
        ctx->pagr = pagr;
    }
    void TearDown() override {
        server.stop();
        comm->CleanUp();
    }
    // Waits for the grid to show this first number.
    bool waitFirst(TfrmHKNews& f, const std::string& number) {
        return testkit::waitFor([&] {
            QApplication::processEvents();
            const QTableWidgetItem* cell = f.vstHKNews->item(0, 0);
            return cell && cell->text().toStdString() == number && !f.List()->Pending();
        });
    }

    testkit::TempDir dir{"hkform"};
    testkit::HttpServer server;
    std::unique_ptr<core::TURLMgr> urls;
    ZrPtr<personaltest::Context> ctx;
    ZrPtr<core::TGlobeCommIntfC> comm;
    ZrPtr<personaltest::Pagr> pagr;
};

TEST_F(HKNewsForm, AllStocksPageThroughAndAReportOpensInAnEmbeddedPage) {
    TfrmHKNews form;
    form.SetContext(ctx.get(), urls.get(), [] { return std::string("00700.HK"); });
    form.PrepareHKNews(false);
    EXPECT_EQ(form.windowTitle(), "港股机构观点 - 全部港股");
    EXPECT_FALSE(form.rulnext->isHidden());
    ASSERT_TRUE(waitFirst(form, "1"));
    ASSERT_EQ(form.vstHKNews->rowCount(), 3);
    EXPECT_EQ(form.vstHKNews->item(0, 2)->text(), "研报 1-1");
    EXPECT_EQ(form.vstHKNews->item(0, 1)->text(), "2026-12-01");
    EXPECT_EQ(form.vstHKNews->item(1, 0)->background().color(), QColor(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(form.vstHKNews->item(2, 0)->background().style(), Qt::NoBrush);
    EXPECT_EQ(form.vstHKNews->currentRow(), 0);

    form.rulnextClick();
    ASSERT_TRUE(waitFirst(form, "21"));
    // Page Down in the grid pages too.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(form.vstHKNews, &down);
    ASSERT_TRUE(waitFirst(form, "41"));
    EXPECT_EQ(form.vstHKNews->item(0, 2)->text(), "研报 3-1");
    form.rulfirstClick();
    ASSERT_TRUE(waitFirst(form, "1"));

    form.vstHKNews->setCurrentCell(1, 2);
    form.vstHKNewsDblClick();
    ASSERT_EQ(pagr->pages.size(), 1u);
    EXPECT_EQ(pagr->pages[0]->navigated, std::vector<std::string>{"http://r.test/1-2"});
    EXPECT_EQ(pagr->pages[0]->caption, "Tarsk caption");
    EXPECT_TRUE(pagr->pages[0]->shown);
    EXPECT_TRUE(pagr->pages[0]->addressBar);
}

TEST_F(HKNewsForm, OneSecurityWithoutReportsShowsThePlaceholderAndNoPaging) {
    TfrmHKNews form;
    form.SetContext(ctx.get(), urls.get(), [] { return std::string("00700.HK"); });
    form.PrepareHKNews(true);
    EXPECT_EQ(form.windowTitle(), "港股机构观点");
    EXPECT_TRUE(form.rulnext->isHidden());
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return form.vstHKNews->rowCount() == 1;
    }));
    EXPECT_EQ(form.vstHKNews->item(0, 2)->text().toStdString(), kHKNewsNoReports);
    EXPECT_NE(server.requests()[0].target.find("code=00700.HK"), std::string::npos);
    form.vstHKNewsDblClick();  // the placeholder has no address
    EXPECT_TRUE(pagr->pages.empty());

    // A report whose address is no web page opens nothing.
    TfrmHKNews other;
    other.SetContext(ctx.get(), urls.get(), [] { return std::string("00005.HK"); });
    other.PrepareHKNews(true);
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return other.vstHKNews->rowCount() == 1 && other.vstHKNews->item(0, 2)->text() == "x";
    }));
    other.vstHKNewsDblClick();
    EXPECT_TRUE(pagr->pages.empty());
}

}  // namespace
