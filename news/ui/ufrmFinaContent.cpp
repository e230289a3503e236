/*
 * Shows one information item in a window: its content in a browser page, clickable attachments,
 * and saving as text or Word. The caller uses SetStockCode where the type needs it, then
 * SetInfoRecord, then SetContentFileName, because the labels are built from the stock code and a
 * snapshot address from the record. FInfoType picks between two content paths: a local file or,
 * for the snapshot types, a server address. A local item is saved at once, while a server item is
 * fetched first and posted back to the window, whose weak reference drops the answer if the window
 * has gone.
 */
#include "news/ui/ufrmFinaContent.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"
#include "core/http/UHttpCommIntf.h"
#include "core/ui/OutsideText.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "news/uZrFeedHtml.h"
#include "news/uZrFinaPageText.h"
#include "news/ui/uZrFinaExport.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "news/ui/ufrmFinanceBase.h"
#include "news/ui/ufrmFinanceDM.h"
#include "platform/text/Text.h"

namespace news::ui {

namespace {

QString FinaContentQ(const std::string& AText) {
    return QString::fromUtf8(AText.data(), static_cast<int>(AText.size()));
}

// A label or icon that downloads its attachment when clicked.
class TAttachmentLink : public QLabel {
public:
    TAttachmentLink(QWidget* AParent, std::function<void()> AClick) : QLabel(AParent), FClick(std::move(AClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* AEvent) override {
        if (AEvent->button() == Qt::LeftButton)
            core::Guarded(this, FClick);
    }

private:
    std::function<void()> FClick;
};

}  // namespace

// The row break is tested on where a pair starts, not where it ends, so a pair that starts inside
// the panel may run past its right edge. With a panel of 120 and two (16, 100) pairs, the first
// gets icon x 1, label x 18 and y 1 and leaves x at 128; that is past 120, so the second gets the
// same x values at y 19.
std::vector<TZrAttachmentPlace> LayoutAttachments(const std::vector<std::pair<int, int>>& AWidths, int APanelWidth) {
    std::vector<TZrAttachmentPlace> out;
    int x = 1, y = 1;
    for (const auto& [icon, label] : AWidths) {
        if (x > APanelWidth) {
            y += 18;
            x = 1;
        }
        TZrAttachmentPlace p{x, 0, y};
        x += icon + 1;
        p.LabelX = x;
        x += label + 10;
        out.push_back(p);
    }
    return out;
}

// Must be created with new: WA_DeleteOnClose makes Qt delete the object once it closes. The
// browser page itself is not made here but in FormShow, when there is a context to make it with.
TfrmFinaContent::TfrmFinaContent(QWidget* AOwner, std::uint8_t AInfoType)
    : QWidget(AOwner, Qt::Window), FInfoType(AInfoType), FSavePath(AttachmentFolder()) {
    setObjectName("TfrmFinaContent");
    setAttribute(Qt::WA_DeleteOnClose);
    FWindow.setHostExecutor(&core::QtLoopHostPost, nullptr);
    FWindow.setExceptionHandler(
        [this](std::exception_ptr e) { core::Guarded(this, [e] { std::rethrow_exception(e); }); });
    // Qt holds back the resize event of a widget not yet shown, so resizeEvent does not run before
    // FBrowser is set near the end of this constructor.
    resize(742, 565);
    if (AOwner)
        setWindowIcon(AOwner->window()->windowIcon());
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TdmFinance& dm = TdmFinance::CreateDM();
    actSavetoWord = new QAction("保存为Word", this);
    actSavetoText = new QAction("保存为文本", this);
    auto* save = new QToolButton(ToolBar1);
    save->setText("保存内容");
    save->setIcon(dm.Icon(4));
    save->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    save->setPopupMode(QToolButton::InstantPopup);
    auto* PopupMenu2 = new QMenu(save);
    PopupMenu2->addAction(actSavetoWord);
    PopupMenu2->addAction(actSavetoText);
    save->setMenu(PopupMenu2);
    ToolBar1->addWidget(save);
    ToolBar1->addSeparator();
    actAttachment = ToolBar1->addAction(dm.Icon(16), "保存附件");
    ToolBar1->addSeparator();
    actFavorite = ToolBar1->addAction(dm.Icon(3), "添加收藏");
    v->addWidget(ToolBar1);

    pnlAttachment = new QWidget(this);
    pnlAttachment->setFixedHeight(31);
    auto* ha = new QHBoxLayout(pnlAttachment);
    ha->setContentsMargins(2, 0, 2, 0);
    ha->addWidget(new QLabel("附件:", pnlAttachment));
    Panel10 = new QWidget(pnlAttachment);
    Panel10->setFixedWidth(676);
    ha->addWidget(Panel10, 1);
    v->addWidget(pnlAttachment);

    pnlTop = new QWidget(this);
    pnlTop->setFixedHeight(26);
    auto* ht = new QHBoxLayout(pnlTop);
    ht->setContentsMargins(2, 0, 2, 0);
    ht->addWidget(new QLabel("地址:", pnlTop));
    edtURL = new QLineEdit(pnlTop);
    edtURL->setObjectName("edtURL");
    ht->addWidget(edtURL, 1);
    v->addWidget(pnlTop);

    // The header rows stay hidden; their texts are kept current.
    auto* Panel3 = new QWidget(this);
    auto* h3 = new QHBoxLayout(Panel3);
    stSource = new QLabel(Panel3);
    stAuthorLabel = new QLabel(AInfoType == 2 ? "相关证券:" : "作者:", Panel3);
    stAuthor = new QLabel(Panel3);
    stDate = new QLabel(Panel3);
    for (QWidget* w : {static_cast<QWidget*>(new QLabel("来源:", Panel3)), static_cast<QWidget*>(stSource),
                       static_cast<QWidget*>(stAuthorLabel), static_cast<QWidget*>(stAuthor),
                       static_cast<QWidget*>(new QLabel("公告日期:", Panel3)), static_cast<QWidget*>(stDate)})
        h3->addWidget(w);
    Panel3->setVisible(false);
    v->addWidget(Panel3);
    auto* Panel4 = new QWidget(this);
    auto* h4 = new QHBoxLayout(Panel4);
    stCaption = new QLabel(Panel4);
    h4->addWidget(new QLabel("标题:", Panel4));
    h4->addWidget(stCaption);
    Panel4->setVisible(false);
    v->addWidget(Panel4);

    Panel5 = new QWidget(this);
    v->addWidget(Panel5, 1);
    // A news text is the news service's: shown with its scripts off.
    FBrowser = std::make_unique<widgets::TEmbeddedPagrPage>(*Panel5, widgets::TPagrContent::FromServer);

    connect(actSavetoText, &QAction::triggered, this, [this] { core::Guarded(this, [this] { SaveAs(false); }); });
    connect(actSavetoWord, &QAction::triggered, this, [this] { core::Guarded(this, [this] { SaveAs(true); }); });
    connect(actAttachment, &QAction::triggered, this, [this] { core::Guarded(this, [this] { SaveAttachments(); }); });
    connect(actFavorite, &QAction::triggered, this, [this] {
        core::Guarded(this, [this] {
            if (OnAddToMyFavorites)
                OnAddToMyFavorites(FInfoRecord);
        });
    });
}

// The order matters: the weak reference goes first, so that a text already on its way finds no
// window, then the fetch is told to stop. The page's two callbacks capture this, so they are
// cleared before the page is released.
TfrmFinaContent::~TfrmFinaContent() {
    FWeak.invalidate();
    if (FFetchAbort)
        *FFetchAbort = true;
    if (IZrPagrPage* page = PagrPage()) {
        page->SetOnNavigateComplete2(nullptr);
        page->SetOnPageCloseQuery(nullptr);
    }
    FBrowser->Release();
}

void TfrmFinaContent::ShowToolBar(bool AShow) {
    FThread.check();
    ToolBar1->setVisible(AShow);
}

// The reference is to one buffer per thread, shared by the windows on it: the next call on any of
// them overwrites the text. Copy it to keep it.
const std::string& TfrmFinaContent::Address() const {
    static thread_local std::string text;
    text = edtURL->text().toStdString();
    return text;
}

// Runs at each showing and again from SetInfoRecord. While PagrPage is still null, each run tries
// to make the page; afterwards it just brings it to the front.
void TfrmFinaContent::FormShow() {
    if (!PagrPage()) {
        const ZrPtr<IZrAddIn> addIn = GetNewsAddIn();
        const ZrPtr<IZrContext> context = addIn ? addIn->GetContext() : nullptr;
        if (IZrPagrPage* page = FBrowser->Make(context.get())) {
            if (const ZrPtr<IZrSession> session = context->GetSession())
                page->SetSessionID(session->GetSessionID());
            // SetContentFileName puts the requested address in the field. The first completed
            // navigation that reports a different one, such as a redirect, replaces it and clears
            // FisFirst, so links followed later leave the field alone.
            page->SetOnNavigateComplete2([this](void*, const std::string& AURL) {
                if (FisFirst && AURL != edtURL->text().toStdString()) {
                    edtURL->setText(FinaContentQ(AURL));
                    FisFirst = false;
                }
            });
            // The close is queued, so it runs from the event loop after the page's callback has
            // returned, and not while the page is still inside it.
            page->SetOnPageCloseQuery(
                [this](void*, bool&) { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); });
        }
    }
    if (IZrPagrPage* page = PagrPage()) {
        page->Show();
        page->BringToFront();
    }
}

void TfrmFinaContent::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    core::Guarded(this, [this] { FormShow(); });
}

