/*
 * Shows one news item in a window of its own, with title, author and date in read-only fields
 * above the HTML, and writes its plain text to files. The constructor builds the controls but
 * loads no page; that waits for showEvent. Exports read title, author and date back from the
 * fields and take the body from FText, so the HTML serves the view only. Export commands write to
 * one fixed file per extension, save commands to a path obtained through a hook. While shown, the
 * window filters the whole application's events to catch Esc.
 */
#include "news/ui/ufrmPopNews.h"

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>

#include "core/context/ZrContextFunctions.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/writers/DocxWriter.h"
#include "news/ui/uZrFeedBrowser.h"
#include "news/ui/uZrFinaExport.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "platform/file/AtomicFile.h"

namespace news::ui {

namespace {

QString PopQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// A page file of each window's own, so two windows never share one.
std::filesystem::path PopPageFile() {
    // Counts within one run: the first window gets _popnews1.html, the next _popnews2.html. A
    // later run starts at 1 again and reuses the names.
    static std::atomic<int> next{0};
    return std::filesystem::path(GetDataPathForced()) / "FinanceInfo2" / "html" /
           ("_popnews" + std::to_string(++next) + ".html");
}

QToolButton* PopMenuButton(QToolBar* ABar, const char* ACaption, QMenu* AMenu) {
    auto* b = new QToolButton(ABar);
    b->setText(ACaption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button has no action of its own, so a click opens its menu at once.
    b->setPopupMode(QToolButton::InstantPopup);
    b->setMenu(AMenu);
    ABar->addWidget(b);
    return b;
}

}  // namespace

std::vector<std::string> PopNewsTextLines(const std::string& ATitle, const std::string& ADate,
                                          const std::string& AAuthor, const std::string& AText) {
    // The labels stay even when the date or author is empty. The body is one element, whatever
    // line breaks it holds.
    return {ATitle, "发布时间:" + ADate, "作者:" + AAuthor, "", "", AText};
}

std::filesystem::path PopNewsExportFile(const std::string& AExtension) {
    // The name is fixed, so every export with ".txt" goes to the same _content.txt.
    return std::filesystem::path(GetDataPathForced()) / "FinanceInfo2" / "html" / ("_content" + AExtension);
}

TfrmPopNews::TfrmPopNews(QWidget* AOwner, const std::string& ATitle, const std::string& AAuthor,
                         const std::string& ADate, const std::string& AHtml, const std::string& AText)
    : QWidget(AOwner, Qt::Window), FText(AText), FHtml(AHtml) {
    setObjectName("TfrmPopNews");
    // The window deletes itself once closed, so create it with new and do not use the pointer
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("经济通新闻");
    resize(761, 566);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    tbr1 = new QToolBar(this);
    auto* pmExport = new QMenu(this);
    auto* pmSave = new QMenu(this);
    connect(pmExport->addAction("导出Word"), &QAction::triggered, this,
            [this] { core::Guarded(this, [this] { dbbExportWordClick(); }); });
    connect(pmExport->addAction("导出文本"), &QAction::triggered, this,
            [this] { core::Guarded(this, [this] { dbbExportTxtClick(); }); });
    connect(pmSave->addAction("保存Word"), &QAction::triggered, this,
            [this] { core::Guarded(this, [this] { dbbSaveWordClick(); }); });
    connect(pmSave->addAction("保存文本"), &QAction::triggered, this,
            [this] { core::Guarded(this, [this] { dbbSaveTxtClick(); }); });
    PopMenuButton(tbr1, "导出内容", pmExport);
    PopMenuButton(tbr1, "保存内容", pmSave);
    v->addWidget(tbr1);
    auto* top = new QWidget(this);
    auto* form = new QFormLayout(top);
    const auto edit = [top](const std::string& AText) {
        auto* e = new QLineEdit(PopQ(AText), top);
        // The exports read these fields back, so an edit here would change what is written.
        e->setReadOnly(true);
        e->setStyleSheet("background: #FFFFE1");
        return e;
    };
    RzEditCaption = edit(ATitle);
    RzEditAuthor = edit(AAuthor);
    RzEditDateTime = edit(ADate);
    form->addRow("标题:", RzEditCaption);
    form->addRow("作者:", RzEditAuthor);
    form->addRow("发布时间:", RzEditDateTime);
    v->addWidget(top);
    auto* panel = new QWidget(this);
    panel->setObjectName("WebBrowserContent");
    v->addWidget(panel, 1);
    WebBrowserContent = new TZrFeedBrowser(panel, PopPageFile());
}

void TfrmPopNews::showEvent(QShowEvent* AEvent) {
    FThread.check();
    QWidget::showEvent(AEvent);
    // Esc anywhere in the application closes the active window of these.
    qApp->installEventFilter(this);
    core::Guarded(this, [this] {
        // A show event also comes when a minimised window is restored; comparing first avoids
        // loading the same page again.
        if (WebBrowserContent->Html() != FHtml)
            WebBrowserContent->ShowHtml(FHtml);
    });
}

void TfrmPopNews::hideEvent(QHideEvent* AEvent) {
    // Paired with showEvent, so a hidden window no longer sees the application's keys.
    qApp->removeEventFilter(this);
    QWidget::hideEvent(AEvent);
}

bool TfrmPopNews::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The filter sees key presses for any widget of the application; isActiveWindow makes only the
    // active window close when several are open.
    if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape &&
        isActiveWindow()) {
        close();
        // Esc goes no further. close only schedules the deletion, so the object still exists at
        // this return.
        return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// While the window is active the filter takes Esc first; this handles an Esc that reaches the
// window without it.
void TfrmPopNews::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

std::string TfrmPopNews::Text() const {
    // Each line gets a line break, the last included: title T, date D, author A and text X give T,
    // 发布时间:D, 作者:A, two blank lines and X.
    std::string body;
    for (const std::string& line :
         PopNewsTextLines(RzEditCaption->text().toStdString(), RzEditDateTime->text().toStdString(),
                          RzEditAuthor->text().toStdString(), FText))
        body += line + "\n";
    return body;
}

// The content window's writers, with this window's lines and messages.
void TfrmPopNews::WriteText(const std::filesystem::path& AFile, bool AOpen) {
    FThread.check();
    WriteTextLines(this,
                   PopNewsTextLines(RzEditCaption->text().toStdString(), RzEditDateTime->text().toStdString(),
                                    RzEditAuthor->text().toStdString(), FText),
                   AFile, AOpen, "内容导出失败: ", "提示");
}

void TfrmPopNews::WriteWord(const std::filesystem::path& AFile, bool AOpen) {
    FThread.check();
    // Unlike the text file, the Word output has no author line, and an empty date gives an empty
    // paragraph instead of a bare label, so there are four paragraphs either way.
    const std::string date = RzEditDateTime->text().toStdString();
    WriteWordParagraphs(this,
                        {{RzEditCaption->text().toStdString(), "黑体", 24, 1},
                         {date.empty() ? std::string() : "  发布时间:" + date, "宋体", 21, 1},
                         {"", "宋体", 21, 1},
                         {FText, "宋体", 21, 0}},
                        AFile, AOpen, "Word 创建失败，请检查本机Word是否安装: ", "提示");
}

void TfrmPopNews::dbbExportTxtClick() { WriteText(PopNewsExportFile(".txt"), true); }
void TfrmPopNews::dbbExportWordClick() { WriteWord(PopNewsExportFile(".docx"), true); }

void TfrmPopNews::dbbSaveTxtClick() {
    TZrFinaSaveDialog dialog;
    dialog.Title = "保存文件";
    dialog.FileName = RemoveInvalidFileNameChars(RzEditCaption->text().toStdString());
    dialog.Filter = "文本文件|*.txt";
    dialog.DefaultExt = "txt";
    // The hook may be unset; the path is then empty, and an empty path writes nothing.
    const std::filesystem::path file =
        FinaUiHooks().SaveFile ? FinaUiHooks().SaveFile(this, dialog) : std::filesystem::path();
    if (!file.empty())
        WriteText(file, false);
}

void TfrmPopNews::dbbSaveWordClick() {
    TZrFinaSaveDialog dialog;
    dialog.Title = "保存文件";
    dialog.FileName = RemoveInvalidFileNameChars(RzEditCaption->text().toStdString());
    dialog.Filter = "Word 文件|*.docx";
    dialog.DefaultExt = "docx";
    const std::filesystem::path file =
        FinaUiHooks().SaveFile ? FinaUiHooks().SaveFile(this, dialog) : std::filesystem::path();
    // An unset hook and an empty answer end alike: no document is written and no message is shown
    // here.
    if (!file.empty())
        WriteWord(file, false);
}

}  // namespace news::ui
