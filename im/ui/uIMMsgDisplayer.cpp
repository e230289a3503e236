/*
 * Shows a conversation from its HTML and serialises the input for the encoder. The view holds the
 * conversation twice, as the string FBody and as the laid-out document: appendPiece adds one part
 * to both, render lays out the whole string again. InsertAText records where each part began, so
 * that DecodeImage can cut off and append again just those parts. Pictures the document asks for
 * pass loadResource, which admits what IsViewableFile accepts. The editor applies a style to its
 * whole text, and InnerHtml turns its blocks and fragments into the HTML for CreateAEncoder.
 */
#include "im/ui/uIMMsgDisplayer.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <exception>
#include <filesystem>
#include <system_error>

#include "im/common/IMCommon.h"
#include "im/common/uZrIMLog.h"
#include "im/ui/IMDrawing.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace im::ui {

namespace msgview {

constexpr qint64 kMaxPictureBytes = 10 * 1024 * 1024;

QString toQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string toStd(const QString& s) { return s.toUtf8().toStdString(); }

// The low byte is red: 0xFF8000 gives red 0, green 128 and blue 255.
QColor fromBgr(std::uint32_t c) { return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF); }

// Both paths are resolved first, so a link or ".." cannot make a file seem to lie in the folder. A
// file in a subfolder is refused, as is a path that does not exist.
bool directlyIn(const fs::path& file, const fs::path& folder) {
    std::error_code e1, e2;
    const fs::path f = fs::canonical(file, e1);
    const fs::path d = fs::canonical(folder, e2);
    return !e1 && !e2 && f.parent_path() == d;
}

// What shows in place of a picture the view may not load.
QImage blankPicture() {
    QImage i(1, 1, QImage::Format_ARGB32);
    i.fill(Qt::transparent);
    return i;
}

// An ampersand becomes an HTML entity, while quotes and angle brackets get percent codes, so a
// quote cannot end the attribute early: a"b gives a%22b.
std::string escapeAttributeValue(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"')
            out += "%22";
        else if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "%3C";
        else if (c == '>')
            out += "%3E";
        else
            out += c;
    }
    return out;
}

// Text of the input: escaped, runs of blanks kept as non-breaking ones,
// line separators as breaks.
std::string inputText(const QString& AText, bool& APrevBlank) {
    std::string out;
    QString run;  // plain characters, escaped together so surrogate pairs stay whole
    const auto flush = [&] {
        out += EscapeChatText(toStd(run));
        run.clear();
    };
    // HTML collapses blanks, so the first of a run stays plain and the rest become non-breaking.
    // APrevBlank belongs to the caller, so a run split over two fragments is still seen as one.
    for (QChar ch : AText) {
        if (ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator || ch == '\n') {
            flush();
            out += "<BR>";
            APrevBlank = true;
        } else if (ch == ' ') {
            flush();
            out += APrevBlank ? "&nbsp;" : " ";
            APrevBlank = true;
        } else if (ch == QChar::ObjectReplacementCharacter) {
            // an object without an image format: nothing to send
        } else {
            run += ch;
            APrevBlank = false;
        }
    }
    flush();
    return out;
}

}  // namespace msgview

bool IsViewableFile(const QUrl& AUrl) {
    using namespace msgview;
    if (!AUrl.isLocalFile())
        return false;
    const fs::path file = AUrl.toLocalFile().toStdString();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > static_cast<std::uintmax_t>(kMaxPictureBytes) || ec)
        return false;
    return directlyIn(file, IMEmotionDir()) || directlyIn(file, IMTempDir());
}

// --- view ----------------------------------------------------------------------

TIMMsgDisplay::TIMMsgDisplay(QWidget* AParent) : QTextBrowser(AParent) {
    setReadOnly(true);
    // If the browser opened links itself, a click would replace the conversation by the target;
    // instead anchorClicked leads to linkClicked, which decides.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& u) { linkClicked(u); });
}

