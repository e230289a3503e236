// The progress window over real download jobs and the subject detail form
// against a loopback subject service, offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "core/rtti/PublishedClass.h"
#include "core/url/UrlMgr.h"
#include "platform/msgwin/MsgTarget.h"
#include "quotes/filedata/FileDataServices.h"
#include "quotes/filedata/ProgressJob.h"
#include "quotes/filedata/WidgetHint.h"
#include "quotes/filedata/tests/FileServerKit.h"
#include "quotes/filedata/ui/FileDataUi.h"
#include "quotes/filedata/ui/ShowProgress.h"
#include "quotes/filedata/ui/SubjectDetail.h"
#include "quotes/reports/QuoteReportsStartup.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/framewin/FrameHint.h"
#include "widgets/framewin/FrameWindow.h"
#include "widgets/hint/ufrmHint.h"

namespace quotes::filedata::test {
namespace {

// Runs the progress window, the subject detail form and the shared hint window as real Qt widgets.
// UiBoard supplies the loopback server, a communication object and these address templates, which
// FileDataServices().UrlItem hands out by name. A test sets the server's answers, runs the form
// and compares its text and the requests received. The detail form gets a Runner that pumps the
// download job directly, so no progress window has to be shown for it.
constexpr const char* kTemplates = R"(<?xml version="1.0" encoding="UTF-8"?>
<Root>
  <UrlItem name="SubjectTrackList"><url>/Subject/Track.aspx</url><PARAMS><p name="t"/><p name="id"/></PARAMS></UrlItem>
  <UrlItem name="SubjectTrackContent"><url>/Subject/Content.aspx</url><PARAMS><p name="t"/><p name="id"/></PARAMS></UrlItem>
  <UrlItem name="SubjectAffectCause"><url>/Subject/Cause.aspx</url><PARAMS><p name="t"/><p name="id"/><p name="code"/></PARAMS></UrlItem>
</Root>)";

// Packs one record for each value into a zipped resultset, the form in which the subject service's
// answers are read. The extra text is repeated in front of the field in each record. Values go in
// unescaped, so they must be valid XML text as they stand.
std::string Records(const std::string& field, const std::vector<std::string>& values, const std::string& extra = "") {
    std::string rows;
    for (const auto& v : values)
        rows += "<r>" + extra + "<f name=\"" + field + "\">" + v + "</f></r>";
    return zipOne("r.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><resultset>" + rows + "</resultset>");
}

// Shared setup for the tests below. The address templates are read from a file in the temporary
// folder, and UrlItem looks them up through this fixture, so it may be called only while the
// fixture lives.
struct UiBoard : ::testing::Test {
    testkit::TempDir dir{"filedataui"};
    testkit::HttpServer server;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    std::unique_ptr<core::TURLMgr> urls;

    void SetUp() override {
        auto policy = std::make_shared<core::THostPolicy>();
        policy->SetHosts({"127.0.0.1"});
        comm->SetHttpSettings({policy, ""});
        server.start();
        urls = std::make_unique<core::TURLMgr>(dir.write("HQ/UrlFactory.xml", kTemplates));
        FileDataServices().UrlItem = [this](const std::string& n) { return urls->GetTheUrlItem(n); };
    }
    void TearDown() override {
        comm->CleanUp();
        // The services object is shared by the whole program and its UrlItem captures this
        // fixture. Resetting it keeps a later test from calling into a destroyed one.
        FileDataServices() = TFileDataServices{};
    }
};

TEST_F(UiBoard, ProgressWindowRunsEveryEntryAndClosesWithOk) {
    server.answer("GET", "/a", testkit::httpAnswer(200, "first"));
    server.answer("GET", "/b", testkit::httpAnswer(200, "second"));
    TProgressJob job(ZrPtr<core::IComm>(comm.get()));
    auto a = std::make_shared<std::string>();
    auto b = std::make_shared<std::string>();
    job.AddItem({"127.0.0.1", server.port(), "/a", a});
    job.AddItem({"127.0.0.1", server.port(), "/b", b});
    TfrmShowProgress form(job);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("正在下载"));
    // Nobody clicks anything here: the window has to start the job itself and close with Accepted
    // once the last entry is done, or exec would never return.
    const int result = form.exec();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(*a, "first");
    EXPECT_EQ(*b, "second");
    EXPECT_EQ(form.rzprgrsbrTotal->value(), 100);
}

