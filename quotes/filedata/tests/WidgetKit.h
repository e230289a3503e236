/*
 * Builds a whole page in memory for a test: SetUp fills the global file-data services with
 * closures over the fixture, Place puts the page on a window surface, and Paint or SavePng work on
 * that surface. Widgets reach the cache, sectors and images through the frame, and the session and
 * URL templates through the services. Because those services are shared by the process, a derived
 * fixture that overrides SetUp or TearDown must call the base one, and Place must come before any
 * painting.
 */
#pragma once

// What the file-data widgets' tests share: a page frame over a real window
// surface with the scheme's colours, securities in a shared cache, a
// context whose session names the subject server, URL templates read by the
// real URL manager, a frame window whose hint window records what it shows,
// and writing the surface as PNG.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/tests/ContractFakes.h"
#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "core/sector/tests/SectorFakes.h"
#include "core/url/UrlMgr.h"
#include "outside/cache/ZrCache.h"
#include "platform/paths/Paths.h"
#include "quotes/filedata/FileDataServices.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::filedata::test {

// The p names become the query keys, as in /Subject/List.aspx?t=1&v=... for SubjectList. SetUp
// writes this text to a file because the URL manager is built from a path.
inline constexpr const char* kUrlTemplates = R"(<?xml version="1.0" encoding="UTF-8"?>
<Root>
  <UrlItem name="SubjectList"><url>/Subject/List.aspx</url><PARAMS><p name="t"/><p name="v"/></PARAMS></UrlItem>
  <UrlItem name="SubjectTrackList"><url>/Subject/Track.aspx</url><PARAMS><p name="t"/><p name="id"/></PARAMS></UrlItem>
  <UrlItem name="SubjectTrackContent"><url>/Subject/Content.aspx</url><PARAMS><p name="t"/><p name="id"/></PARAMS></UrlItem>
  <UrlItem name="SubjectAffectCause"><url>/Subject/Cause.aspx</url><PARAMS><p name="t"/><p name="id"/><p name="code"/></PARAMS></UrlItem>
</Root>)";

// The frame's hint window as the widgets see it: records what it shows.
struct HintLog : ::widgets::IFrameHint {
    // This list, bounds and pages grow together: entry k of each describes the same showing. Close
    // leaves them alone, so a test can still check a hint that has gone.
    std::vector<std::string> shown;
    std::vector<gfx::Rect> bounds;
    std::vector<bool> pages;  // a page, or a text
    bool visible = false;
    // Only an identity to compare, neither owned nor dereferenced here. It keeps its old value
    // after Close, which is why Owner() checks visible first.
    const void* owner = nullptr;

    void ShowAt(const gfx::Rect& r, const std::string& t, const void* o) override {
        pages.push_back(false);
        show(r, t, o);
    }
    void ShowPageAt(const gfx::Rect& r, const std::string& u, const void* o) override {
        pages.push_back(true);
        show(r, u, o);
    }
    void Close() override { visible = false; }
    bool IsShown() const override { return visible; }
    const void* Owner() const override { return visible ? owner : nullptr; }

private:
    void show(const gfx::Rect& r, const std::string& t, const void* o) {
        shown.push_back(t);
        bounds.push_back(r);
        visible = true;
        owner = o;
    }
};
// A window surface whose frame has that hint window.
class HintHost : public ::widgets::test::TestHost {
public:
    // The log is held by reference, so its records outlast a change of host.
    HintHost(int width, int height, HintLog& hint) : TestHost(width, height, false), hint_(hint) {}
    ::widgets::IFrameHint* FrameHint() override { return &hint_; }

private:
    HintLog& hint_;
};

