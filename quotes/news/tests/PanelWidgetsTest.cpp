// The portal links strip, the picture box and label and the adviser button
// on a frame, offscreen; and the picture of a news list above a ticker.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstdlib>
#include <fstream>

#include "core/url/UrlMgr.h"
#include "platform/paths/Paths.h"
#include "quotes/news/NewsWidgetServices.h"
#include "quotes/news/UGPIMButton.h"
#include "quotes/news/UGPPictureBox.h"
#include "quotes/news/UGPScrollNews.h"
#include "quotes/news/UGPSorvikAd.h"
#include "quotes/news/UNimraHQBaseWidget.h"
#include "quotes/news/tests/NewsFixtures.h"
#include "quotes/news/tests/NewsWidgetFakes.h"
#include "quotes/news/uGPScrollNewsControl.h"
#include "testkit/TempDir.h"
#include "widgets/frame/tests/FrameTestKit.h"

using namespace quotes::news;
using namespace newstest;

namespace {

// A security made from a code and a type. The stock code is the part before the first dot,
// "510050" for "510050.SH"; without a dot it is the whole code.
struct Security : TZrRefCounted, IZrSecurity {
    std::string code, type;
    Security(std::string c, std::string t) : code(std::move(c)), type(std::move(t)) {}
    std::string GetZelmCode() override { return code; }
    std::string GetStockCode() override { return code.substr(0, code.find('.')); }
    std::string GetStockName() override { return code; }
    std::string GetStockType() override { return type; }
};

class PanelFrame : public ::widgets::test::TestFrame {
public:
    ::widgets::TColorMgrEx colors;
    std::map<std::string, std::string> types;  // code -> stock type
    ::widgets::TColorMgrEx* GetColorMgr() const override { return const_cast<::widgets::TColorMgrEx*>(&colors); }
    // Looks the code up at each call, so a test can fill types after the frame exists. A code that
    // is not in the map has no security.
    ZrPtr<IZrSecurity> GetSecurityByCode(const std::string& code) const override {
        auto it = types.find(code);
        return it == types.end() ? nullptr : ZrPtr<IZrSecurity>(zrMake<Security>(code, it->second).get());
    }
};

// The adviser service as the button sees it.
struct QXIM : TZrRefCounted, IQXIM {
    std::vector<std::string> calls;
    TQXIMStateChange handler;
    std::int32_t state = 0;
    void ShowChat() override { calls.push_back("ShowChat"); }
    // Keeps the button's handler, so a test can call it to play a state change coming from the
    // service.
    void SetOnStateChange(TQXIMStateChange h) override {
        calls.push_back("SetOnStateChange");
        handler = std::move(h);
    }
    // Only logs. The handler stays set, which makes a call after Stop possible.
    void Stop() override { calls.push_back("Stop"); }
    void Start() override { calls.push_back("Start"); }
    std::string GetAdviserID() override { return {}; }
    std::string GetAdviserName() override { return {}; }
    std::int32_t GetUnreadCount() override { return 0; }
    std::int32_t GetState() override { return state; }
    void CloseChat() override {}
};

// The first address has no host, so one must come from the session's servers; the second is
// complete. The order of the parameters here is their order in the finished query.
const char* const kPanelWidgetsTemplates = R"(<?xml version="1.0" encoding="UTF-8"?>
<Root>
  <UrlItem name="ZelmAD_News"><url>/stock/ad.aspx</url>
    <PARAMS><p name="k"/><p name="c"/><p name="code"/><p name="t"/><p name="sc"/></PARAMS></UrlItem>
  <UrlItem name="ZelmHome"><url>http://www.zelm.example/</url></UrlItem>
</Root>)";