TEST_F(UiBoard, ClosingEarlyWritesNothingAfter) {
    server.answer("GET", "/slow", {.status = 200, .body = "late", .delay = std::chrono::milliseconds(400)});
    TProgressJob job(ZrPtr<core::IComm>(comm.get()));
    auto stream = std::make_shared<std::string>();
    job.AddItem({"127.0.0.1", server.port(), "/slow", stream});
    {
        TfrmShowProgress form(job);
        // The user closes the window while the request runs.
        QTimer poll;
        // exec blocks, so the closing must come from a timer inside its event loop. The window is
        // closed only after the server has seen the request; closing sooner would test a job that
        // had not sent anything. The delay of 400 ms leaves ample time for the 5 ms polls.
        QObject::connect(&poll, &QTimer::timeout, &form, [&] {
            if (server.requestCount() > 0)
                form.reject();
        });
        poll.start(5);
        EXPECT_EQ(form.exec(), QDialog::Rejected);
    }
    // The form is gone by now but the job lives on, so the abort must have been passed to the job
    // and not just have ended the dialog.
    EXPECT_TRUE(job.Aborted());
    // The late answer reaches nobody.
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        job.Window().pump();
        return comm->RunningCount() == 0;
    }));
    // This takes up a message posted just before the running count reached zero, so the empty
    // stream is checked after the last possible delivery.
    job.Window().pump();
    EXPECT_TRUE(stream->empty());
}

TEST_F(UiBoard, DetailShowsBackgroundAndImpact) {
    server.answer(
        "GET", "/Subject/Track.aspx",
        testkit::httpAnswer(200, Records("remark", {"  背景一 ", "背景二"}, "<f name=\"subjectname\">国企改革</f>")));
    server.answer("GET", "/Subject/Cause.aspx", testkit::httpAnswer(200, Records("cause", {"  影响 ", "  ", "二"})));
    TfrmSubjectDetail form;
    form.Comm = ZrPtr<core::IComm>(comm.get());
    form.Runner = [](TProgressJob& job) { RunJobPumping(job, 20000); };
    // A subject id with empty last arguments asks for background and impact. The tracking comment
    // in the next test does the reverse: id and code are empty, and the last two arguments give
    // the title and the comment's id.
    form.InitializeForm("12", "600000.SH", "127.0.0.1", server.port(), "", "");
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("国企改革"));
    // Background lines are trimmed, so "  背景一 " becomes "背景一", while impact lines keep their
    // spaces, as "  影响 " shows. The impact value of blanks alone is left out, and a line with a
    // single space separates the two sections.
    EXPECT_EQ(form.redt1->toPlainText().toStdString(), "【题材背景】\n背景一\n背景二\n \n【影响说明】\n  影响 \n二");
    EXPECT_TRUE(form.redt1->isReadOnly());
    const auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 2u);
    // The parameter names and their order come from the templates. The code is sent only with the
    // second request, whose template has a third parameter.
    EXPECT_EQ(reqs[0].target, "/Subject/Track.aspx?t=4&id=12");
    EXPECT_EQ(reqs[1].target, "/Subject/Cause.aspx?t=5&id=12&code=600000.SH");
}

TEST_F(UiBoard, DetailSectionsStayEmptyOnBadOrFailedAnswers) {
    // An empty first impact line drops the section; a failed background leaves its own empty.
    server.answer("GET", "/Subject/Track.aspx", testkit::httpAnswer(500, ""));
    server.answer("GET", "/Subject/Cause.aspx", testkit::httpAnswer(200, Records("cause", {"", "later"})));
    TfrmSubjectDetail form;
    form.Comm = ZrPtr<core::IComm>(comm.get());
    form.Runner = [](TProgressJob& job) { RunJobPumping(job, 20000); };
    form.InitializeForm("12", "600000.SH", "127.0.0.1", server.port(), "", "");
    // With no content the headings are missing as well. The value "later" does not save the impact
    // section, because an empty first value drops it whole; a blank value further down, as in the
    // test before, costs only its own line.
    EXPECT_EQ(form.redt1->toPlainText().toStdString(), "");
    // A tracking comment: its content, the title as caption; junk shows nothing.
    server.answer("GET", "/Subject/Content.aspx", testkit::httpAnswer(200, "not a zip"));
    TfrmSubjectDetail track;
    track.Comm = ZrPtr<core::IComm>(comm.get());
    track.Runner = [](TProgressJob& job) { RunJobPumping(job, 20000); };
    track.InitializeForm("", "", "127.0.0.1", server.port(), "公告", "91");
    EXPECT_EQ(track.windowTitle(), QString::fromUtf8("公告"));
    EXPECT_EQ(track.redt1->toPlainText().toStdString(), "");
    EXPECT_EQ(track.Source(), CS_SUBJECTTRACK);
    // Escape closes the form.
    track.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&track, &esc);
    EXPECT_FALSE(track.isVisible());
}

