#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrTypes.h"
#include "news/uZrFinaInfoTypes.h"

class IZrChildPage;

namespace news {

class TZrFinaView;
class TZrInfoColumnItem;

// One information-centre page as the manager drives it.
class IZrFinaInfoPage {
public:
    virtual ~IZrFinaInfoPage() = default;
    // Its main frame shows the type.
    virtual void ShowInfoType(std::uint8_t AType) = 0;
    // What the master page activates (null: nothing to activate).
    virtual IZrChildPage* ChildPage() = 0;
    // Asks the main frame to rebuild its column tree on its own queue.
    virtual void PostRebuild() = 0;
    // Whether content windows of this page show their tool bar.
    virtual bool ShowContentToolBar() = 0;
    // False once the page is gone (Qt frees it with its master page).
    virtual bool Alive() const = 0;
};

// The pages and dialogs of the information centre, which the user-interface
// layer gives the manager. Main thread.
class IZrFinaInfoUi {
public:
    virtual ~IZrFinaInfoUi() = default;
    // A new page of the kind in the master page's window (maximised, no border).
    virtual std::unique_ptr<IZrFinaInfoPage> CreateFinanceInfoForm(TZrFinaUIType AKind, ZrHandle AParent) = 0;
    // The process's one RSS reader and Hong Kong news pages (made on first
    // call in the master page's window, activated every time).
    virtual void ShowRSSNews(ZrHandle AParent) = 0;
    virtual void ShowETNNews(ZrHandle AParent) = 0;
    // A content window of the item with its content file, beside the page.
    virtual void ShowInfoContent(IZrFinaInfoPage& APage, const TZrRecordItem& AItem, std::uint8_t AType,
                                 const std::string& AStockCode, const std::string& AFile) = 0;
    // The subscription editor of the type on the condition; true on OK.
    virtual bool EditSubscribe(std::uint8_t AType, TZrFinaInfoCondition& ACondition, const TStringList& ASources,
                               TZrInfoColumnItem* ARoot) = 0;
    // The subscription the user picks; null when cancelled.
    virtual PZrFinaInfoCondition SelectSubscribe(const TZrFinaInfoConditions& AList) = 0;
    // The advanced search of the type on the condition; true on OK.
    virtual bool EditAdvSearch(std::uint8_t AType, TZrFinaInfoCondition& ACondition, const TStringList& ASources,
                               TZrInfoColumnItem* ARoot) = 0;
    // The column chooser ("字段自定义"); true on OK.
    virtual bool AdjustFields(const TZrFinaView& AView, std::vector<PZrFinaInfoField>& ACurrent) = 0;
};

// Stands in until the pages exist: makes no pages and cancels every dialog.
std::unique_ptr<IZrFinaInfoUi> NewNullFinaInfoUi();

}  // namespace news
