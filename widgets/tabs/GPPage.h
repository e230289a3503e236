#pragma once

// TGPPage: the top-level container of a quote page. It carries the page's
// type, page group and associated markets (the market key under which its
// widgets' settings are stored), its current code, and the flag the
// settings serialiser alternates. A page holds no data object of its own.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "widgets/frame/ContainerObject.h"

#include <set>
#include <string>

namespace widgets {

enum class PageTypes { ptNone = 0, ptMinute = 1, ptKLine = 2 };

class TGPPage : public TContainerObject {
public:
    TGPPage();

    std::string_view ClassName() const override { return "TGPPage"; }
    int GetWidgetType() const override { return kWidgetTypePage; }
    // A page only notifies: relations on it are refused with a message.
    void SetRelateCode(const std::string& v) override;

    // Gives the keyboard focus to the page's default widget: the plain page
    // has none, pages of the quote views do.
    virtual void SetDefFocus() {}
    // Whether the frame's focused object lies inside the page (the page
    // itself does not count).
    virtual bool HasFocusedChild() const;

    static const char* PageTypeName(PageTypes t);

    PageTypes PageType() const { return FPageType; }
    void SetPageType(PageTypes v) { FPageType = v; }
    // Sorted, duplicates ignored.
    const std::set<std::string>& AssocMarkets() const { return FAssocMarkets; }
    void AddAssocMarket(const std::string& m) { FAssocMarkets.insert(m); }
    void ClearAssocMarkets() { FAssocMarkets.clear(); }
    // Read: the markets concatenated in order; write: the pieces of the text
    // split at commas, leading blanks dropped.
    std::string Markets() const;
    void SetMarkets(const std::string& v);
    const std::string& PageGroup() const { return FPageGroup; }
    void SetPageGroup(const std::string& v) { FPageGroup = v; }
    bool Cached() const { return FCached; }
    void SetCached(bool v) { FCached = v; }
    bool UnSerialized() const { return FUnSerialized; }
    void SetUnSerialized(bool v) { FUnSerialized = v; }
    // The code text when the page has one, else empty; writing sets the code
    // flag and stores a text of at most 50 characters.
    std::string CurrentCode() const;
    void SetCurrentCode(const std::string& v);
    // The current code's security name, as the frame's security look-up
    // gives it (the application cache's without a frame); empty without a
    // code or when the security is unknown.
    std::string CurrentName() const;

    // Tells the frame a security code first, so the current sector's list
    // follows it, then passes the code on as any widget does.
    void FireSetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;

    // The page's state for the frame's page history: the first market, the
    // ID, the code, and each widget's own record (children before their
    // container, the page itself last) under its decimal ID.
    void OnSavePageUndoData(TPageUndoData& data);
    // Hands each widget its stored record, gives the frame's current page
    // the stored code and passes that code on.
    void OnLoadPageUndoData(TPageUndoData& data);

private:
    PageTypes FPageType = PageTypes::ptNone;
    std::set<std::string> FAssocMarkets;
    std::string FPageGroup;
    bool FCached = false;
    bool FUnSerialized = false;
};

}  // namespace widgets
