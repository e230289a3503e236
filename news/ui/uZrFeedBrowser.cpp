/*
 * Hosts one browser page inside a panel: Navigate and ShowHtml create it on demand through Ensure,
 * and an event filter on the panel passes on its size. ShowHtml goes through a file and then
 * Navigate, so afterwards Shown() gives the file's address while Html() keeps the markup.
 */
#include "news/ui/uZrFeedBrowser.h"

#include <QEvent>
#include <QUrl>
#include <QWidget>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ISession.h"
#include "platform/file/AtomicFile.h"

namespace news::ui {

TZrFeedBrowser::TZrFeedBrowser(QWidget* APanel, std::filesystem::path APageFile)
    : QObject(APanel),
      FPanel(APanel),
      FPageFile(std::move(APageFile)),
      FPage(*APanel, widgets::TPagrContent::FromServer) {
    FPanel->installEventFilter(this);
}

TZrFeedBrowser::~TZrFeedBrowser() {
    // The handler set in Ensure refuses every close, so it is taken off before the page is
    // released.
    if (IZrPagrPage* page = FPage.Page())
        page->SetOnPageCloseQuery(nullptr);
    FPage.Release();
}

void TZrFeedBrowser::Ensure() {
    if (FPage.Page())
        return;
    const ZrPtr<IZrAddIn> addIn = GetNewsAddIn();
    const ZrPtr<IZrContext> context = addIn ? addIn->GetContext() : nullptr;
    // An embedded view never closes itself.
    if (IZrPagrPage* page = FPage.Make(context.get()))
        page->SetOnPageCloseQuery([](void*, bool& ACanClose) { ACanClose = false; });
}

void TZrFeedBrowser::Navigate(const std::string& AURL) {
    FThread.check();
    // Stored before the page is made, so Shown() answers even when no page could be created.
    FShown = AURL;
    Ensure();
    if (IZrPagrPage* page = FPage.Page())
        page->Navigate(AURL);
}

void TZrFeedBrowser::ShowHtml(const std::string& AHtml) {
    FThread.check();
    FHtml = AHtml;
    std::error_code ec;
    std::filesystem::create_directories(FPageFile.parent_path(), ec);
    platform::file::writeFileAtomic(FPageFile, {AHtml}, platform::file::Flush::Lazily);
    // A page of our own is a local file: the browser takes it as a file address.
    Navigate(QUrl::fromLocalFile(QString::fromStdString(FPageFile.string())).toString().toStdString());
}

bool TZrFeedBrowser::eventFilter(QObject* AWatched, QEvent* AEvent) {
    IZrPagrPage* page = FPage.Page();
    // There is no page before the first Navigate, so earlier resizes are simply passed on.
    if (AWatched == FPanel && page && (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::Show)) {
        page->SetPageWidth(FPanel->width());
        page->SetPageHeight(FPanel->height());
        if (AEvent->type() == QEvent::Show)
            page->Show();
    }
    // The event goes on to the panel, which still does its own resizing and showing.
    return QObject::eventFilter(AWatched, AEvent);
}

}  // namespace news::ui