void TIMMsgDisplay::InsertAText(const std::string& AText, bool IsTitle) {
    using namespace msgview;
    FThread.check();
    try {
        // The cap counts characters (UTF-16 units, never fewer than bytes).
        if (IsTitle && FBody.size() > kMaxViewBody && platform::text::utf16Length(FBody) > kMaxViewBody) {
            FBody = WrapInBreakDiv(ColorFontText("[接收消息太多，屏幕被清理了，历史可查看聊天记录!]", "#02D1EF"));
            render();
        }
        // Only the new part is laid out; the whole body again only when it
        // is replaced or its earlier pictures change.
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        // The places are taken before appendPiece runs, so they lie ahead of any separating block
        // or DIV it adds, and a cut there removes these too.
        FUndecoded.push_back({FBody.size(), end.position(), AText});
        appendPiece(AText);
        ScrollLeft();
    } catch (const std::exception& e) {
        WriteIMLog(std::string("TIMMsgDisplay.InsertAText error: ") + e.what());
    }
}

void TIMMsgDisplay::appendPiece(const std::string& AText) {
    using namespace msgview;
    const bool isBlock = platform::text::asciiLower(std::string_view(AText).substr(0, 4)) == "<div";
    // After a block (a message's DIV) the next part starts a line of its
    // own; laid out again, an inline part there would join the block's last
    // line, so the body keeps it as a block of its own.
    const bool afterBlock =
        FBody.size() >= 6 && platform::text::asciiLower(std::string_view(FBody).substr(FBody.size() - 6)) == "</div>";
    // After a message's DIV the text "hi" enters the body inside a DIV of its own, while the
    // document gets a new block and the bare "hi"; both show the same lines.
    FBody += afterBlock && !isBlock ? "<DIV>" + AText + "</DIV>" : AText;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    if ((afterBlock || isBlock) && !end.block().text().isEmpty())
        end.insertBlock();
    end.insertHtml(toQ(AText));
}

bool TIMMsgDisplay::DecodeImage() {
    FThread.check();
    // The flag is cleared before render, which would otherwise keep it set and make the next call
    // decode everything again. The waiting parts are dropped because the body already holds them.
    if (FWholeUndecoded) {
        // Laid out whole while parts waited: the body is decoded whole.
        FWholeUndecoded = false;
        FUndecoded.clear();
        TIMChatDecoder d(FBody);
        const bool changed = d.DecodeImage();
        if (changed)
            render();
        return changed;
    }
    // What came before is decoded already (its pictures are marked): only
    // the parts appended since are, and only they are laid out again.
    std::vector<TPiece> pieces;
    // Taken out of the member at once, so parts in which nothing changed count as decoded too and
    // are not tried again.
    pieces.swap(FUndecoded);
    bool changed = false;
    for (TPiece& p : pieces) {
        TIMChatDecoder d(p.Text);
        // The decode stands first in the "or", so it runs for each part even after an earlier one
        // has changed.
        changed = d.DecodeImage() || changed;
    }
    if (!changed)
        return false;
    // The waiting parts run without a gap to the end of body and document, so cutting both at the
    // first part's start removes them all.
    QTextCursor tail(document());
    tail.setPosition(pieces.front().DocAt);
    tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    tail.removeSelectedText();
    FBody.resize(pieces.front().BodyAt);
    // Through appendPiece and not InsertAText, which would record the parts as undecoded once
    // more.
    for (const TPiece& p : pieces)
        appendPiece(p.Text);
    ScrollLeft();
    return true;
}

bool TIMMsgDisplay::CheckAllImage() {
    FThread.check();
    TIMChatDecoder d(FBody);
    const bool changed = d.CheckAllImage();
    if (changed)
        render();
    return changed;
}