class Panels : public ::testing::Test {
protected:
    // Builds the surroundings before any widget exists: install root, address templates, services,
    // then the context with its session and cache. The previous root is read first because
    // TearDown has to put it back.
    void SetUp() override {
        oldRoot = platform::paths::installRoot();
        platform::paths::setInstallRoot(dir.path());
        std::filesystem::create_directories(dir.path() / "res");
        // The temporary stream closes at the end of this statement, so the file is complete when
        // TURLMgr reads it on the next line.
        std::ofstream(dir.path() / "UrlFactory.xml") << kPanelWidgetsTemplates;
        urls = std::make_unique<core::TURLMgr>(dir.path() / "UrlFactory.xml");
        // The function captures this fixture, so it must not stay in the global services after the
        // test; TearDown clears them.
        NewsWidgetServices().UrlItem = [this](const std::string& n) { return urls->GetTheUrlItem(n); };
        NewsWidgetServices().WorkArea = [] { return gfx::Rect{0, 0, 1600, 860}; };
        session = zrMake<zrfakes::Session>();
        session->servers = {{"sorviksearch", "so.zelm.example"}};
        cache = zrMake<Cache>();
        context = zrMake<NewsContext>();
        // Context and fixture share the same session and cache objects, so a test can change them
        // after its widgets are placed.
        context->session = ZrPtr<IZrSession>(session.get());
        context->cache = ZrPtr<IZrCache>(cache.get());
        TNimraHQBaseWidget::SetContextForTests(ZrPtr<IZrContext>(context.get()));
        frame.AttachHost(&host);
    }
    void TearDown() override {
        // Widgets go first, while the context and services they may use on destruction are still
        // in place.
        frame.RemoveAllGraphics();
        TNimraHQBaseWidget::SetContextForTests(nullptr);
        NewsWidgetServices() = {};
        platform::paths::setInstallRoot(oldRoot);
    }
    template <class W>
    W* place(W* w, gfx::Rect at, const std::string& code = "") {
        // Brings a widget up in the order the tests rely on: id and code first, then the frame,
        // the rectangle, OnInitialize and OnFirstShow. Properties that must be known at
        // initialization are set before calling place. The frame takes the widget over, so the
        // returned pointer ends with RemoveAllGraphics.
        w->SetID(static_cast<std::uint32_t>(++ids));
        w->SetVisible(true);
        if (!code.empty()) {
            quotedata::CodeData c{};
            c.t = 1;
            c.SetZelmCode(code);
            w->StoreCode(c);
        }
        frame.AddGraphics(w);
        w->SetControlRect(at, false);
        w->OnInitialize();
        w->OnFirstShow();
        return w;
    }
    // Puts a logged-in user of this type in the shared cache. Call it before place, so the widget
    // already finds the user when it is initialized.
    void user(const std::string& type) {
        auto u = zrMake<zrfakes::PlovanUser>();
        u->loginUserType = type;
        cache->SetObject("IPlovanUser", ZrPtr<IZrUnknown>(static_cast<IPlovanUser*>(u.get())));
    }
    // The visible slots as digits, in the same notation as the model's tests: "4789" means slots
    // 4, 7, 8 and 9.
    static std::string visible(TGPSorvikAd* ad) {
        std::string s;
        for (int i = 0; i < kSorvikSlots; ++i)
            if (ad->Link(i)->Visible())
                s += std::to_string(i);
        return s;
    }

    // Members are destroyed in reverse order, so the folder outlives the address manager that was
    // loaded from it.
    testkit::TempDir dir;
    std::filesystem::path oldRoot;
    std::unique_ptr<core::TURLMgr> urls;
    ZrPtr<zrfakes::Session> session;
    ZrPtr<Cache> cache;
    ZrPtr<NewsContext> context;
    ::widgets::test::TestHost host{600, 400, true};
    // Declared after host and therefore destroyed before it, since the frame points to the host.
    PanelFrame frame;
    int ids = 0;
};

}  // namespace

