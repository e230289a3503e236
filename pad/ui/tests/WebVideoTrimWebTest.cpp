// The web video window's trim on the real browser engine, offscreen: the
// page and its sub-frame are both trimmed down to the player.
#include "pad/WebVideoTrim.h"
#include "pad/ui/PagrVideoBrowser.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

bool pumpUntil(const std::function<bool()>& done) {
    return testkit::waitFor(
        [&] {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            return done();
        },
        std::chrono::milliseconds(20000));
}

// The same player chain in the page and in its frame, beside a bar that
// leaves the layout and text that is hidden.
constexpr const char* kBody =
    "<div class=\"top_bar\">bar</div><div id=\"container\"><object id=\"div-player-id\"></object></div>"
    "<p id=\"other\">other</p>";

TEST(WebVideoTrimOnTheEngine, ThePageAndItsFrameAreTrimmed) {
    testkit::HttpServer server;
    // The page reports what it sees once both documents are trimmed.
    server.answer("GET", "/tv",
                  testkit::httpAnswer(200,
                                      std::string("<html><body>") + kBody +
                                          "<iframe src=\"/tvframe\"></iframe><script>"
                                          "function state(d){return [d.querySelector('.top_bar').style.display,"
                                          "d.getElementById('container').style.visibility,"
                                          "d.getElementById('div-player-id').style.visibility,"
                                          "d.getElementById('other').style.visibility].join('.');}"
                                          "var t=setInterval(function(){var f=document.querySelector('iframe');"
                                          "var d=f&&f.contentDocument;if(!d||!d.getElementById('other'))return;"
                                          "if(document.getElementById('other').style.visibility!=='hidden'||"
                                          "d.getElementById('other').style.visibility!=='hidden')return;"
                                          "clearInterval(t);new Image().src='/report?top='+state(document)+"
                                          "'&frame='+state(d);},20);</script></body></html>",
                                      "text/html"));
    server.answer("GET", "/tvframe",
                  testkit::httpAnswer(200, std::string("<html><body>") + kBody + "</body></html>", "text/html"));
    server.answer("GET", "/report", testkit::httpAnswer(204, ""));
    server.start();

    QWidget host;
    host.resize(640, 480);
    host.show();
    auto browser = pad::ui::MakePagrVideoBrowser(&host);
    ASSERT_NE(browser, nullptr);
    int documents = 0;
    // As the web video window does: every completed document is trimmed.
    browser->OnDocumentComplete = [&](bool hasBody) {
        ++documents;
        if (hasBody)
            browser->RunScript(pad::WebVideoTrimScript());
    };
    browser->Navigate(server.url("/tv"));
    std::string report;
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& r : server.requests())
            if (r.path == "/report")
                report = r.target;
        return !report.empty();
    })) << documents;
    EXPECT_EQ(report, "/report?top=none...hidden&frame=none...hidden");
    EXPECT_GE(documents, 2);
    browser.reset();
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // Quit as a host does, so the instances go while the engine still runs.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    return result;
}
