// The message view and the input editor, offscreen: the view's cap, what
// it loads and opens, received texts in it, and the editor's serialised input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QTextCursor>
#include <filesystem>
#include <fstream>

#include "im/common/IMCommon.h"
#include "im/common/uIMChatMsgEncrypt.h"
#include "im/common/uIMChatWindowRules.h"
#include "im/tests/IMTestSupport.h"
#include "im/ui/uIMMsgDisplayer.h"

using namespace im;
using namespace im::ui;
namespace fs = std::filesystem;

namespace {

// Republishes loadResource, so a test can ask the view for a single picture and examine the answer
// without rendering anything.
struct ProbeView : TIMMsgDisplay {
    using TIMMsgDisplay::loadResource;
};

// The height is fixed and the width is the caller's, so a loaded picture can be told from the
// others by its width alone. ASSERT_TRUE returns only from this helper: a failed save is reported,
// but the calling test goes on.
void writePng(const fs::path& p, int w) {
    QImage i(w, 3, QImage::Format_RGB32);
    i.fill(Qt::red);
    ASSERT_TRUE(i.save(QString::fromStdString(p.string()), "PNG"));
}

QUrl fileUrl(const fs::path& p) { return QUrl::fromLocalFile(QString::fromStdString(p.string())); }

}  // namespace

TEST(IMMsgView, ATitleOverTheCapClearsTheConversationANonTitleNever) {
    imtest::IMFolder folder;
    TIMMsgDisplay view;
    const std::string notice =
        WrapInBreakDiv(ColorFontText("[接收消息太多，屏幕被清理了，历史可查看聊天记录!]", "#02D1EF"));
    // One-byte letters are used so that the string's size equals its character count and can be
    // compared with kMaxViewBody directly. The body goes to one over the cap here, and the four
    // characters of "<BR>" bring it to kMaxViewBody + 5.
    view.InsertAText(std::string(kMaxViewBody + 1, 'x'), false);
    view.InsertAText("<BR>", false);  // a non-title never clears
    EXPECT_EQ(view.BodyHtml().size(), kMaxViewBody + 5);
    view.InsertAText("<B>title</B>", true);
    // Nothing of the old text survives, and the title comes after the notice. It gets a DIV
    // because it follows the notice's block; after bare text, as in
    // TheCapCountsCharactersNotBytes, the same kind of title is appended unwrapped.
    EXPECT_EQ(view.BodyHtml(), notice + "<DIV><B>title</B></DIV>");
    EXPECT_TRUE(view.toPlainText().contains("屏幕被清理了"));

    TIMMsgDisplay exact;
    exact.InsertAText(std::string(kMaxViewBody, 'y'), false);
    exact.InsertAText("t", true);  // at the cap, not over it
    // The title itself takes the body to one over the cap and still nothing is cleared: what
    // counts is the size before the title is added.
    EXPECT_EQ(exact.BodyHtml().size(), kMaxViewBody + 1);
}