TEST_F(Panels, PortalLinksFollowTheSecurityAndTheUser) {
    frame.types = {{"600000.SH", "S"}, {"510050.SH", "J"}};
    auto* ad = place(new TGPSorvikAd, {0, 0, 600, 24}, "600000.SH");
    // Type S on this market without a user shows slots 4 and 7 to 9; the change to type J below
    // brings in 0 to 3 instead of 4.
    EXPECT_EQ(visible(ad), "4789");
    EXPECT_EQ(ad->Link(4)->Caption(), "更多市场热点");
    EXPECT_EQ(ad->Link(8)->Caption(), "http://www.zelm.example/");

    quotedata::CodeData code{};
    code.t = 1;
    code.SetZelmCode("510050.SH");
    ad->StoreCode(code);
    // The new code must be stored first; this call then works out visibility, addresses and layout
    // from it.
    ad->OnChangeCode();
    EXPECT_EQ(visible(ad), "0123789");
    // The host comes from the session's server entry, the path and parameter order from the
    // template, and the last value is the code without its market.
    EXPECT_EQ(ad->Link(1)->Url(), "http://so.zelm.example/stock/ad.aspx?k=gbgg&c=news&code=510050.SH&t=3&sc=510050");
    EXPECT_EQ(ad->Link(0)->ControlRect(), (gfx::Rect{5, 5, 32, 21}));

    // A click opens the link over the work area; a label opens nothing.
    ASSERT_TRUE(ad->Link(1)->OpenLink());
    // ASSERT rather than EXPECT, because the next lines index the first page.
    ASSERT_EQ(context->pagr->pages.size(), 1u);
    EXPECT_EQ(context->pagr->pages[0]->navigated.at(0), ad->Link(1)->Url());
    // The page takes the full width of the work area set in SetUp.
    EXPECT_EQ(context->pagr->pages[0]->width, 1600);
    EXPECT_FALSE(ad->Link(7)->OpenLink());
    // Without the portal server the links have no host and open nothing.
    session->servers.clear();
    // The strip is made to rebuild its links here, and this is when the emptied server list takes
    // effect.
    ad->OnSizeChange();
    EXPECT_FALSE(ad->Link(0)->OpenLink());
    EXPECT_EQ(context->pagr->pages.size(), 1u);
}

TEST_F(Panels, PartnerUsersSeeNoHomeLinks) {
    user("5");
    frame.types = {{"600000.SH", "S"}};
    auto* ad = place(new TGPSorvikAd, {0, 0, 600, 24}, "600000.SH");
    EXPECT_EQ(visible(ad), "0123");
    // For this user type the links use a host of their own instead of the session's search server.
    EXPECT_NE(ad->Link(0)->Url().find("http://partner-search.zelm.example/"), std::string::npos);
}

TEST_F(Panels, PictureBoxCentresAlignsAndLoadsAPathOnce) {
    writeBmp(dir.path() / "p.bmp", 40, 20, 0xFF0000);
    auto* box = new TGPPictureBox;
    box->SetBkgndColorStr("HQC_BACKGD");
    box->SetShowPicturePath((dir.path() / "p.bmp").string());
    box->SetShowPicturePath((dir.path() / "p.bmp").string());
    box->SetShowPicturePath((dir.path() / "missing.bmp").string());  // ignored
    place(box, {0, 0, 100, 50});
    // The same path a second time is not read again, and the missing file neither counts as a load
    // nor replaces the picture.
    EXPECT_EQ(box->Control()->Loads(), 1);
    EXPECT_EQ(box->Control()->ShowPicture().width(), 40);

    ::widgets::test::TestHost pixels{100, 50, false};
    // This host has a real surface, so painting can be checked pixel by pixel; the fixture's own
    // host is only for calls.
    frame.AttachHost(&pixels);
    frame.InvalidateRect({0, 0, 100, 50}, true);
    frame.UpdateWindow();
    gfx::Bitmap& surface = *pixels.Surface();
    const gfx::Color red = gfx::rgb(0xFF, 0, 0);
    // Centred, the 40 x 20 picture covers x 30 to 69 and y 15 to 34. These are its two opposite
    // corners, and the next two points lie just outside.
    EXPECT_EQ(surface.pixel(30, 15), red);
    EXPECT_EQ(surface.pixel(69, 34), red);
    EXPECT_NE(surface.pixel(29, 15), red);
    EXPECT_NE(surface.pixel(70, 35), red);

    // Alignment words work in upper case too. Bottom right puts the picture at x 60 to 99 and y 30
    // to 49, on the same surface after a repaint.
    box->SetPictureAlign("ALRIGHT,ALBOTTOM");
    frame.InvalidateRect({0, 0, 100, 50}, true);
    frame.UpdateWindow();
    EXPECT_EQ(surface.pixel(60, 30), red);
    EXPECT_EQ(surface.pixel(99, 49), red);
    EXPECT_NE(surface.pixel(59, 30), red);

    // Only web addresses open.
    gfx::Point inside{50, 25};
    box->SetUrl("file:///etc/passwd");
    box->OnLButtonDown(0, inside);
    EXPECT_TRUE(context->pagr->pages.empty());
    box->SetUrl("https://www.zelm.example/ad");
    box->OnLButtonDown(0, inside);
    ASSERT_EQ(context->pagr->pages.size(), 1u);
    EXPECT_EQ(context->pagr->pages[0]->width, 1024);
    // The local host is destroyed when the test body ends, before TearDown works with the frame,
    // so the frame must point to the fixture's host again.
    frame.AttachHost(&host);
}