bool TIMMsgDisplay::RefreshTempImage(const std::string& AImgName) {
    using namespace msgview;
    FThread.check();
    const std::string ext = fs::path(AImgName).extension().string();
    std::string name = AImgName;
    if (!ext.empty()) {
        // "pic.JPG.jpg" becomes "pic": the case of the extension does not matter.
        const QString stripped = toQ(name).remove(toQ(ext), Qt::CaseInsensitive);
        name = toStd(stripped);
    }
    TIMChatDecoder d(FBody);
    const bool changed = d.RefreshTempImage(name);
    if (changed)
        render();
    return changed;
}

void TIMMsgDisplay::ScrollLeft() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TIMMsgDisplay::ClearMsg() {
    FThread.check();
    FBody.clear();
    render();
    // Comes after render, which sets the flag when parts were waiting; an empty body has nothing
    // left to decode.
    FWholeUndecoded = false;
    ScrollLeft();
}

bool TIMMsgDisplay::Find(const QString& AText, bool AWholeWord, bool AMatchCase) {
    FThread.check();
    // Text and flags are kept for FindNext, which goes on from the match selected here. Moving to
    // the start makes each Find give the first match.
    FFindText = AText;
    FFindFlags = {};
    if (AWholeWord)
        FFindFlags |= QTextDocument::FindWholeWords;
    if (AMatchCase)
        FFindFlags |= QTextDocument::FindCaseSensitively;
    moveCursor(QTextCursor::Start);
    return find(AText, FFindFlags);
}

bool TIMMsgDisplay::FindNext() {
    FThread.check();
    return !FFindText.isEmpty() && find(FFindText, FFindFlags);
}

QVariant TIMMsgDisplay::loadResource(int AType, const QUrl& AName) {
    using namespace msgview;
    // Only our pictures; a null answer would let the document read any file
    // itself, so a refusal answers with a blank picture.
    if (AType == QTextDocument::ImageResource && IsViewableFile(AName)) {
        QImage image(AName.toLocalFile());
        if (!image.isNull())
            return image;
    }
    if (AType == QTextDocument::ImageResource)
        return blankPicture();
    // An empty string is still a valid variant, so style sheets and the like are not read from
    // disk by the document either.
    return QString();
}

void TIMMsgDisplay::render() {
    using namespace msgview;
    // Parts still waiting for their decode lose their places in the document.
    FWholeUndecoded = FWholeUndecoded || !FUndecoded.empty();
    FUndecoded.clear();
    setHtml(toQ("<html><body>" + FBody + "</body></html>"));
}

void TIMMsgDisplay::linkClicked(const QUrl& AUrl) {
    const QString text = AUrl.toString();
    if (FURLCheck && FURLCheck(text))
        return;
    if (AUrl.scheme() == "http" || AUrl.scheme() == "https")
        QDesktopServices::openUrl(AUrl);
}

// --- editor --------------------------------------------------------------------

TIMMsgEditor::TIMMsgEditor(QWidget* AParent) : QTextEdit(AParent) {
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
}

// Merging changes just the properties set in AFormat, so bold leaves colour and size alone. The
// second merge is for what is typed next; in an empty input nothing else could take the style.
void TIMMsgEditor::formatAll(const QTextCharFormat& AFormat) {
    FThread.check();
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(AFormat);
    mergeCurrentCharFormat(AFormat);
}

void TIMMsgEditor::Set_Bold(bool AOn) {
    QTextCharFormat f;
    f.setFontWeight(AOn ? QFont::Bold : QFont::Normal);
    formatAll(f);
}

void TIMMsgEditor::Set_Italic(bool AOn) {
    QTextCharFormat f;
    f.setFontItalic(AOn);
    formatAll(f);
}

void TIMMsgEditor::Set_UnderLine(bool AOn) {
    QTextCharFormat f;
    f.setFontUnderline(AOn);
    formatAll(f);
}

void TIMMsgEditor::Set_FontName(const QString& AFace) {
    QTextCharFormat f;
    f.setFontFamilies({AFace});
    formatAll(f);
}

