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
    : QObject(APanel), FPanel(APanel), FPageFile(std::move(APageFile)) {
    FPanel->installEventFilter(this);
}

TZrFeedBrowser::~TZrFeedBrowser() {
    if (FPagrPage)
        FPagrPage->SetOnPageCloseQuery(nullptr);
    FPagrPage = nullptr;
}

void TZrFeedBrowser::Ensure() {
    if (FPagrPage)
        return;
    const ZrPtr<IZrAddIn> addIn = GetNewsAddIn();
    const ZrPtr<IZrContext> context = addIn ? addIn->GetContext() : nullptr;
    const ZrPtr<IZrPagr> pagr = context ? context->GetPagr() : nullptr;
    if (!pagr)
        return;
    FPagrPage = pagr->GetPagrPageEmbedded(context->GetSession().get(), context->GetActiveMasterPage().get(),
                                          reinterpret_cast<ZrHandle>(FPanel));
    if (!FPagrPage)
        return;
    FPagrPage->SetPageLeft(0);
    FPagrPage->SetPageTop(0);
    FPagrPage->SetPageWidth(FPanel->width());
    FPagrPage->SetPageHeight(FPanel->height());
    // An embedded view never closes itself.
    FPagrPage->SetOnPageCloseQuery([](void*, bool& ACanClose) { ACanClose = false; });
    FPagrPage->Show();
}

void TZrFeedBrowser::Navigate(const std::string& AURL) {
    FShown = AURL;
    Ensure();
    if (FPagrPage)
        FPagrPage->Navigate(AURL);
}

void TZrFeedBrowser::ShowHtml(const std::string& AHtml) {
    FHtml = AHtml;
    std::error_code ec;
    std::filesystem::create_directories(FPageFile.parent_path(), ec);
    platform::file::writeFileAtomic(FPageFile, {AHtml}, platform::file::Flush::Lazily);
    // A page of our own is a local file: the browser takes it as a file address.
    Navigate(QUrl::fromLocalFile(QString::fromStdString(FPageFile.string())).toString().toStdString());
}

bool TZrFeedBrowser::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FPanel && FPagrPage && (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::Show)) {
        FPagrPage->SetPageWidth(FPanel->width());
        FPagrPage->SetPageHeight(FPanel->height());
        if (AEvent->type() == QEvent::Show)
            FPagrPage->Show();
    }
    return QObject::eventFilter(AWatched, AEvent);
}

}  // namespace news::ui