TEST_F(Panels, LabelWritesItsTextAndBorders) {
    auto* label = place(new TGPLabel, {0, 0, 120, 30});
    label->SetText("标签");
    label->SetBorderLeft(true);
    label->SetBorderTop(true);
    EXPECT_EQ(label->Caption(), "标签");
    ::widgets::test::TestHost pixels{120, 30, false};
    frame.AttachHost(&pixels);
    frame.InvalidateRect({0, 0, 120, 30}, true);
    frame.UpdateWindow();
    gfx::Bitmap& surface = *pixels.Surface();
    const gfx::Color border = frame.colors.GetColor("HQC_BORDER");
    // The corner belongs to both borders; the next two points test the top and the left one
    // separately.
    EXPECT_EQ(surface.pixel(0, 0), border);
    EXPECT_EQ(surface.pixel(60, 0), border);
    EXPECT_EQ(surface.pixel(0, 20), border);
    EXPECT_NE(surface.pixel(119, 20), border);  // no right border
    frame.AttachHost(&host);
}

TEST_F(Panels, AdviserButtonWithoutServiceShowsOnlineAndSaysOffline) {
    writeBmp(dir.path() / "res" / "IM1.bmp", 16, 16, 0x00FF00);
    auto* b = place(new TGPIMButton, {0, 0, 30, 30});
    EXPECT_EQ(b->Interval(), 500);
    EXPECT_EQ(b->Images().count(), 1);
    // The picture and the hint follow different rules: with no service in the cache the state
    // stays online, while the hint below says the adviser is offline.
    EXPECT_EQ(b->State(), TIMStateFlag::sfOnLine);
    gfx::Point inside{10, 10};
    b->OnMouseMove(0, inside);
    EXPECT_EQ(frame.hint, "您的投资顾问不在线");
    EXPECT_TRUE(frame.hintShown);
    EXPECT_TRUE(b->MouseHover());
    b->OnLButtonDblClk(0, inside);  // nothing to open
    EXPECT_EQ(b->State(), TIMStateFlag::sfOnLine);
}