TEST(IMMsgView, LoadsPicturesOnlyFromItsOwnFolders) {
    imtest::IMFolder folder;
    // The widths 5, 7 and 9 identify the files, and 1 is the blank picture. An answer holding no
    // image at all would cast to a null QImage of width 0, so it cannot pass for the blank.
    const fs::path inTemp = IMTempDir() / "p.png";
    const fs::path outside = folder.dir().path() / "secret.png";
    writePng(inTemp, 5);
    writePng(outside, 7);
    std::error_code ec;
    // The link's own path lies in the temporary folder but its target does not. The blank expected
    // for it below means that the target decides, not the spelling of the path.
    fs::create_symlink(outside, IMTempDir() / "link.png", ec);
    ASSERT_FALSE(ec);
    fs::create_directories(IMTempDir() / "sub");
    writePng(IMTempDir() / "sub" / "deep.png", 9);

    ProbeView view;
    const auto width = [&](const fs::path& p) {
        return qvariant_cast<QImage>(view.loadResource(QTextDocument::ImageResource, fileUrl(p))).width();
    };
    EXPECT_EQ(width(inTemp), 5);
    EXPECT_EQ(width(outside), 1);  // the blank picture
    EXPECT_EQ(width(IMTempDir() / "link.png"), 1);
    // Being somewhere below the temporary folder is not enough: a picture in a subfolder is
    // refused as well.
    EXPECT_EQ(width(IMTempDir() / "sub" / "deep.png"), 1);
    // The detour through ".." ends in the temporary folder again, so the picture loads. This
    // relies on that folder being named "Temp".
    EXPECT_EQ(width(IMTempDir() / ".." / "Temp" / "p.png"), 5);
    EXPECT_EQ(qvariant_cast<QImage>(view.loadResource(QTextDocument::ImageResource, QUrl("http://127.0.0.1:1/x.png")))
                  .width(),
              1);

    // Rendered: the document holds what the view gave it, not the file.
    view.InsertAText("<IMG src=\"" + fileUrl(outside).toString().toStdString() + "\">", false);
    const QVariant held = view.document()->resource(QTextDocument::ImageResource, fileUrl(outside));
    EXPECT_EQ(qvariant_cast<QImage>(held).width(), 1);
}

TEST(IMMsgView, LinksGoToTheHandlerAndHostileTextsLeaveNothingLive) {
    imtest::IMFolder folder;
    TIMMsgDisplay view;
    QString seen;
    view.Set_URLCheckEvent([&](const QString& u) {
        seen = u;
        return true;
    });
    // Emitted by hand, so the handler is tested without laying out a link and clicking on it.
    Q_EMIT view.anchorClicked(QUrl("https://x.cn/a"));
    EXPECT_EQ(seen, "https://x.cn/a");

    const std::string hostile =
        "<script>alert(1)</script><style>p{}</style><iframe src=\"http://e.cn\"></iframe>"
        "<IMG src=\"IM-TE\\..\\x\" onerror=\"e()\"><A href=\"javascript:e()\">j</A><A href=\"file:///etc\">f</A>"
        "<A href=\"about:blank!!(01)/etc\">o</A><DIV style=\"position:absolute\">d</DIV>";
    // The two kinds of text take different ways in: a name is escaped whole and put inside markup
    // the caller writes, while a message body keeps its markup and goes through FilterChatHtml.
    view.InsertAText("<FONT color=#ff0000>" + EscapeChatText("<b>张三</b>") + "</FONT>", true);
    view.InsertAText(FilterChatHtml(hostile), false);
    view.DecodeImage();
    const std::string body = view.BodyHtml();
    for (const char* gone : {"script", "alert", "style>", "iframe", "e.cn", "onerror", "javascript", "file:///etc",
                             "about:", "(01)", "position", "<b>", "IM-TE\\.."})
        EXPECT_EQ(body.find(gone), std::string::npos) << gone << " in " << body;
    EXPECT_NE(body.find("&lt;b&gt;张三"), std::string::npos) << body;
    EXPECT_NE(body.find(EmotionFileUrl("unKnown.png")), std::string::npos) << body;
    EXPECT_TRUE(view.toPlainText().contains("<b>张三</b>"));  // shown as text
    // BodyHtml is the view's own string; toHtml is what Qt's document made of it, so both are
    // checked.
    EXPECT_EQ(view.toHtml().indexOf("href=\"javascript"), -1);

    EXPECT_TRUE(view.Find("张三", false, false));
    // The name occurs once in the shown text, so Find takes that match and FindNext has none left.
    EXPECT_FALSE(view.FindNext());
}