TEST_F(UiBoard, WidgetsHintThroughTheFramesHintWindow) {
    // The browser library's stand-in: a plain widget that records addresses.
    struct View : ::widgets::IRestrictedBrowserView {
        // The widget belongs to its Qt parent, so View keeps a plain pointer and does not delete
        // it. The log is a reference to the test's own list.
        explicit View(QWidget* parent, std::vector<std::string>& log) : w(new QWidget(parent)), log_(log) {}
        QWidget* Widget() override { return w; }
        void Navigate(const std::string& url, std::uint32_t) override { log_.push_back(url); }
        void Stop() override {}
        QWidget* w;
        std::vector<std::string>& log_;
    };
    // The factory below captures this list by reference, which is why the factory is taken out
    // again before the test ends.
    std::vector<std::string> navigated;
    ::widgets::SetRestrictedBrowserFactory([&](QWidget* parent) {
        return std::unique_ptr<::widgets::IRestrictedBrowserView>(new View(parent, navigated));
    });
    // The widgets' tags join the registry after the framework's and the report engine's.
    registerStartupWidgets();
    registerStartupQuoteReports();
    RegisterFileDataUi();
    for (const char* tag :
         {"F11LONGREPORT", "F11SHORTREPORT", "F11CONTAINER", "SUBJECT", "SUBJECTTRACK", "SUBJECTVIEWER", "STATICREPORT",
          "STOCKRATINGREPORT", "STATICREPORTTV", "DYNAMICREPORTTV"}) {
        std::unique_ptr<::widgets::THQBaseWidget> w(::widgets::WidgetRegistry().CreateWidgetByTag(tag));
        EXPECT_TRUE(w) << tag;
    }
    for (const auto& [tag, cls] : {std::pair<const char*, const char*>{"REPORTTABTV", "TGPReportTabContainerTV"},
                                   {"TITLEBARCONTAINERTV", "TTitleBarContainerTV"}}) {
        std::unique_ptr<::widgets::THQBaseWidget> w(::widgets::WidgetRegistry().CreateWidgetByTag(tag));
        // ASSERT and not EXPECT, as in the loop above, because the widget is dereferenced next.
        // The class must also be found by name among the published classes, not just be created by
        // its tag.
        ASSERT_TRUE(w) << tag;
        EXPECT_EQ(w->ClassName(), cls);
        EXPECT_TRUE(core::rtti::PublishedClasses().Find(cls)) << cls;
    }

    // Two widgets in a real frame window share its one hint window.
    ::widgets::TGraphicsFrame frame;
    ::widgets::TGraphicsObject* a = new ::widgets::TGraphicsObject;
    ::widgets::TGraphicsObject* b = new ::widgets::TGraphicsObject;
    a->SetID(1);
    b->SetID(2);
    frame.AddGraphics(a);
    frame.AddGraphics(b);
    a->SetControlRect({0, 0, 400, 300}, false);
    EXPECT_FALSE(ShowHintAtCursor(*a, 220, 100, THintKind::Text, "x"));  // no window, no hint
    {
        ::widgets::TFrameWindow window(frame);
        window.resize(400, 300);
        window.show();
        QApplication::processEvents();
        // The cursor near the right bottom corner: the hint goes left of and above it.
        QMouseEvent move(QEvent::MouseMove, QPointF(390, 290), QPointF(390, 290), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // The hint is placed by the last mouse position the window received, so a move event is
        // sent instead of moving a real cursor.
        QApplication::sendEvent(&window, &move);
        ASSERT_TRUE(ShowHintAtCursor(*a, 220, 100, THintKind::Text, ";买入　　　　3家"));
        auto& hint = static_cast<::widgets::TFrameHint&>(*frame.FrameHint());
        QWidget* form = hint.Form().Form();
        // From (390, 290) a hint of 220 by 100 would reach (610, 390), past the window's 400 by
        // 300. It therefore ends at the cursor and starts at (170, 190).
        const gfx::Point at = window.ClientToScreen({390 - 220, 290 - 100});
        EXPECT_EQ(form->geometry(), QRect(at.x, at.y, 220, 100));
        // The semicolon in front of the first entry only separates entries and is not shown.
        EXPECT_EQ(hint.Form().RichEdit()->toPlainText(), QString::fromUtf8("买入　　　　3家"));
        EXPECT_TRUE(WidgetHintShown(*a));
        // Closing works for the widget that owns the hint alone. Without this rule any widget
        // could take away a hint another one has just opened.
        EXPECT_FALSE(CloseWidgetHint(*b));
        EXPECT_TRUE(form->isVisible());
        // The single window passes to b here: the page kind goes to the browser view, and a loses
        // the hint without having closed it, so its own close then returns false.
        ASSERT_TRUE(ShowHintAtCursor(*b, 300, 200, THintKind::Page, "http://info.example/fund.aspx?&code=600000.SH"));
        EXPECT_EQ(navigated, (std::vector<std::string>{"http://info.example/fund.aspx?&code=600000.SH"}));
        EXPECT_FALSE(WidgetHintShown(*a));
        EXPECT_FALSE(CloseWidgetHint(*a));
        EXPECT_TRUE(CloseWidgetHint(*b));
        EXPECT_FALSE(form->isVisible());
    }
    // The frame window was destroyed at the end of the block, so asking about a hint must also
    // work when the frame has no window left.
    EXPECT_FALSE(WidgetHintShown(*b));
    ::widgets::SetRestrictedBrowserFactory(nullptr);
}

}  // namespace
}  // namespace quotes::filedata::test
