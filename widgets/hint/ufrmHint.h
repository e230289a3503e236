#pragma once

// TFormHint: the borderless pop-up that shows a hint as lines of text or as
// a web page, reused for every hint of a frame. Callers place it and show or
// close it. The page goes through a restricted browser view: its menus only
// on selections and links, F5 swallowed, no host object for scripts, no
// drops, no history and no cache. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

class QPlainTextEdit;
class QWidget;

namespace widgets {

// The hint's text cut into lines at ";": empty pieces are dropped, a
// trailing separator leaves one empty last line. The form shows a carriage
// return inside a line as a line break.
std::vector<std::string> HintLines(const std::string& AMessage);

// The restricted browser's rules, as its view applies them.
// The browser's own menu only for menu kinds with the bit 4 (selections, links).
bool RestrictedBrowserShowsMenu(std::uint32_t AMenuID);
// A key-down of F5 is swallowed so the page cannot be reloaded from the keyboard.
bool RestrictedBrowserSwallowsKey(std::uint32_t AMessage, std::uint32_t AKey);

// Navigation flags: no history entry, no cache read or write, auto-search.
inline constexpr std::uint32_t kHintNavigateFlags = 30;

// A browser view as the browser library hands it out; it keeps the rules
// above and offers scripts no host object and accepts no drops.
class IRestrictedBrowserView {
public:
    virtual ~IRestrictedBrowserView() = default;
    virtual QWidget* Widget() = 0;
    virtual void Navigate(const std::string& AUrl, std::uint32_t AFlags) = 0;
    virtual void Stop() = 0;
};
// Makes the view inside the parent; null when no browser is installed.
using TRestrictedBrowserFactory = std::function<std::unique_ptr<IRestrictedBrowserView>(QWidget* AParent)>;
// The browser library sets it when it loads; unset, pages are not shown.
void SetRestrictedBrowserFactory(TRestrictedBrowserFactory AFactory);

class TFormHint {
public:
    TFormHint();
    ~TFormHint();
    TFormHint(const TFormHint&) = delete;
    TFormHint& operator=(const TFormHint&) = delete;

    QWidget* Form() const;
    void SetShowMessage(const std::string& AMessage);
    const std::string& ShowMessage() const { return FMessage; }
    void SetURL(const std::string& AURL);
    // FormClose: stops a page still loading.
    void Close();

    QPlainTextEdit* RichEdit() const { return FRichedit; }
    IRestrictedBrowserView* WebBrowser() const { return FWebBrowser.get(); }

private:
    std::unique_ptr<QWidget> FForm;
    std::string FMessage;
    QPlainTextEdit* FRichedit = nullptr;
    std::unique_ptr<IRestrictedBrowserView> FWebBrowser;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
