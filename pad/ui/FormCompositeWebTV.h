#pragma once

// TfrmCompositeWebTV: the pad component window that shows a page of videos
// instead of a widget frame. It loads the address of the URL item "WebTV"
// on every show and, each time a document has loaded, trims the page down
// to its player (pad/WebVideoTrim.h). The browser comes from the browser
// library through a factory; without one the splash text stays. Main
// thread only.

#include "pad/ui/FormComposite.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace core {
class TURLMgr;
}

namespace pad::ui {

// A restricted browser view with what the trim needs of its document.
class IWebVideoBrowser {
public:
    virtual ~IWebVideoBrowser() = default;
    virtual QWidget* Widget() = 0;
    virtual void Navigate(const std::string& AUrl) = 0;
    // Runs a script in the document that just completed.
    virtual void RunScript(const std::string& AScript) = 0;
    // Called for every completed document (the page and each of its
    // frames); AHasBody false for one without an HTML body.
    std::function<void(bool AHasBody)> OnDocumentComplete;
};
using TWebVideoBrowserFactory = std::function<std::unique_ptr<IWebVideoBrowser>(QWidget* AParent)>;
// The browser library sets it when it loads; unset, no page is shown.
void SetWebVideoBrowserFactory(TWebVideoBrowserFactory AFactory);

class TfrmCompositeWebTV : public TFormCompositeExt {
public:
    TfrmCompositeWebTV(const PadWindowLink& link, ICompositeHost* host, const core::TURLMgr* AUrlMgr,
                       QWidget* owner = nullptr);
    ~TfrmCompositeWebTV() override;

    QLabel* Splash() const { return pnlSplash; }
    IWebVideoBrowser* Browser() const { return m_browser.get(); }
    void DocumentComplete(bool AHasBody);

protected:
    void SkinFormCreate() override;
    void SkinFormResize() override;
    void SkinFormShow() override;

private:
    const core::TURLMgr* FUrlMgr;
    QLabel* pnlSplash = nullptr;
    std::unique_ptr<IWebVideoBrowser> m_browser;
};

}  // namespace pad::ui
