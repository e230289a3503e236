// The subject widgets against a loopback subject service: the list, its
// tracking list and the viewer, with their requests and answers through
// the real communication object and the frame's messages.

#include <gtest/gtest.h>

#include <mutex>

#include "core/download/ZrHttpDownLoader.h"
#include "platform/msgwin/MsgTarget.h"
#include "quotedata/UFreePadIntf.h"
#include "quotes/filedata/SubjectWidgets.h"
#include "quotes/filedata/tests/FileServerKit.h"
#include "quotes/filedata/tests/WidgetKit.h"
#include "quotes/navigation/TextViewer.h"
#include "widgets/report/UGPReport.h"
#include "widgets/tabs/TabContainers.h"

namespace quotes::filedata::test {
namespace {

std::string Field(const std::string& name, const std::string& value) {
    return "<f name=\"" + name + "\">" + value + "</f>";
}

std::string SubjectAnswer(const std::string& rows) {
    return zipOne("r.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><resultset>" + rows + "</resultset>");
}

quotedata::CodeData CodeOf(const std::string& code) {
    quotedata::CodeData c{};
    c.Clear();
    c.t = 1;
    c.SetZelmCode(code);
    return c;
}

struct SubjectBoard : WidgetBoard {
    testkit::HttpServer server;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    TGPSubject* list = new TGPSubject;
    TGPSubjectTrack* track = new TGPSubjectTrack;
    ::widgets::TAutoTabContainerExt* tabs = nullptr;  // set before SetUp: both in a tab container

    void SetUp() override {
        WidgetBoard::SetUp();
        auto policy = std::make_shared<core::THostPolicy>();
        policy->SetHosts({"127.0.0.1"});
        comm->SetHttpSettings({policy, ""});
        const std::string subjects = SubjectAnswer(
            "<r>" + Field("subjectid", "12") + Field("subjectname", "国企改革") + Field("affectvalue", "8") +
            Field("subjectstatus", "2") + Field("affecttype", "2") + Field("createtime", "2011-05-01") + "</r>" +
            "<r>" + Field("subjectid", "7") + Field("subjectname", "传闻题材") + Field("affectvalue", "3") +
            Field("subjectstatus", "4") + Field("affecttype", "3") + Field("createtime", "2011-06-01") + "</r>" +
            "<r>" + Field("subjectid", "12") + Field("subjectname", "重复记录") + Field("createtime", "2012-01-01") +
            "</r>");
        server.answer("GET", "/Subject/List.aspx", testkit::httpAnswer(200, subjects, "application/zip"));
        server.answer("GET", "/Subject/Track.aspx",
                      testkit::httpAnswer(200,
                                          SubjectAnswer("<r>" + Field("subjectid", "7") + Field("followid", "91") +
                                                        Field("subjecttitle", "公司公告确认") +
                                                        Field("createtime", "2011-06-02 09:30") +
                                                        Field("remark", "题材的背景") + "</r>"),
                                          "application/zip"));
        server.start();
        session->servers.push_back(TZrServerItem("subjectserver", "127.0.0.1:" + std::to_string(server.port())));
        frame.m_icomm = ZrPtr<core::IComm>(comm.get());
        cache->SetObject("vasko", ZrPtr<IZrUnknown>(static_cast<core::IComm*>(comm.get())));
        list->SetID(2);
        list->SetVisible(true);
        list->SetAssocWidgetList("TGPSubjectTrack");
        track->SetID(3);
        track->SetVisible(true);
        if (tabs) {
            // The list behind the second tab, the tracking list before it.
            tabs->SetID(20);
            tabs->SetAlign(::widgets::TAlign::alClient);
            tabs->SetVisible(true);
            track->SetCaption("追踪");
            list->SetCaption("题材");
            tabs->AddChild(track, false);
            tabs->AddChild(list, false);
            page->AddChild(tabs, false);
        } else {
            page->AddChild(list, false);
            page->AddChild(track, false);
        }
        // The frame finds answers' widgets among what it holds when the page is added.
        Place(500, 260);
        frame.WMSize();
        if (tabs) {
            tabs->OnInitialize();
            track->OnInitialize();
            list->OnInitialize();
            tabs->RelayOut(true);
        } else {
            list->SetControlRect({0, 0, 500, 150}, false);
            track->SetControlRect({0, 150, 500, 260}, false);
            track->OnInitialize();
            track->OnFirstShow();
            list->OnInitialize();
            list->OnFirstShow();
        }
        list->StoreCode(CodeOf("600000.SH"));
    }
    void TearDown() override {
        comm->CleanUp();
        WidgetBoard::TearDown();
    }
    bool pumpUntil(const std::function<bool()>& cond) {
        return testkit::waitFor([&] {
            frame.Messages().pump();
            return cond();
        });
    }
    std::vector<std::string> Targets() {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            out.push_back(r.target);
        return out;
    }
};

TEST_F(SubjectBoard, ListShowsTheFirstRecordOfEachSubjectNewestFirst) {
    list->FireRequest();
    ASSERT_TRUE(pumpUntil([&] { return list->Grid()->Count() == 2; }));
    // No sectors known: the code and four empty lists. The filled list then
    // hands its chosen subject to the track widget, which may ask already.
    const std::vector<std::string> asked = Targets();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0], "/Subject/List.aspx?t=1&v=600000.SH%2C%2C%2C%2C");
    for (std::size_t k = 1; k < asked.size(); ++k)
        EXPECT_EQ(asked[k].rfind("/Subject/Track.aspx?", 0), 0u) << asked[k];
    auto* grid = list->Grid();
    EXPECT_EQ(grid->GetItem(0, TGPSubject::colTitle)->strText, "传闻题材");
    EXPECT_EQ(grid->GetItem(0, TGPSubject::colStatus)->strText, "");  // status 4
    EXPECT_EQ(grid->GetItem(1, TGPSubject::colTitle)->strText, "国企改革");
    EXPECT_EQ(grid->GetItem(1, TGPSubject::colStatus)->strText, "进行");
    EXPECT_EQ(grid->GetItem(1, TGPSubject::colAffect)->strText, "8");
    // A 500-pixel list: grid 487, columns 390, 48, 49.
    EXPECT_EQ(grid->GetColByID(0)->nWidth, 390);
    EXPECT_EQ(grid->GetColByID(1)->nWidth, 48);
    EXPECT_EQ(grid->GetColByID(2)->nWidth, 49);
    Paint();
    SavePng("quotes_filedata_subject_list.png");
}