TEST_F(Panels, AdviserButtonFlashesOnAMessageAndShowsMissingPicturesShifted) {
    // Only IM1 and IM3: the away picture moves up to index 1.
    writeBmp(dir.path() / "res" / "IM1.bmp", 16, 16, 0x00FF00);
    writeBmp(dir.path() / "res" / "IM3.bmp", 16, 16, 0xFFFF00);
    auto service = zrMake<QXIM>();
    service->state = 1;
    // The service must be in the cache before place, because the button looks it up while being
    // set up and then calls Start and SetOnStateChange, in that order.
    cache->SetObject(kQXIMKey, ZrPtr<IZrUnknown>(static_cast<IQXIM*>(service.get())));
    ::widgets::test::TestHost pixels{30, 30, false};
    // Attached before the button is placed, so the timer it starts later is registered with this
    // host and can be read from pixels.timers.
    frame.AttachHost(&pixels);
    auto* b = place(new TGPIMButton, {0, 0, 30, 30});
    EXPECT_EQ(service->calls, (std::vector<std::string>{"Start", "SetOnStateChange"}));
    EXPECT_EQ(b->Images().count(), 2);
    gfx::Point inside{10, 10};
    b->OnMouseMove(0, inside);
    EXPECT_EQ(frame.hint, "您的投资顾问在线");

    // Repaints and returns the middle pixel, which tells which picture is shown: green for IM1,
    // yellow for IM3, the background colour for none.
    auto paint = [&] {
        frame.InvalidateRect({0, 0, 30, 30}, true);
        frame.UpdateWindow();
        return pixels.Surface()->pixel(15, 15);
    };
    service->handler(1);  // offline: picture 1, which is the away picture
    EXPECT_EQ(paint(), gfx::rgb(0xFF, 0xFF, 0));
    EXPECT_EQ(b->CurImageIndex(), 1);
    service->handler(9);  // unknown codes are ignored
    EXPECT_EQ(b->State(), TIMStateFlag::sfOffLine);

    service->handler(0);  // a message: flashes every 500 ms
    // The message state uses picture 0, and the first phase of the flashing shows it at once,
    // before any timer tick.
    EXPECT_EQ(paint(), gfx::rgb(0, 0xFF, 0));
    ASSERT_NE(b->TimerID(), 0u);
    EXPECT_EQ(pixels.timers.at(b->TimerID()), 500u);
    // Plays one timer tick by hand. It switches to the phase without a picture, so only the
    // background is left.
    frame.WMTimer(b->TimerID());
    EXPECT_FALSE(b->FlickerShown());
    EXPECT_EQ(paint(), frame.colors.GetColor("HQC_BACKGD"));
    // Opening the chat also ends the flashing: the state goes back to online and the timer is
    // removed.
    b->OnLButtonDblClk(0, inside);
    EXPECT_EQ(b->State(), TIMStateFlag::sfOnLine);
    EXPECT_EQ(b->TimerID(), 0u);
    EXPECT_EQ(service->calls.back(), "ShowChat");

    // Freed: the service is stopped and a late call finds nothing.
    TQXIMStateChange late = service->handler;
    // Frees the button, so b must not be used from here on. The handler copied above still exists
    // and is called once more below.
    frame.RemoveAllGraphics();
    EXPECT_EQ(service->calls.back(), "Stop");
    late(0);
    frame.AttachHost(&host);
}

TEST_F(Panels, PictureOfANewsListAboveATicker) {
    ::widgets::test::TestHost pixels{480, 200, false};
    frame.AttachHost(&pixels);
    auto* list = new TGPScrollNews;
    list->SetShowHead(true);
    place(list, {0, 0, 480, 176}, "600000.SH");
    // Packed the way the list expects a download, so the real path of unpacking and parsing runs
    // without a network.
    auto answer = std::make_unique<std::string>(zpack(xmlAnswer()));
    bool release = true;
    // The answer is passed by reference, as a unique_ptr cannot be copied, so the list may take it
    // over; do not read it after this call.
    list->OnDownloadEnd(true, nullptr, answer, release, "", "");
    auto* ticker = new TGPScrollNewsControl;
    // Starts where the list ends: 176 + 24 fills the 200 pixels of the surface.
    place(ticker, {0, 176, 480, 200});
    frame.InvalidateRect({0, 0, 480, 200}, true);
    frame.UpdateWindow();
    const gfx::Bitmap& bmp = *pixels.Surface();
    // Something was drawn in the list's rows and on the ticker's line.
    int lit = 0;
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x)
            lit += bmp.pixel(x, y) == gfx::rgb(0xFF, 0xBF, 0x15) ? 1 : 0;
    EXPECT_GT(lit, 50);
    // Must come before the skip below, which leaves the test body at once and destroys the local
    // host.
    frame.AttachHost(&host);

    const char* bin = std::getenv("TARSK_BIN_DIR");
    // The checks above have run by now; without the variable only the saving of the picture is
    // left out, and the test counts as skipped.
    if (!bin)
        GTEST_SKIP() << "no build folder";
    QImage image(bmp.width(), bmp.height(), QImage::Format_RGB32);
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x) {
            const gfx::Color c = bmp.pixel(x, y);
            // gfx::Color keeps red in the lowest byte while qRgb takes red first: 0x15BFFF is
            // split into 0xFF, 0xBF and 0x15.
            image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    // Written beside the binary folder, not into it: with "/x/build/bin" the file is
    // "/x/build/news-widgets.png".
    const std::filesystem::path out = std::filesystem::path(bin).parent_path() / "news-widgets.png";
    EXPECT_TRUE(image.save(QString::fromStdString(out.string())));
}