void TfrmFinaContent::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    FBrowser->Fit();
}

// For type 2, SetStockCode must come first, since the author text is built here: code 123456 and
// name ABC give 123456[ABC]. SetContentFileName comes afterwards, because the old content name is
// cleared at the end.
void TfrmFinaContent::SetInfoRecord(const TZrRecordItem& AItem) {
    FThread.check();
    FormShow();
    if (AItem.FCaption == FInfoRecord.FCaption)
        return;
    CopyRecordItem(&AItem, &FInfoRecord);
    FInfoRecord.FSnapShot = AItem.FSnapShot;
    FInfoRecord.FURL = AItem.FURL;
    FInfoRecord.FMarvekDate = AItem.FMarvekDate;
    pnlTop->setVisible(AItem.FSource != "公司公告");
    FAttachments.clear();
    // Empty parts are dropped: "a.pdf,,b.pdf" gives two attachments, and an empty link gives none.
    for (const std::string& a : platform::text::splitDelimited(AItem.FLink, ','))
        if (!a.empty())
            FAttachments.push_back(a);
    setWindowTitle(FinaContentQ(AItem.FCaption));
    core::ui::SetOutsideText(stCaption, FinaContentQ(AItem.FCaption));
    stDate->setText(FinaContentQ(core::format::FormatDateTime("yyyy-mm-dd", AItem.FDateTime)));
    core::ui::SetOutsideText(stSource, FinaContentQ(AItem.FSource));
    core::ui::SetOutsideText(stAuthor,
                             FinaContentQ(FInfoType == 2 ? FStockCode + "[" + AItem.FStockName + "]" : AItem.FAuthor));
    LayAttachmentsOut();
    // Until SetContentFileName names the new content, DocumentText returns an empty text instead
    // of that of the item before.
    FContentFileName.clear();
}