void TIMMsgEditor::Set_FontSize(int ASize) {
    // HTML sizes 1 to 7 in points.
    static constexpr int kPoints[] = {8, 10, 12, 14, 18, 24, 36};
    QTextCharFormat f;
    // Sizes outside the range are pulled to its ends: 3 gives 12 points, 0 gives 8 and 9 gives 36.
    f.setFontPointSize(kPoints[std::clamp(ASize, 1, 7) - 1]);
    formatAll(f);
}

void TIMMsgEditor::Set_ForeColor(std::uint32_t AColor) {
    using namespace msgview;
    QTextCharFormat f;
    f.setForeground(fromBgr(AColor));
    formatAll(f);
}

void TIMMsgEditor::Set_BackColor(std::uint32_t AColor) {
    using namespace msgview;
    QTextCharFormat f;
    f.setBackground(fromBgr(AColor));
    formatAll(f);
}

bool TIMMsgEditor::InsertImage(const QString& AFile) {
    FThread.check();
    if (!QFileInfo(AFile).isFile())
        return false;
    QTextImageFormat image;
    // The document keeps just this URL, which InnerHtml later writes out, so the file has to stay
    // where it is after the call.
    image.setName(QUrl::fromLocalFile(AFile).toString());
    textCursor().insertImage(image);
    return true;
}

bool TIMMsgEditor::canInsertFromMimeData(const QMimeData* ASource) const {
    return ASource->hasImage() || ASource->hasText();
}

void TIMMsgEditor::insertFromMimeData(const QMimeData* ASource) {
    FThread.check();
    if (ASource->hasImage()) {
        const QImage image = qvariant_cast<QImage>(ASource->imageData());
        if (image.isNull())
            return;
        // A folder that cannot be created shows up as a failed save below, which is logged and
        // inserts nothing. The fresh GUID gives each paste its own file, so a picture pasted
        // earlier is not overwritten.
        std::error_code ec;
        std::filesystem::create_directories(IMTempDir(), ec);
        const std::filesystem::path file = IMTempDir() / (NewGuidString() + ".jpg");
        if (!SaveBitmapAsJpeg(image, file)) {
            WriteIMLog("paste: the picture could not be saved to " + file.string());
            return;
        }
        InsertImage(QString::fromStdString(file.string()));
        return;
    }
    // Pasted text loses its formatting: the chat's font is one per message.
    if (ASource->hasText())
        textCursor().insertText(ASource->text());
}

bool TIMMsgEditor::InsertLineReturn() {
    FThread.check();
    textCursor().insertBlock();
    return true;
}

void TIMMsgEditor::ClearMsg() {
    FThread.check();
    clear();
}

// Blocks are joined by breaks with none after the last: the lines a and b give a, one break and b,
// and an empty input gives an empty string.
std::string TIMMsgEditor::InnerHtml() const {
    using namespace msgview;
    FThread.check();
    std::string out;
    bool first = true;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (!first)
            out += "<BR>";
        first = false;
        // Starts as true because HTML drops a blank at the start of a line, so a leading one has
        // to be non-breaking.
        bool prevBlank = true;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat()) {
                // Equal pictures side by side share one fragment with one character each, so its
                // length is the number of pictures.
                for (int n = 0; n < frag.length(); ++n)
                    out += "<IMG src=\"" + escapeAttributeValue(toStd(f.toImageFormat().name())) + "\">";
                prevBlank = false;
            } else if (f.isAnchor() && !f.anchorHref().isEmpty()) {
                out += "<A href=\"" + escapeAttributeValue(toStd(f.anchorHref())) + "\">" +
                       inputText(frag.text(), prevBlank) + "</A>";
            } else {
                out += inputText(frag.text(), prevBlank);
            }
        }
    }
    return out;
}

std::unique_ptr<TIMChatEncoder> TIMMsgEditor::CreateAEncoder() const {
    return std::make_unique<TIMChatEncoder>(InnerHtml());
}

}  // namespace im::ui