TEST(IMMsgView, PicturesWaitThenShowFromTheTemporaryFolder) {
    imtest::IMFolder folder;
    TIMMsgDisplay view;
    view.InsertAText(FilterChatHtml("<IMG src=\"IM-TE\\{G1}.png\">"), false);
    // The file does not exist yet, so decoding counts as a change and puts the waiting picture in
    // its place. RefreshTempImage is called only once the file has been written, and then swaps in
    // the real address with the DEALED mark.
    EXPECT_TRUE(view.DecodeImage());
    EXPECT_NE(view.BodyHtml().find("wait.gif"), std::string::npos);
    writePng(IMTempDir() / "{G1}.png", 4);
    EXPECT_TRUE(view.RefreshTempImage("{G1}.png"));  // the extension is dropped before the search
    EXPECT_NE(view.BodyHtml().find("{G1}.png\" lowsrc=\"DEALED\""), std::string::npos) << view.BodyHtml();
}

TEST(IMMsgEditor, TypedTextSerialisesForTheEncoder) {
    imtest::IMFolder folder;
    TIMMsgEditor editor;
    editor.show();
    QTest::keyClicks(&editor, "a  b<&");
    editor.InsertLineReturn();
    // The key code is 0 because only the event's text matters here.
    QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("你好"));
    QApplication::sendEvent(&editor, &chinese);
    const fs::path picture = IMTempDir() / "{P}.png";
    writePng(picture, 2);
    EXPECT_TRUE(editor.InsertImage(QString::fromStdString(picture.string())));
    EXPECT_FALSE(editor.InsertImage("/nonexistent/x.png"));
    // Nothing is selected, so the format applies to what is typed next. The text already there
    // keeps its own, which is why the inner HTML below has no bold or colour tag.
    editor.Set_Bold(true);
    editor.Set_ForeColor(0x0000FF);

    const std::string inner = editor.InnerHtml();
    // The second of two blanks becomes &nbsp;, since HTML would fold them into one. The single IMG
    // also shows that the failed InsertImage left nothing behind.
    EXPECT_EQ(inner, "a &nbsp;b&lt;&amp;<BR>你好<IMG src=\"" + fileUrl(picture).toString().toStdString() + "\">");
    EXPECT_TRUE(editor.textCursor().charFormat().fontWeight() == QFont::Bold);

    std::unique_ptr<TIMChatEncoder> encoder = editor.CreateAEncoder();
    const std::string sent = encoder->EncodedStr();
    // The encoder replaces the local file address with "IM-TE\" and the bare file name, and lists
    // the picture in ImgLst. The text is searched for, not compared whole, so anything the encoder
    // puts around it does not matter.
    EXPECT_NE(sent.find("a &nbsp;b&lt;&amp;<BR>你好<IMG src=\"IM-TE\\{P}.png\">"), std::string::npos) << sent;
    ASSERT_EQ(encoder->ImgLst().size(), 1u);

    editor.ClearMsg();
    std::string reason;
    EXPECT_TRUE(editor.CreateAEncoder()->IsTextEmpty(reason));
}

TEST(IMMsgView, TheWaitingAndUnknownPicturesShip) {
    for (const char* name : {"wait.gif", "unKnown.png"}) {
        const QImage i(QString::fromStdString((IMEmotionDir() / name).string()));
        // Stops here on a missing file, as the pixel reads below need a loaded image.
        ASSERT_FALSE(i.isNull()) << name;
        EXPECT_EQ(i.size(), QSize(32, 32)) << name;
        EXPECT_NE(i.pixelColor(15, 15), i.pixelColor(0, 0)) << name;  // something is drawn
    }
    const QImage wait(QString::fromStdString((IMEmotionDir() / "wait.gif").string()));
    EXPECT_EQ(wait.pixelColor(15, 3), QColor(90, 90, 90));  // the frame
}

