// The walk of a product-line user's F1 (role "Plovan"): the latest news
// (最新更新) opens in a browser page with the help server's notices.
#include "app/tests/TourKit.h"

namespace apptest::tour {

// The browser view of a document of that title (TourQuotesTest.cpp).
const ScreenEntry* Document(const Screen& AScreen, const std::string& ATitle);

class TourPlovan : public Tour {
protected:
    TourPlovan() {
        role = "Plovan";
        // Login types 5 and 6 keep F1 free.
        extraStandinArgs = {"--login-type", "1"};
    }
};

TEST_F(TourPlovan, F1OpensTheLatestNews) {
    Step(
        "help-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    display->Key(keys::F(1));
    const Screen s = Step("help-latest-news", [](const Screen& s) {
        const ScreenEntry* page = s.window("PagrBrowserDialog");
        const ScreenEntry* document = Document(s, "Plovan最新更新");
        return page && page->has("active") && document && document->text.find("更新日期：") != std::string::npos &&
               document->text.find("多股K线") != std::string::npos;
    });
    display->Key(keys::F(4), keys::Alt);
    Step("help-closed", [](const Screen& s) { return !s.window("PagrBrowserDialog"); });
}

}  // namespace apptest::tour