class Frame : public ::widgets::TGraphicsFrameEx {
public:
    // The graphics are removed here rather than left to the base destructor, because by then the
    // members below are destroyed and virtual calls no longer reach these overrides.
    ~Frame() override { RemoveAllGraphics(); }
    ZrPtr<IZrSecurity> GetSecurityByCode(const std::string& code) const override {
        return cache ? cache->GetSecurity(code) : nullptr;
    }
    const gfx::ImageList* GetImageList(const std::string& name) const override {
        return name == "subject" ? &flags : nullptr;
    }
    ZrPtr<IZrSector> GetSectorByName(const std::string& name) override {
        auto it = sectors.find(name);
        return it == sectors.end() ? nullptr : it->second;
    }
    // Not owned; the fixture's ZrPtr keeps it alive. While it is null, every code is unknown.
    IZrCache* cache = nullptr;
    gfx::ImageList flags{12, 12};
    // Empty unless a test fills it, so by default no name has a sector and subject requests carry
    // empty sector ids.
    std::map<std::string, ZrPtr<IZrSector>> sectors;
};

struct WidgetBoard : ::testing::Test {
    testkit::TempDir dir{"filedatawidgets"};
    ZrPtr<cachelib::TZrCache> cache{new cachelib::TZrCache};
    ZrPtr<zrfakes::Context> context = zrMake<zrfakes::Context>();
    ZrPtr<zrfakes::Session> session = zrMake<zrfakes::Session>();
    std::unique_ptr<core::TURLMgr> urls;
    ::widgets::TColorMgrEx scheme;
    std::unique_ptr<HintHost> host;
    Frame frame;
    ::widgets::TGPPage* page = new ::widgets::TGPPage;
    HintLog hints;
    std::vector<TSubjectDetailRequest> details;

    void SetUp() override {
        // Keeps whatever goes to the user directory inside this test's temporary directory.
        platform::paths::setUserDir(dir / "user");
        // Here and below, further ZrPtrs are made from a raw pointer that another ZrPtr already
        // holds, which relies on the count living in the object itself.
        context->cache = ZrPtr<IZrCache>(cache.get());
        context->session = ZrPtr<IZrSession>(session.get());
        urls = std::make_unique<core::TURLMgr>(dir.write("HQ/UrlFactory.xml", kUrlTemplates));
        TFileDataServices& s = FileDataServices();
        s.Context = [this] { return ZrPtr<IZrContext>(context.get()); };
        s.UrlItem = [this](const std::string& n) { return urls->GetTheUrlItem(n); };
        // Stands in for the detail form: the request is recorded and no dialog blocks the test.
        s.OpenSubjectDetail = [this](const TSubjectDetailRequest& r) { details.push_back(r); };
        frame.cache = cache.get();
        frame.m_colorMgr = &scheme;
    }
    void TearDown() override {
        // The widgets go first, while the services they may call still work. The services are
        // reset next, since their closures capture this fixture and must not outlive it.
        frame.RemoveAllGraphics();
        FileDataServices() = TFileDataServices{};
        platform::paths::setUserDir({});
    }
    // The frame on a window surface of that size, with the page filling it.
    void Place(int width, int height) {
        host = std::make_unique<HintHost>(width, height, hints);
        frame.AttachHost(host.get());
        page->SetID(1);
        page->SetAlign(::widgets::TAlign::alClient);
        page->SetVisible(true);
        // Child widgets should be on the page before this point, as the frame collects the
        // receivers of messages when the page is added.
        frame.AddGraphics(page);
        frame.SetCurPage(page);
    }
    void AddSecurity(const std::string& code, const std::string& name) {
        cache->AddSecurity(ZrPtr<IZrSecurity>(new fakes::Security(code, name, "A")));
    }
    void Paint() {
        // Invalidates the whole client area, so everything is redrawn; UpdateWindow alone paints
        // only what is already invalid.
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }
    // The window surface as a PNG in the build folder.
    void SavePng(const std::string& name) {
        const gfx::Bitmap& b = *host->Surface();
        QImage out(b.width(), b.height(), QImage::Format_RGB32);
        // The surface holds one value per pixel in rows without padding, hence the index y * width
        // + x. Format_RGB32 ignores alpha.
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                out.setPixel(x, y, b.bits()[y * b.width() + x]);
        const std::filesystem::path file = testkit::binDir().parent_path() / name;
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
};

}  // namespace quotes::filedata::test