// A title after a message's block starts a line of its own, laid out as it
// comes and after the whole conversation is laid out again (a picture).
TEST(IMMsgView, ATitleAfterAMessageStartsALineAlsoWhenLaidOutAgain) {
    imtest::IMFolder folder;
    TIMMsgDisplay view;
    // Title and text go in as one non-title piece, so the next title has to start its own line
    // after a block it did not open.
    view.InsertAText(GetMsgTitle(false, "18:00:00", "李静") + WrapInBreakDiv("明天开会吗？"), false);
    view.InsertAText(GetMsgTitle(true, "10:22:24", "王明"), true);
    view.InsertAText(WrapInBreakDiv("你好"), false);
    const QString lines = QString::fromUtf8("李静 18:00:00\n明天开会吗？\n王明 10:22:24\n你好");
    EXPECT_EQ(view.toPlainText(), lines);
    view.InsertAText(GetMsgTitle(false, "10:22:26", "李静"), true);
    view.InsertAText(FilterChatHtml("<DIV>图<IMG src=\"IM-TE\\{G1}.png\"></DIV>"), false);
    ASSERT_TRUE(view.DecodeImage());
    // Only the start is compared, because the picture adds a placeholder character of its own to
    // the plain text after "图".
    EXPECT_TRUE(view.toPlainText().startsWith(lines + QString::fromUtf8("\n李静 10:22:26\n图")))
        << view.toPlainText().toStdString();
}

// The cap counts characters: 20,000 Chinese characters (60,000 bytes) are
// under it, and a title after them clears nothing.
TEST(IMMsgView, TheCapCountsCharactersNotBytes) {
    imtest::IMFolder folder;
    TIMMsgDisplay view;
    std::string chinese;
    for (int i = 0; i < 20000; ++i)
        chinese += "字";
    view.InsertAText(chinese, false);
    view.InsertAText("<B>title</B>", true);
    EXPECT_EQ(view.BodyHtml(), chinese + "<B>title</B>");
    view.InsertAText(chinese + chinese + "<BR>", false);  // 60,004 characters now
    view.InsertAText("<B>next</B>", true);
    EXPECT_NE(view.BodyHtml().find("屏幕被清理了"), std::string::npos);
    // This size is in bytes. It only has to show that the long text is gone and little more than
    // the notice and the new title is left.
    EXPECT_LT(view.BodyHtml().size(), 1000u);
}

// A new message's pictures are looked for in that message, and only it is
// laid out again: what the view showed before keeps its place.
TEST(IMMsgView, ANewMessagesPicturesAreDecodedAloneAndTheRestStaysLaidOut) {
    imtest::IMFolder folder;
    TIMMsgDisplay view;
    const std::string smile = FilterChatHtml("<DIV>笑<IMG src=\"IM-SY\\1.gif\"></DIV>");
    for (int i = 0; i < 3; ++i) {
        // Title and message are inserted together and decoded at once, so each round leaves one
        // more finished picture behind: three before the message that is examined.
        view.InsertAText(GetMsgTitle(false, "09:30:0" + std::to_string(i), "李静") + smile, true);
        ASSERT_TRUE(view.DecodeImage());
    }
    QTextCursor early(view.document());
    // A cursor moves with edits made before it. If the whole document were set again it would lose
    // its place, so finding it still at 3 shows that the earlier text was not rebuilt.
    early.setPosition(3);  // inside the first title
    view.InsertAText(GetMsgTitle(false, "09:30:09", "李静") + smile, true);
    ASSERT_TRUE(view.DecodeImage());
    EXPECT_EQ(early.position(), 3);
    // The decoder saw the new message's picture, not the conversation's four.
    const std::vector<std::string> log = folder.logLines();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Decode LImgs.Length = 1");
    const std::string dealed = EmotionFileUrl("1.gif") + "\" lowsrc=\"DEALED\"";
    std::size_t shown = 0;
    // Counts the finished pictures, searching again from one character past each hit: three from
    // the loop and one from the last message.
    for (std::size_t at = view.BodyHtml().find(dealed); at != std::string::npos;
         at = view.BodyHtml().find(dealed, at + 1))
        ++shown;
    EXPECT_EQ(shown, 4u);
    // Four names for four messages: laying out the last one again neither doubled nor dropped a
    // title.
    EXPECT_EQ(view.toPlainText().count(QString::fromUtf8("李静")), 4);
    EXPECT_FALSE(view.DecodeImage());  // nothing new
}