TEST_F(SubjectBoard, SelectionFeedsTheTrackingListOnce) {
    list->FireRequest();
    ASSERT_TRUE(pumpUntil([&] { return list->Grid()->Count() == 2; }));
    list->Grid()->SetCurSel(0);
    list->NotifyTrackWidgets();
    EXPECT_EQ(track->SubjectID(), 7);
    ASSERT_TRUE(pumpUntil([&] { return track->Grid()->Count() == 1; }));
    EXPECT_EQ(track->Grid()->GetItem(0, 0)->strText, "2011-06-02");
    EXPECT_EQ(track->Grid()->GetItem(0, 2)->strText, "91");
    EXPECT_EQ(Targets().back(), "/Subject/Track.aspx?t=2&id=7");
    // The row already notified reloads nothing.
    list->NotifyTrackWidgets();
    EXPECT_EQ(server.requestCount(), 2u);
    // -1 sends nothing and keeps the subject.
    track->SetSubjectID(-1);
    EXPECT_EQ(track->SubjectID(), 7);
    EXPECT_EQ(server.requestCount(), 2u);
    // Enter opens the comment in the detail form.
    track->Grid()->SetCurSel(0);
    track->OnKeyDown(0x0D, 0);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].FollowID, "91");
    EXPECT_EQ(details[0].Title, "公司公告确认");
    EXPECT_EQ(details[0].Port, server.port());
    // A code change empties both.
    list->OnChangeCode();
    track->OnChangeCode();
    EXPECT_EQ(list->Grid()->Count(), 0);
    EXPECT_EQ(track->SubjectID(), -1);
}

// The subject titles painted on the window.
std::vector<std::string> PaintedTitles(const gfx::Bitmap& ASurface) {
    std::vector<std::string> out;
    for (const gfx::PaintedText& t : ASurface.paintedTexts())
        if (t.text == "传闻题材" || t.text == "国企改革")
            out.push_back(t.text);
    return out;
}

// The list on a window that has painted it (empty) more than once before
// its answer, as a page does while its quotes come: the rows reach the window.
TEST_F(SubjectBoard, RowsOfAnAnswerAfterPaintsReachTheWindow) {
    gfx::Bitmap::setTextLayerEnabled(true);
    Paint();
    Paint();
    Paint();
    const std::vector<std::string> before = PaintedTitles(*host->Surface());
    list->FireRequest();
    const bool came = pumpUntil([&] { return list->Grid()->Count() == 2; });
    frame.UpdateWindow();  // the window paints what the answer invalidated
    const std::vector<std::string> after = PaintedTitles(*host->Surface());
    gfx::Bitmap::setTextLayerEnabled(false);
    ASSERT_TRUE(came);
    EXPECT_TRUE(before.empty());
    EXPECT_EQ(after, (std::vector<std::string>{"传闻题材", "国企改革"}));
}

