#pragma once
#include <QTextBrowser>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "im/common/uIMChatMsgEncrypt.h"
#include "platform/thread/ThreadAffinity.h"

// The two HTML controls of a chat window. The view keeps the conversation as
// its body's HTML and shows it read-only: pictures only from the emotion and
// IM temporary folders, no link opened by itself. The editor is a rich text
// input serialised to the chat input's inner HTML for the encoder.
// Main thread only.
namespace im::ui {

// The view's body grows to this many characters (UTF-16 units); the next
// title (a message of its own or received) clears it.
inline constexpr std::size_t kMaxViewBody = 40960;

class TIMMsgDisplay : public QTextBrowser {
public:
    explicit TIMMsgDisplay(QWidget* AParent = nullptr);

    // Appends HTML to the body; a title appended to a body over the cap
    // replaces the conversation by a notice and the title.
    void InsertAText(const std::string& AText, bool IsTitle);
    // The pictures of what was appended since the last call (of the whole
    // body when it was replaced since): earlier parts are decoded already.
    bool DecodeImage();
    bool CheckAllImage();
    // The file name, every occurrence of its extension removed.
    bool RefreshTempImage(const std::string& AImgName);
    void ScrollLeft();
    void ClearMsg();
    bool Find(const QString& AText, bool AWholeWord, bool AMatchCase);
    bool FindNext();
    // True from the handler: the link was handled. Without a handler, http
    // and https links go to the desktop's browser; others nowhere.
    void Set_URLCheckEvent(std::function<bool(const QString&)> AEvent) { FURLCheck = std::move(AEvent); }

    const std::string& BodyHtml() const { return FBody; }

protected:
    QVariant loadResource(int AType, const QUrl& AName) override;

private:
    // A part appended since the last decode: where it began in the body and
    // in the document, and its text as given.
    struct TPiece {
        std::size_t BodyAt = 0;
        int DocAt = 0;
        std::string Text;
    };
    void render();
    // Appends to the body and lays out only the part.
    void appendPiece(const std::string& AText);
    void linkClicked(const QUrl& AUrl);

    platform::ThreadAffinity FThread;
    std::string FBody;
    std::vector<TPiece> FUndecoded;
    // The body was laid out whole while parts waited: the next decode is of all.
    bool FWholeUndecoded = false;
    std::function<bool(const QString&)> FURLCheck;
    QString FFindText;
    QTextDocument::FindFlags FFindFlags;
};

class TIMMsgEditor : public QTextEdit {
public:
    explicit TIMMsgEditor(QWidget* AParent = nullptr);

    // The whole input takes the style (the chat's font is one per message).
    void Set_Bold(bool AOn);
    void Set_Italic(bool AOn);
    void Set_UnderLine(bool AOn);
    void Set_FontName(const QString& AFace);
    // HTML size 1 to 7.
    void Set_FontSize(int ASize);
    void Set_ForeColor(std::uint32_t AColor);
    void Set_BackColor(std::uint32_t AColor);
    bool InsertImage(const QString& AFile);
    bool InsertLineReturn();
    void ClearMsg();

    // Text, <BR>, <IMG src> and <A href>: what the encoder reads.
    std::string InnerHtml() const;
    std::unique_ptr<TIMChatEncoder> CreateAEncoder() const;

protected:
    // A pasted picture is saved into the IM temporary folder and inserted
    // from there; everything else pastes as text.
    bool canInsertFromMimeData(const QMimeData* ASource) const override;
    void insertFromMimeData(const QMimeData* ASource) override;

private:
    void formatAll(const QTextCharFormat& AFormat);

    platform::ThreadAffinity FThread;
};

// "file://" URLs the view may load: regular files directly in the emotion or
// the IM temporary folder (links not followed out of them), at most 10 MB.
bool IsViewableFile(const QUrl& AUrl);

}  // namespace im::ui
