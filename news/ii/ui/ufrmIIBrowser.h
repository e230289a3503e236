#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <QWidget>

#include "core/contracts/IPagr.h"
#include "news/ii/uZrIIType.h"

class IZrContext;
class QLineEdit;
class QToolButton;

// The information pages' item browser: an address line, a favourites
// button and an embedded browser page; the pop-up window around it opens an
// item or one of its attachments. Main thread.
namespace news::ii {

class TfrmIIGlobalBrowser : public QWidget {
public:
    TfrmIIGlobalBrowser(IZrContext* AContext, QWidget* AParent = nullptr);
    ~TfrmIIGlobalBrowser() override;

    // Makes the embedded page once.
    void Init();
    void Navigate(const TZrIINewsInfo& AInfo);
    void NavigateURL(const std::string& AURL);
    void NavigateComplete(const std::string& AURL);

    // The add-to-favourites step for the shown item.
    std::function<void(const TZrIINewsInfo&)> OnAddFavorite;
    std::function<void()> OnClose;

    IZrPagrPage* PagrPage() const { return FPagrPage.get(); }
    std::string Address() const;
    void btn1Click();

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void PlacePage();

    IZrContext* FContext;
    TZrIINewsInfo FNewsInfo;
    ZrPtr<IZrPagrPage> FPagrPage;
    bool FisFirst = false;
    QWidget* pnlAddress = nullptr;
    QLineEdit* edtAddress = nullptr;
    QToolButton* btn1 = nullptr;
    QWidget* pnlBrowser = nullptr;
};

class TfrmIIBrowserMgr;

class TfrmIIBrowser : public QWidget {
public:
    // A window of its own that frees itself when closed.
    TfrmIIBrowser(IZrContext* AContext, TfrmIIBrowserMgr* AManager, QWidget* AMainForm = nullptr);
    ~TfrmIIBrowser() override;

    // The item, or its AttechmentID-th attachment (from 1); an attachment
    // outside the item's list loads nothing.
    void Navigate(const TZrIINewsInfo& AInfo, bool AIsAttechment, std::uint8_t AAttechmentID);
    TfrmIIGlobalBrowser* Browser() const { return FBrowser; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    TfrmIIBrowserMgr* FManager;
    TfrmIIGlobalBrowser* FBrowser;
};

// The open item browsers; its destruction closes every one.
class TfrmIIBrowserMgr {
public:
    ~TfrmIIBrowserMgr();
    void AddBrowser(TfrmIIBrowser* ABrowser);
    void RemoveBrowser(TfrmIIBrowser* ABrowser);
    std::size_t Count();

private:
    std::mutex FLock;
    std::vector<TfrmIIBrowser*> FBrowserLst;
};

}  // namespace news::ii