struct SubjectTabBoard : SubjectBoard {
    void SetUp() override {
        tabs = new ::widgets::TAutoTabContainerExt;
        SubjectBoard::SetUp();
    }
};

// The list behind the second tab of a tab container: shown and painted,
// hidden by the first tab while its answer comes, then shown again.
TEST_F(SubjectTabBoard, RowsThatCameWhileTheTabWasHiddenShowWithTheTab) {
    gfx::Bitmap::setTextLayerEnabled(true);
    tabs->SetCurTabID(2);
    Paint();
    Paint();
    const bool listShown = list->GetVisible() && list->Grid();
    tabs->SetCurTabID(3);
    Paint();
    const bool listHidden = !list->GetVisible();
    list->FireRequest();
    const bool came = pumpUntil([&] { return list->Grid() && list->Grid()->Count() == 2; });
    frame.UpdateWindow();
    tabs->SetCurTabID(2);
    frame.UpdateWindow();
    const std::vector<std::string> shown = PaintedTitles(*host->Surface());
    gfx::Bitmap::setTextLayerEnabled(false);
    ASSERT_TRUE(listShown);
    ASSERT_TRUE(listHidden);
    ASSERT_TRUE(came);
    EXPECT_EQ(shown, (std::vector<std::string>{"传闻题材", "国企改革"}));
}

TEST_F(SubjectBoard, LateAndBadAnswersAreDropped) {
    list->FireRequest();
    ASSERT_TRUE(pumpUntil([&] { return list->Grid()->Count() == 2; }));
    // An answer for an older request changes nothing; a bad one empties the list.
    auto stale = std::make_unique<std::string>("junk");
    bool release = true;
    list->OnDownloadEnd(true, reinterpret_cast<void*>(list->LatestRequest() - 1), stale, release, "", "");
    EXPECT_EQ(list->Grid()->Count(), 2);
    auto bad = std::make_unique<std::string>("not a zip");
    list->OnDownloadEnd(true, reinterpret_cast<void*>(list->LatestRequest()), bad, release, "", "");
    EXPECT_EQ(list->Grid()->Count(), 0);
}

TEST_F(SubjectBoard, NarrowTrackingListKeepsItsDateColumn) {
    track->SetControlRect({0, 0, 60, 100}, false);
    track->OnSizeChange();
    EXPECT_EQ(track->Grid()->GetColByID(0)->nWidth, 47);
    EXPECT_EQ(track->Grid()->GetColByID(1)->nWidth, 0);
}

TEST_F(SubjectBoard, ViewerShowsTheBackgroundOfTheCodesSubject) {
    auto* viewer = new TGPSubjectViewer;
    viewer->SetID(4);
    viewer->SetAlign(::widgets::TAlign::alBottom);
    viewer->SetControlRect({0, 0, 500, 60}, false);
    viewer->SetVisible(true);
    page->AddChild(viewer, false);
    viewer->OnInitialize();
    viewer->SetCode(CodeOf("S_123.SUB"), false);
    EXPECT_EQ(viewer->SubjectID(), "123");
    ASSERT_TRUE(testkit::waitFor([&] {
        viewer->DownLoader()->Window().pump();
        return viewer->HadLoadedData();
    }));
    EXPECT_EQ(viewer->TextView()->Text(), "【题材背景】\n题材的背景");
    EXPECT_EQ(Targets().back(), "/Subject/Track.aspx?t=4&id=123");
    // The same code asks nothing again.
    const std::size_t asked = server.requestCount();
    viewer->SetCode(CodeOf("S_123.SUB"), false);
    EXPECT_EQ(server.requestCount(), asked);
}

TEST_F(SubjectBoard, ViewerRequestIdsWrap) {
    session->servers.clear();  // no service: ids still count
    auto* viewer = new TGPSubjectViewer;
    viewer->SetID(5);
    page->AddChild(viewer, false);
    viewer->OnInitialize();
    for (int i = 0; i < 10000; ++i)
        viewer->RequestSubject();
    EXPECT_EQ(viewer->RequestID(), 10000);
    viewer->RequestSubject();
    EXPECT_EQ(viewer->RequestID(), 1);
}

}  // namespace
}  // namespace quotes::filedata::test