// The old links are deleted by hand because Panel10, their parent, lives on. Each attachment
// yields an icon and a label, so widths, links and places share one index.
void TfrmFinaContent::LayAttachmentsOut() {
    for (QWidget* w : FAttachmentWidgets)
        delete w;
    FAttachmentWidgets.clear();
    actAttachment->setEnabled(!FAttachments.empty());
    pnlAttachment->setVisible(!FAttachments.empty());
    if (FAttachments.empty())
        return;
    std::vector<std::pair<int, int>> widths;
    std::vector<std::pair<QLabel*, QLabel*>> links;
    for (std::size_t i = 0; i < FAttachments.size(); ++i) {
        const std::string url = FAttachments[i];
        // The address is captured by value, since the click comes after this loop has ended. A
        // click passes an empty folder, where SaveAttachments passes the chosen one.
        const auto download = [this, url] {
            if (OnDownloadAttachment)
                OnDownloadAttachment({url}, {});
        };
        auto* icon = new TAttachmentLink(Panel10, download);
        icon->setToolTip("点击打开附件");
        icon->setPixmap(TdmFinance::ExtensionQIcon(AttachmentExtension(url)).pixmap(16, 16));
        // adjustSize must come before the width is read below: until then the label has a default
        // size, not that of its picture or text.
        icon->adjustSize();
        auto* label = new TAttachmentLink(Panel10, download);
        core::ui::SetOutsideText(label, FinaContentQ(AttachmentFileName(url)));
        label->setProperty("tag", static_cast<int>(i));
        label->adjustSize();
        widths.emplace_back(icon->width(), label->width());
        links.emplace_back(icon, label);
        FAttachmentWidgets.push_back(icon);
        FAttachmentWidgets.push_back(label);
    }
    const std::vector<TZrAttachmentPlace> places = LayoutAttachments(widths, Panel10->width());
    for (std::size_t i = 0; i < places.size(); ++i) {
        links[i].first->move(places[i].IconX, places[i].Y);
        links[i].second->move(places[i].LabelX, places[i].Y);
        links[i].first->show();
        links[i].second->show();
    }
}

// For the snapshot types AFile is not the address: theirs comes from FInfoRecord.FSnapShot, so
// SetInfoRecord must have run. FContentAddress stays empty for the other types, and FisFirst is
// set again so that this navigation may correct the address field once.
void TfrmFinaContent::SetContentFileName(const std::string& AFile) {
    FThread.check();
    FContentFileName = AFile;
    if (IZrPagrPage* page = PagrPage()) {
        page->SetZelmCode(FInfoRecord.FStockCode);
        page->SetModule("FINANEWS");
    }
    const std::string address = IsSnapshotInfoType(FInfoType) ? GetServerUrl(FInfoRecord.FSnapShot) : AFile;
    FContentAddress = IsSnapshotInfoType(FInfoType) ? address : std::string();
    edtURL->setText(FinaContentQ(address));
    FisFirst = true;
    if (IZrPagrPage* page = PagrPage())
        page->Navigate(FinaBrowserAddress(address));
}

