#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "platform/thread/ThreadAffinity.h"

class IZrContext;
class QPushButton;
class QTableWidget;
namespace core {
class TURLMgr;
}

// The Hong Kong institution-views list (command 21516): report titles for
// the current security or, page by page, for all Hong Kong stocks; a
// double-click opens a report in an embedded browser page. The list is
// fetched by the downloader; its answer fills the grid when it comes.
// Modal; main thread only.
namespace quotes::addin::personal {

class TZrHKNewsList;

class TfrmHKNews : public QDialog {
public:
    explicit TfrmHKNews(QWidget* AOwner = nullptr);
    ~TfrmHKNews() override;

    // The context (its cache's "vasko", its session's "hkreport" server),
    // the URL templates and the frame factory's current code.
    void SetContext(IZrContext* AValue, const core::TURLMgr* AUrls, std::function<std::string()> ACurrentCode);
    // Prepares (PrepareHKNews) and shows the dialog modally.
    void ShowHKNews(bool AIsSecurity);
    // Caption, paging links and the first request, without showing.
    void PrepareHKNews(bool AIsSecurity);

    void rulfirstClick();
    void rulpriorClick();
    void rulnextClick();
    void rulcloseClick();
    void vstHKNewsDblClick();

    QTableWidget* vstHKNews;
    QPushButton* rulfirst;
    QPushButton* rulprior;
    QPushButton* rulnext;
    QPushButton* rulclose;
    TZrHKNewsList* List() { return FList.get(); }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FillGrid();
    bool HandleKey(int AKey);

    IZrContext* FContext = nullptr;
    std::function<std::string()> FCurrentCode;
    std::unique_ptr<TZrHKNewsList> FList;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin::personal
