/*
 * Shows a hint either as read-only text or as a web page, in one frameless tool window. Both views
 * are created on first use, share the form's layout and stay alive, and filling one hides the
 * other. Pages come from a view made by a factory shared by all hint windows, which must be set
 * before a page can show. Message text is split at semicolons before display.
 */
#include "widgets/hint/ufrmHint.h"

#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWidget>

namespace widgets {

namespace {

// Built on first call, so a factory can be registered without depending on the order in which
// static objects start.
TRestrictedBrowserFactory& BrowserFactory() {
    static TRestrictedBrowserFactory factory;
    return factory;
}

constexpr std::uint32_t kWmKeyDown = 256;
constexpr std::uint32_t kVkF5 = 116;

}  // namespace

// Splits at semicolons and drops empty pieces, except that a closing semicolon yields one empty
// last line: "a;;b;" gives "a", "b", "".
std::vector<std::string> HintLines(const std::string& AMessage) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = AMessage.find(';', start);
        if (end == std::string::npos) {
            // After a closing semicolon start equals the size, so nothing is added here.
            if (start < AMessage.size())
                lines.push_back(AMessage.substr(start));
            break;
        }
        if (end > start)
            lines.push_back(AMessage.substr(start, end - start));
        start = end + 1;
    }
    if (!AMessage.empty() && AMessage.back() == ';')
        lines.emplace_back();
    return lines;
}

bool RestrictedBrowserShowsMenu(std::uint32_t AMenuID) { return (AMenuID & 4) != 0; }

bool RestrictedBrowserSwallowsKey(std::uint32_t AMessage, std::uint32_t AKey) {
    return AMessage == kWmKeyDown && AKey == kVkF5;
}

// Windows that already hold a view keep it; an empty factory only stops new ones from being made.
void SetRestrictedBrowserFactory(TRestrictedBrowserFactory AFactory) { BrowserFactory() = std::move(AFactory); }

TFormHint::TFormHint() : FForm(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint)) {
    FForm->setObjectName(QStringLiteral("FormHint"));
    FForm->setWindowTitle(QString::fromUtf8("提示"));
    FForm->resize(631, 459);
    // A hint shows beside what the user works in and never takes the focus.
    FForm->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(FForm.get());
    layout->setContentsMargins(0, 0, 0, 0);
}

TFormHint::~TFormHint() {
    // The browser view goes before the form that parents its widget.
    FWebBrowser.reset();
}

QWidget* TFormHint::Form() const { return FForm.get(); }

void TFormHint::SetShowMessage(const std::string& AMessage) {
    FThread.check();
    FMessage = AMessage;
    if (!FRichedit) {
        FRichedit = new QPlainTextEdit(FForm.get());
        FRichedit->setReadOnly(true);
        FRichedit->setFrameShape(QFrame::NoFrame);
        FRichedit->setLineWrapMode(QPlainTextEdit::NoWrap);
        FRichedit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        FRichedit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QPalette pal = FRichedit->palette();
        // Gives the text area the window's own background colour.
        pal.setColor(QPalette::Base, pal.color(QPalette::Window));
        FRichedit->setPalette(pal);
        QFont font = FRichedit->font();
        font.setPointSize(9);
        FRichedit->setFont(font);
        FForm->layout()->addWidget(FRichedit);
    }
    // The last filled view is the one shown.
    if (FWebBrowser && FWebBrowser->Widget())
        FWebBrowser->Widget()->hide();
    FRichedit->show();
    QStringList lines;
    for (const std::string& l : HintLines(AMessage))
        lines << QString::fromUtf8(l);
    // A carriage return inside a line breaks it, as in a rich edit.
    QString text = lines.join(QLatin1Char('\n'));
    // Pairs go first: otherwise the next replacement would turn "\r\n" into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FRichedit->setPlainText(text);
    FRichedit->moveCursor(QTextCursor::Start);
}

void TFormHint::SetURL(const std::string& AURL) {
    FThread.check();
    if (!FWebBrowser) {
        if (BrowserFactory())
            FWebBrowser = BrowserFactory()(FForm.get());
        // Returning before the text is hidden keeps an earlier message on screen, and the next
        // call tries the factory again.
        if (!FWebBrowser)
            return;
        if (QWidget* w = FWebBrowser->Widget())
            FForm->layout()->addWidget(w);
    }
    if (FRichedit)
        FRichedit->hide();
    if (QWidget* w = FWebBrowser->Widget())
        w->show();
    // An empty address still brings the view to the front, with whatever page it already holds.
    if (!AURL.empty())
        FWebBrowser->Navigate(AURL, kHintNavigateFlags);
}

void TFormHint::Close() {
    FThread.check();
    // Closing only stops the page and hides the form; both views remain for the next message or
    // address.
    if (FWebBrowser)
        FWebBrowser->Stop();
    FForm->close();
}

}  // namespace widgets