void TfrmFinaContent::SaveAttachments() {
    FThread.check();
    const std::filesystem::path folder =
        FinaUiHooks().ChooseFolder ? FinaUiHooks().ChooseFolder(this, FSavePath) : std::filesystem::path();
    if (folder.empty())
        return;
    FSavePath = folder;
    if (OnDownloadAttachment)
        OnDownloadAttachment(FAttachments, folder);
}

std::string TfrmFinaContent::DocumentText() const {
    if (FContentFileName.empty() || IsSnapshotInfoType(FInfoType))
        return {};
    QFile file(QString::fromStdString(FContentFileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(static_cast<qint64>(TZrPageTextRequest{}.MaxPageBytes));
    return HtmlToPlainText(
        PageBytesToUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), {}),
        TZrPageTextRequest{}.MaxTextBytes);
}

// A local item is written before this returns. For a server item the file follows later from
// PageTextArrived, which gets the format and the file chosen now.
void TfrmFinaContent::SaveAs(bool AWord) {
    FThread.check();
    TZrFinaSaveDialog dialog;
    dialog.Title = "保存文件";
    dialog.FileName = RemoveInvalidFileNameChars(FInfoRecord.FCaption);
    dialog.Filter = AWord ? "Word 文件|*.docx" : "文本文件|*.txt";
    dialog.InitialDir = FSavePath;
    const std::filesystem::path file =
        FinaUiHooks().SaveFile ? FinaUiHooks().SaveFile(this, dialog) : std::filesystem::path();
    if (file.empty())
        return;
    if (!IsSnapshotInfoType(FInfoType)) {
        WriteItem(AWord, DocumentText(), file);
        return;
    }
    // A news text lives on the server: its page is read off this thread and
    // the file written when it arrives; saving waits for it.
    const std::string lower = platform::text::asciiLower(FContentAddress);
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) {
        // An address that is neither http nor https ends like a failed fetch, so the user gets the
        // error message and no file.
        PageTextArrived(AWord, file, false, {}, "no page address");
        return;
    }
    TZrPageTextRequest request;
    request.Url = FContentAddress;
    const ZrPtr<IZrAddIn> addIn = GetNewsAddIn();
    if (const ZrPtr<IZrContext> context = addIn ? addIn->GetContext() : nullptr) {
        request.Http = core::SharedHttpSettings(context->GetCache().get());
        if (const ZrPtr<IZrSession> session = context->GetSession())
            request.SessionId = session->GetSessionID();
    }
    // Both stay off while the fetch runs, so a second one cannot replace FFetchAbort and leave the
    // first without its stop flag.
    actSavetoText->setEnabled(false);
    actSavetoWord->setEnabled(false);
    // The callback gets the window's handle and a weak reference, not this, since the window may
    // be closed before the text arrives. The post brings the answer back to the window, where the
    // widgets may be touched.
    const platform::MsgTarget::Handle window = FWindow.handle();
    const platform::WeakRef<TfrmFinaContent> weak = FWeak.ref();
    FFetchAbort = StartPageTextFetch(std::move(request), [window, weak, AWord, file](TZrPageText AText) {
        window.post(weak, [AWord, file, text = std::move(AText)](TfrmFinaContent& w) {
            w.PageTextArrived(AWord, file, text.Ok, text.Text, text.Error);
        });
    });
}

void TfrmFinaContent::PageTextArrived(bool AWord, const std::filesystem::path& AFile, bool AOk,
                                      const std::string& AText, const std::string& AError) {
    // The fetch is over, so the destructor has no flag left to set. The actions come back on both
    // outcomes, before a message box or a file is dealt with.
    FFetchAbort.reset();
    actSavetoText->setEnabled(true);
    actSavetoWord->setEnabled(true);
    if (!AOk) {
        // No file with the text missing: saying it was saved would be false.
        FinaMessage(this, (AWord ? "Word 导出失败: " : "内容导出失败: ") + AError, "Zelm.NET", TZrBoxKind::Error);
        return;
    }
    WriteItem(AWord, AText, AFile);
}

void TfrmFinaContent::WriteItem(bool AWord, const std::string& AText, const std::filesystem::path& AFile) {
    if (AWord)
        ExportItemToWord(this, FInfoRecord, AText, AFile, false);
    else
        SaveItemAsText(this, FInfoRecord, AText, AFile, false);
}

void TfrmFinaContent::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void TfrmFinaContent::closeEvent(QCloseEvent* AEvent) {
    // OnUserClose is called while the window is still whole, before Qt deletes it.
    core::Guarded(this, [this] {
        if (OnUserClose)
            OnUserClose(this);
    });
    QWidget::closeEvent(AEvent);
}

}  // namespace news::ui
