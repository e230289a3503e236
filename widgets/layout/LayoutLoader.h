#pragma once

// The layout loader: turns a layout document into the pages of a graphics
// frame. It chooses the layout by name and the page group by key (and by
// the user's rights among adjacent matching groups), builds the pages and
// their widgets by tag through the widget registry, sets each node's
// attributes as published properties, runs SCRIPT nodes in the frame's
// script context, attaches context menus, adds the pages to the frame and
// initialises them. The pool keeps one loader (one parsed document) per
// layout file. Main thread only: the loader and the pool keep a
// platform::ThreadAffinity and check it at each load; one load at a time per
// loader.

#include "outside/Bindoka/Bindoka.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/tabs/GPPage.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace widgets {

class TGraphicsFrame;

class TzrLayoutLoaderNewArt {
public:
    TzrLayoutLoaderNewArt();
    ~TzrLayoutLoaderNewArt();

    // Reads the document (".xml" is read as ".hqc"); a missing or malformed
    // one leaves no root and every load answers false.
    void LoadConfig(const std::filesystem::path& strFileName);
    // The same from document bytes (tests, the benchmark, the fuzz target).
    void LoadConfigText(std::string_view bytes);
    bool HasDocument() const { return bool(m_Node); }

    // Builds the pages of the layout's page group for APageGroup (else of
    // "GeneralLayout") into the frame; false, with nothing added, when no
    // group matches or a page's ID is taken.
    bool LoadLayout(TGraphicsFrame* AFrame, const std::string& ALayout, const std::string& APageGroup,
                    std::string& DefCode, std::string& DefPage);
    void FirePageInitialize();
    void SetPageFocus(TGPPage* APage);
    TGPPage* GetPageByType(PageTypes APageType) const;
    void ClearScriptSrcList() {}

    const std::string& LayoutPath() const { return FLayoutPath; }
    void SetLayoutPath(const std::string& v) { FLayoutPath = v; }
    const std::string& DefaultCode() const { return FDefaultCode; }
    const std::string& CurrentScriptContext() const { return FCurrentScriptContext; }
    const std::string& PageGroupName() const { return FPageGroupName; }
    // Whether the user holds a function right (the principal's IsAuthorized);
    // unset: none is held.
    std::function<bool(const std::string& right)> IsAuthorized;

    // Sets the node's attributes on the object as published properties (or
    // through a plug-in object).
    static void SetObjectProps(THQBaseWidget& obj, const bindoka::TBinNode& node);

private:
    std::vector<std::string> FindPageGroup(const std::string& ALayout, const std::string& AKey);
    void ResetLoadState();
    int CountGrantedRights(const std::string& permission) const;
    void LoadPageGroup(const bindoka::TBinNode& group);
    void LoadPage(const bindoka::TBinNode& node);
    void LoadObjectAttributes(THQBaseWidget& obj, const bindoka::TBinNode& node);
    void LoadWidgetNode(TContainerObject& container, const bindoka::TBinNode& node);
    void RunScript(const std::string& source);
    void InnerFirePageInitialize(TGraphicsObject* obj);
    static void GenRequestMaster(TContainerObject& cont);
    void DiscardPages();

    std::string FDefaultCode;
    std::string FDefaultPage;
    std::string FPageGroupName;
    TGraphicsFrame* FFrame = nullptr;
    // Pages built by the current load; owned until the frame takes them.
    std::vector<THQBaseWidget*> FPageList;
    std::vector<bool> m_added;
    // The pages of the last load that succeeded (the frame's).
    std::vector<THQBaseWidget*> FLoadedPages;
    std::map<std::string, TGPPage*> FPageTypeList;
    bindoka::TBinDocument m_Doc;
    bindoka::TBinNode m_Node;
    std::string FLayoutPath;
    std::string FCurrentScriptContext;
    platform::ThreadAffinity FThread;
};

// One loader per layout file, by lower-case name.
class TzrlayoutloaderPool {
public:
    void SetLayoutPath(const std::string& v) { FLayoutPath = v; }
    const std::string& LayoutPath() const { return FLayoutPath; }
    TzrLayoutLoaderNewArt* GetLayoutLoader(const std::string& strName);

private:
    std::string FLayoutPath;
    std::map<std::string, std::unique_ptr<TzrLayoutLoaderNewArt>> m_dicLayoutLoader;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
