// The chat text encoder, the filter of received texts, the picture decoder
// and what a chat window decides without drawing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "im/common/IMCommon.h"
#include "im/common/uIMChatMsgEncrypt.h"
#include "im/common/uIMChatPages.h"
#include "im/common/uIMChatWindowRules.h"
#include "im/tests/IMTestSupport.h"
#include "im/user/uIMMsgLog.h"
#include "testkit/Paths.h"

using namespace im;

namespace {

std::string emotionUrl(const std::string& name) { return "file://" + (IMEmotionDir() / name).generic_string(); }

// The temporary stream closes at the end of the statement, so the file is on disk when this
// returns. Its one byte is no picture: the tests that use it depend on the file's presence alone.
void touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }

// The search resumes one byte after each hit and not after the whole match, so overlapping matches
// count too: "aa" in "aaa" gives 2.
int count(const std::string& s, const std::string& what) {
    int n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(ChatCodec, EncodesTextInTheSendersFont) {
    imtest::IMFolder folder;
    TIMChatEncoder e("text");
    e.MsgFont().Font_Bold = true;
    e.MsgFont().Font_Italic = true;
    // The low byte of a font colour is its red part, so 0x0000FF must come out as #FF0000. The
    // white background reads the same in both orders and could not show a mix-up.
    e.MsgFont().Font_Color = 0x0000FF;
    e.MsgFont().Font_BKColor = 0xFFFFFF;
    e.MsgFont().Font_Face = "F";
    e.MsgFont().Font_Size = 2;
    EXPECT_EQ(
        e.EncodedStr(),
        "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\">&nbsp;&nbsp;&nbsp;<FONT "
        "style=\"BACKGROUND-COLOR: #FFFFFF\" face=F color=#FF0000 size=2><STRONG><EM>text</EM></STRONG></FONT></DIV>");

    // Underline is set before bold, yet the tag order stays fixed with STRONG outside U. The
    // nesting does not follow the order in which the flags were set.
    TIMChatEncoder u("a");
    u.MsgFont().Font_Under = true;
    u.MsgFont().Font_Bold = true;
    EXPECT_NE(u.GetDisplayText().find("<STRONG><U>a</U></STRONG>"), std::string::npos);
}

TEST(ChatCodec, InputFilterKeepsTextBreaksClosedLinksAndPictures) {
    imtest::IMFolder folder;
    struct Case {
        std::string html;
        std::string inner;  // what stands inside the FONT element
    };
    // A link survives only if it is closed and has text inside: the unclosed one leaves "link",
    // the empty one vanishes. ADDRESS is not taken for a link although it begins with A, a CR LF
    // pair becomes one BR, and a tag cut off by the end of the input is dropped with its remains.
    // The braced list lives as long as the loop, so the references into it stay valid.
    for (const Case& c : {
             Case{"a<BR>b", "a<BR>b"},
             Case{"<P>text</P>", "text"},
             Case{"<A href=\"http://x.cn/\">link", "link"},
             Case{"<A href=\"http://x.cn/\">l<B>in</B>k</A> z", "<A href=\"http://x.cn/\">link</A> z"},
             Case{"<A href=\"http://x.cn/\"><B></B></A>z", "z"},
             Case{"<A href=\"about:!!(01)/tmp\">open</A>", "<A href=\"about:(01)/tmp\">open</A>"},
             Case{"x\r\ny", "x<BR>y"},
             Case{"<SPAN class=\"q\">q</SPAN><ADDRESS>r</A>", "qr"},
             Case{"<IMG src=\"IM-SY\\1.gif\">", "<IMG src=\"IM-SY\\1.gif\">"},
             Case{"<IMG style=\"display: none\" src=\"IM-TE\\a.jpg\">", ""},
             Case{"plain &amp; &nbsp;", "plain &amp; &nbsp;"},
             Case{"a<B", "a"},
         }) {
        TIMChatEncoder e(c.html);
        const std::string out = e.GetDisplayText();
        // With the encoder's font untouched, "size=2>" ends the opening FONT tag and no STRONG or
        // EM follows it. The 7 used below is the length of that marker. Searching backwards for
        // the close finds the outer FONT's end tag.
        const std::size_t open = out.find("size=2>");
        const std::size_t close = out.rfind("</FONT>");
        ASSERT_NE(open, std::string::npos) << c.html;
        EXPECT_EQ(out.substr(open + 7, close - open - 7), c.inner) << c.html;
    }
}

TEST(ChatCodec, EmptyInputsAndPicturesWithoutImageRights) {
    imtest::IMFolder folder;
    std::string reason;
    // Blanks, line breaks and &nbsp; together still count as empty. The reason is an out parameter
    // that is written on refusal and left alone otherwise, which is why it is cleared before the
    // next checks: the old message would still be there when it is compared with the empty string.
    EXPECT_TRUE(TIMChatEncoder("  <BR>&nbsp;\r\n<BR>").IsTextEmpty(reason));
    EXPECT_EQ(reason, "[发送内容不能为空!]");
    reason.clear();
    EXPECT_FALSE(TIMChatEncoder(" x ").IsTextEmpty(reason));
    // A picture alone is content, even without a single letter beside it.
    EXPECT_FALSE(TIMChatEncoder("<IMG src=\"file:///tmp/p.png\">").IsTextEmpty(reason));
    EXPECT_EQ(reason, "");

    const std::string userPicture = "<IMG src=\"file:///tmp/p.png\">";
    const std::string emoticon = "<IMG src=\"" + emotionUrl("3.gif") + "\">";
    // With pictures switched off, a message of nothing but a user picture counts as empty, and the
    // reason names the pictures instead of the missing text, so the sender learns why it was
    // refused.
    TIMChatEncoder lone(userPicture);
    lone.SetSeting({false});
    EXPECT_TRUE(lone.IsTextEmpty(reason));
    EXPECT_EQ(reason, "[请谅解，群图片功能暂未开放！]");

    // The switch drops user pictures but not emoticons, so the emoticon is enough to make this
    // message sendable. The dropped picture must leave neither its file name nor an IM-TE tag that
    // the receiver would wait for.
    TIMChatEncoder mixed(userPicture + emoticon);
    mixed.SetSeting({false});
    reason.clear();
    EXPECT_FALSE(mixed.IsTextEmpty(reason));
    const std::string sent = mixed.EncodedStr();
    EXPECT_NE(sent.find("<IMG src=\"IM-SY\\3.gif\">"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("p.png"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("IM-TE"), std::string::npos) << sent;
}

TEST(ChatCodec, PicturesBecomeFolderFreeTags) {
    imtest::IMFolder folder;
    // Three sources take three routes: an emoticon keeps its name under IM-SY, a picture already
    // in the temporary folder keeps its name under IM-TE, and a picture from elsewhere gets a
    // generated name with its own extension.
    const std::string temp = "file://" + (IMTempDir() / "{ABC}.jpg").generic_string();
    TIMChatEncoder e("<IMG src=\"" + emotionUrl("5.gif") + "\">a<IMG src=\"" + temp +
                     "\">b<IMG src=\"file:///home/u/My%20Pictures/shot.png\">");
    const std::string sent = e.EncodedStr();
    // Both lists hold one entry for each picture, the emoticon included, in text order, so index 2
    // is shot.png in each. The sizes are asserted first because the lines below index into the
    // lists.
    ASSERT_EQ(e.ImgLst().size(), 3u);
    ASSERT_EQ(e.GUIDLst().size(), 3u);
    EXPECT_EQ(e.ImgLst()[2], "file:///home/u/My%20Pictures/shot.png");
    EXPECT_NE(sent.find("<IMG src=\"IM-SY\\5.gif\">a<IMG src=\"IM-TE\\{ABC}.jpg\">b<IMG src=\"IM-TE\\" +
                        e.GUIDLst()[2] + ".png\">"),
              std::string::npos)
        << sent;
    // The sender's folders must not travel with the message; the full path stays behind in ImgLst.
    EXPECT_EQ(sent.find("/home/u"), std::string::npos);
    EXPECT_EQ(sent.find("%7B"), std::string::npos);

    // Encoded braces of a picture name are read as braces.
    TIMChatEncoder b("<IMG src=\"file://" + IMTempDir().generic_string() + "/%7BX%7D.jpg\">");
    // %7BX%7D in the source and a literal {X} must lead to the same tag, or the name in the
    // message would differ from the name of the file.
    EXPECT_NE(b.EncodedStr().find("IM-TE\\{X}.jpg"), std::string::npos);
}

TEST(ChatCodec, WaitingPicturesTurnIntoTheirFilesOrTheUnknownPicture) {
    imtest::IMFolder folder;
    std::string view =
        FilterChatHtml("<IMG src=\"IM-TE\\{P1}.jpg\">x<IMG src=\"IM-TE\\{P2}.jpg\"><IMG src=\"IM-SY\\2.gif\">");
    // The decoder works on the caller's string itself: each call below changes view, so view has
    // to outlive d.
    TIMChatDecoder d(view);
    EXPECT_TRUE(d.DecodeImage());
    // Both IM-TE pictures show wait.gif, with the awaited file name kept in lowsrc. The emoticon
    // needs no waiting and is marked DEALED at once.
    EXPECT_EQ(count(view, emotionUrl("wait.gif")), 2) << view;
    EXPECT_NE(view.find("lowsrc=\"{P1}.jpg\""), std::string::npos) << view;
    EXPECT_NE(view.find("src=\"" + emotionUrl("2.gif") + "\" lowsrc=\"DEALED\""), std::string::npos) << view;
    EXPECT_FALSE(d.DecodeImage());  // nothing left to decode: the waiting ones keep their marks

    // A name that no waiting picture carries changes nothing and answers false.
    EXPECT_FALSE(d.RefreshTempImage("{P9}"));
    // The file has to exist before the refresh, which looks for it in the temporary folder. Only
    // {P1} arrives, so one wait.gif remains for {P2}.
    touch(IMTempDir() / "{P1}.jpg");
    EXPECT_TRUE(d.RefreshTempImage("{P1}"));
    const std::string arrived = "file://" + (IMTempDir() / "{P1}.jpg").generic_string();
    EXPECT_NE(view.find("src=\"" + arrived + "\" lowsrc=\"DEALED\""), std::string::npos) << view;
    EXPECT_EQ(count(view, emotionUrl("wait.gif")), 1);

    const std::string before = view;
    EXPECT_FALSE(d.RefreshTempImage("{P1}"));  // a DEALED image is never touched again
    EXPECT_EQ(view, before);

    // This ends the waiting for good: {P2} has no file and becomes the unknown picture. All three
    // pictures are then DEALED, so a second call finds no work and answers false.
    EXPECT_TRUE(d.CheckAllImage());
    EXPECT_EQ(count(view, emotionUrl("wait.gif")), 0);
    EXPECT_NE(view.find("src=\"" + emotionUrl("unKnown.png") + "\" lowsrc=\"DEALED\""), std::string::npos) << view;
    EXPECT_FALSE(d.CheckAllImage());
    EXPECT_EQ(count(view, "DEALED"), 3);
}

TEST(ChatCodec, OneRefreshRewritesAtMostTwoWaitingImagesOfTheName) {
    imtest::IMFolder folder;
    // Three pictures of the same name are needed to see the limit: one refresh settles two, and
    // the third keeps waiting until CheckAllImage picks it up.
    std::string view = "<IMG src=\"IM-TE\\q.bmp\"><IMG src=\"IM-TE\\q.bmp\"><IMG src=\"IM-TE\\q.bmp\">";
    TIMChatDecoder d(view);
    d.DecodeImage();
    touch(IMTempDir() / "q.jpg");
    EXPECT_TRUE(d.RefreshTempImage("q"));  // lowsrc q.bmp is missing: the name + ".jpg" is taken
    EXPECT_EQ(count(view, "q.jpg\" lowsrc=\"DEALED\""), 2) << view;
    EXPECT_TRUE(d.CheckAllImage());  // .BMP read as .JPG
    EXPECT_EQ(count(view, "q.jpg\" lowsrc=\"DEALED\""), 3) << view;

    // A bitmap that came as itself (a history's picture seen before) shows
    // when the waiting ends, as a refresh would show it.
    std::string history = "<IMG src=\"IM-TE\\r.bmp\">";
    TIMChatDecoder h(history);
    h.DecodeImage();
    // Here the .bmp itself exists, so the picture keeps that name; q above had only a .jpg and had
    // to fall back to it.
    touch(IMTempDir() / "r.bmp");
    EXPECT_TRUE(h.CheckAllImage());
    EXPECT_EQ(count(history, "r.bmp\" lowsrc=\"DEALED\""), 1) << history;
}

TEST(ChatCodec, HostileReceivedTextsLeaveOnlyTheWhitelist) {
    imtest::IMFolder folder;
    struct Case {
        std::string text;
        std::vector<std::string> absent;  // none of these may remain (matched in upper and lower case)
        std::string present;              // and this must
    };
    // A raw-text element ends only at its own end tag: </SCRIPTX> does not close SCRIPT, so "a"
    // and "b" both go, while "</script >" with a blank does. A picture name holding a path or a
    // colon becomes the unknown picture, whereas a picture from another source is removed
    // altogether. The program's own about: links lose their tag in a received text, though the
    // encoder lets them through for the sender.
    for (const Case& c : {
             Case{"<script>alert(1)</script>hi", {"script", "alert"}, "hi"},
             Case{"<SCRIPT>a</SCRIPTX>b</script >c", {"script", "a<", "b"}, "c"},
             Case{"<style>body{display:none}</style>t", {"style", "display"}, "t"},
             Case{"<iframe src=\"http://e.cn/\"></iframe>t", {"iframe", "e.cn"}, "t"},
             Case{"<IMG src=\"IM-SY\\1.gif\" onerror=\"alert(1)\">", {"onerror", "alert"}, "IM-SY\\1.gif"},
             Case{"<IMG src=\"http://e.cn/track.png\">t", {"<img", "e.cn"}, "t"},
             Case{"<IMG src=\"file:///etc/passwd\">", {"<img", "passwd"}, ""},
             Case{"<A href=\"javascript:alert(1)\">x</A>", {"<a", "javascript"}, "x"},
             Case{"<A href=\"file:///etc/passwd\">x</A>", {"<a", "passwd"}, "x"},
             Case{"<A href=\"about:blank!!(01)/etc\">x</A>", {"<a", "about", "(01)"}, "x"},
             Case{"<A href=\"http://ok.cn/\" onclick=\"e()\">x</A>", {"onclick"}, "<A href=\"http://ok.cn/\">x</A>"},
             Case{"<IMG src=\"IM-TE\\..\\x\">", {".."}, "IM-SY\\unKnown.png"},
             Case{"<IMG src=\"IM-SY\\/etc/passwd\">", {"passwd"}, "IM-SY\\unKnown.png"},
             Case{"<IMG src='IM-TE\\C:x'>", {"C:x"}, "IM-SY\\unKnown.png"},
             Case{"<FONT color=red size=9 face=\"x;y\" style=\"background:url(http://e.cn)\">t</FONT>",
                  {"red", "size", "face", "url", "e.cn"},
                  "<FONT>t</FONT>"},
             Case{"<FONT style=\"BACKGROUND-COLOR: #ffffff\" face=Arial color=#FF0000 size=3>t</FONT>",
                  {},
                  "<FONT style=\"BACKGROUND-COLOR: #FFFFFF\" face=\"Arial\" color=#FF0000 size=3>t</FONT>"},
             Case{"<DIV onmouseover=\"e()\" style=\"position:fixed\">t</DIV></DIV></DIV>",
                  {"onmouseover", "fixed"},
                  "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\">t</DIV>"},
             Case{"<STRONG><EM>t", {}, "<STRONG><EM>t</EM></STRONG>"},
             Case{"</FONT></DIV>t<b>x</b>", {"</font>", "</div>", "<b>"}, "tx"},
             Case{"a & b < c > d \"e\" &bogus; &#0; &#x41;",
                  {"& b", "< c", "> d", "&bogus", "&#0;"},
                  "a &amp; b &lt; c &gt; d &quot;e&quot; &amp;bogus; &amp;#0; &#x41;"},
             Case{"<!-- <script>x</script> -->t<!--", {"script", "<!--"}, "t"},
             Case{"<svg onload=\"e()\"><a href=\"http://x\">y</a></svg>z", {"svg", "onload", "y"}, "z"},
         }) {
        const std::string out = FilterChatHtml(c.text);
        std::string lower = out;
        // Lowering the output lets one spelling in absent catch every mix of cases. The cast
        // matters because the texts hold UTF-8 bytes, and tolower is undefined for a negative
        // char.
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (const std::string& a : c.absent) {
            std::string la = a;
            for (char& ch : la)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(lower.find(la), std::string::npos) << c.text << " -> " << out << " still has " << a;
        }
        // This comparison is case-sensitive, unlike the one above, because the filter writes its
        // tags in a fixed form. An empty present is found at position 0 of any string, so such a
        // case checks its absent list alone.
        EXPECT_NE(out.find(c.present), std::string::npos) << c.text << " -> " << out;
    }

    // The decoder does not trust a view's text either.
    std::string view = "<IMG src=\"IM-TE\\../../x.jpg\"><IMG src=\"IM-SY\\..\">";
    TIMChatDecoder d(view);
    d.DecodeImage();
    EXPECT_EQ(count(view, emotionUrl("unKnown.png")), 2) << view;
    EXPECT_EQ(view.find(".."), std::string::npos) << view;

    // Names in titles are text.
    EXPECT_EQ(EscapeChatText("<b>李\"'&\x01"), "&lt;b&gt;李&quot;'&amp;");
}

TEST(ChatCodec, OwnEncodedTextSurvivesTheFilter) {
    imtest::IMFolder folder;
    TIMChatEncoder e("a<BR>b &amp; c<A href=\"https://x.cn/?a=1&amp;b=2\">l</A><IMG src=\"" + emotionUrl("1.gif") +
                     "\">");
    e.MsgFont().Font_Color = 0x0000FF;
    e.MsgFont().Font_Face = "Arial";
    e.MsgFont().Font_Bold = true;
    // The filter rewrites face=Arial as face="Arial", so the result is not byte for byte what was
    // sent. That is why the checks compare pieces around the face attribute and not the whole
    // string.
    const std::string shown = FilterChatHtml(e.EncodedStr());
    EXPECT_NE(shown.find("color=#FF0000 size=2><STRONG>a<BR>b &amp; c<A href=\"https://x.cn/?a=1&amp;b=2\">l</A><IMG "
                         "src=\"IM-SY\\1.gif\"></STRONG></FONT></DIV>"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("face=\"Arial\""), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the encoder's wrapper.
    EXPECT_EQ(shown.rfind("<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\">&nbsp;&nbsp;&nbsp;", 0), 0u);
}

// --- what a chat window decides ------------------------------------------------

TEST(ChatWindowRules, TheSixthSendWithinASecondIsRefused) {
    // The figures below use the last five send times, the new one included. For the third check
    // those are 1020, 1030, 1040, 1100 and 2000. To pass, the oldest of the five must lie at least
    // 1000 ms back, since 1000 / 5 reaches 200 and 999 / 5 gives 199.
    TChatInstance t;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(t.IsSendTooFast(1000 + i * 10)) << i;  // the first five always pass
    EXPECT_TRUE(t.IsSendTooFast(1100));                     // (1100 - 1010) / 5 < 200
    EXPECT_TRUE(t.IsSendTooFast(2000));                     // the refused one still counts: (2000 - 1020) / 5 = 196
    EXPECT_FALSE(t.IsSendTooFast(3000));                    // (3000 - 1030) / 5 = 394
}

TEST(ChatWindowRules, TitlesNoticesAndPlaces) {
    EXPECT_EQ(GetMsgTitle(true, "09:30:01", "我"),
              "<font color='#0000ff' size='2' face='Tahoma'>我</font> <font color='#0000ff' size='2' "
              "face='Tahoma'>09:30:01</font>");
    // A received title is red where one's own is blue, and the name is escaped: names are chosen
    // by other users and must not bring markup into the view.
    const std::string received = GetMsgTitle(false, "t", "<b>李静</b>");
    EXPECT_NE(received.find("<font color='#ff0000' size='2' face='Tahoma'>&lt;b&gt;李静&lt;/b&gt;</font>"),
              std::string::npos);
    EXPECT_EQ(received.find("<b>"), std::string::npos);
    EXPECT_EQ(ChatNoticeLine("[发送太快，请休息一下！]"),
              "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\"><font color='#02D1EF' size='2' "
              "face='Tahoma'>[发送太快，请休息一下！]</font></DIV>");
    // The second argument is escaped as plain text, but the third goes in as markup. A caller must
    // therefore pass finished HTML there and escape any names inside it beforehand.
    EXPECT_NE(SystemNoticeLine("10:00:00", "<i>x</i>", "<A href=\"about:!!(01)/r\">打开</A>")
                  .find("10:00:00&lt;i&gt;x&lt;/i&gt; <A href=\"about:!!(01)/r\">"),
              std::string::npos);

    // Each index moves the window 15 pixels right and down, hence 45 for index 3. Index 200 would
    // move it 3000 pixels, so the place is held at 1920 - 630 = 1290 and 1080 - 597 = 483, where
    // the window still fits on the screen.
    const ChatPlace centre = CascadePlace(0, 1920, 1080, 630, 597);
    const ChatPlace third = CascadePlace(3, 1920, 1080, 630, 597);
    EXPECT_EQ(third.left - centre.left, 45);
    EXPECT_EQ(third.top - centre.top, 45);
    const ChatPlace far = CascadePlace(200, 1920, 1080, 630, 597);
    EXPECT_EQ(far.left, 1920 - 630);
    EXPECT_EQ(far.top, 1080 - 597);

    // The side pane is 275 wide: 630 + 275 = 905 and back. Taking it from 600 would leave 325, so
    // the minimum of 450 applies. With the flag set, both functions return the width unchanged.
    EXPECT_EQ(WidthWithSidePane(630, false), 905);
    EXPECT_EQ(WidthWithSidePane(630, true), 630);
    EXPECT_EQ(WidthWithoutSidePane(905, false), 630);
    EXPECT_EQ(WidthWithoutSidePane(600, false), 450);
    EXPECT_EQ(WidthWithoutSidePane(600, true), 600);
}

TEST(ChatWindowRules, OwnFolderLinksOpenOnlyReceiveFolders) {
    imtest::IMFolder folder;
    const std::filesystem::path root = IMReceiveDir();
    std::filesystem::create_directories(root / "李静");
    // This folder really exists, so its refusal below can only come from its place outside the
    // root, not from a missing path.
    const std::filesystem::path outside = folder.dir().path() / "elsewhere";
    std::filesystem::create_directories(outside);
    std::error_code ec;
    std::filesystem::create_directory_symlink(outside, root / "jump", ec);
    // Without the link, the "jump" case would be refused merely as a missing folder and would
    // prove nothing, so the test stops here if it could not be made.
    ASSERT_FALSE(ec);

    EXPECT_EQ(OwnFolderLink("about:!!(01)" + (root / "李静").string(), {root}),
              std::filesystem::canonical(root / "李静"));
    // The prefix is matched without regard to case, "blank" is optional, and the root itself may
    // be opened as well as the folders below it.
    EXPECT_TRUE(OwnFolderLink("ABOUT:BLANK!!(01)" + root.string(), {root}).has_value());
    // Paths are judged after ".." and symbolic links are resolved: "jump" lies under the root by
    // its name but leads outside. The others lack the (01) mark, have a wrong prefix, or name a
    // folder that does not exist.
    for (const std::string& bad :
         {"about:!!(01)" + outside.string(), "about:!!(01)" + (root / ".." / "..").string(),
          "about:!!(01)" + (root / "jump").string(), std::string("about:!!(01)/etc"), "about:!!" + root.string(),
          "http://x/(01)" + root.string(), "about:!!(01)" + (root / "missing").string()})
        EXPECT_FALSE(OwnFolderLink(bad, {root}).has_value()) << bad;
    // This looks only at the prefix, so a link can be the program's own and still be refused by
    // OwnFolderLink.
    EXPECT_TRUE(IsOwnLink("About:Blank!!x"));
    EXPECT_FALSE(IsOwnLink("https://x"));
}

// The fuzz corpus as received texts: the filter's output is always plain
// whitelisted HTML, and filtering it again changes nothing.
TEST(ChatCodec, TheFuzzCorpusFiltersToAStableWhitelist) {
    imtest::IMFolder folder;
    int seen = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(testkit::sourceDir() / "fuzz" / "corpus" / "im_chat_html")) {
        std::ifstream in(e.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string once = FilterChatHtml(text);
        // A filter that escaped twice would fail here, with &amp; growing into &amp;amp; on the
        // second pass.
        EXPECT_EQ(FilterChatHtml(once), once) << e.path();
        std::string lower = once;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The search covers the text as well as the tags, so a new corpus file that keeps one of
        // these as plain words would fail too. lowsrc is on the list because it is the decoder's
        // own mark: a text that brought its own could pass for a picture already dealt with.
        for (const char* gone :
             {"<script", "<style", "<iframe", "<svg", "onerror", "onload", "javascript:", "file:", "lowsrc", "about:"})
            EXPECT_EQ(lower.find(gone), std::string::npos) << e.path() << ": " << once;
        std::string view = once;
        TIMChatDecoder(view).DecodeImage();
        const std::string emotion = "file://" + IMEmotionDir().generic_string() + "/";
        // The 10 is the length of the searched piece, so the comparison starts at the first
        // character of the src value.
        for (std::size_t at = view.find("<IMG src=\""); at != std::string::npos; at = view.find("<IMG src=\"", at + 1))
            EXPECT_EQ(view.compare(at + 10, emotion.size(), emotion), 0)
                << view;  // only emoticons and waiting pictures
        ++seen;
    }
    // An empty corpus folder would let the loop pass without checking anything.
    EXPECT_GE(seen, 5);
}

// --- the history controller ------------------------------------------------------

namespace {

struct FakeLogDisplayer : IMsgLogDisplayer {
    std::vector<std::string> shown;
    std::vector<bool> resets;
    int opens = 0, closes = 0;
    std::string begin = QueryBeginTime(2024, 1, 5), end = QueryEndTime(2024, 1, 5);
    // Empty texts are not recorded, so the tests can index shown as the list of rendered pages.
    void DispalyMsg(const std::string& AMsg) override {
        if (!AMsg.empty())
            shown.push_back(AMsg);
    }
    void OpenLog() override { ++opens; }
    void CloseLog() override { ++closes; }
    void GetQueryCondition(std::string& ABegin, std::string& AEnd) override {
        ABegin = begin;
        AEnd = end;
    }
    void ResetQuery(bool AEnabled) override { resets.push_back(AEnabled); }
};

// The members are filled by position, and tag stands second here while the query callback passes
// it last. Changing this order means changing the push_back in the test as well.
struct Query {
    std::uint32_t chat, tag;
    std::string begin, end;
};

}  // namespace

TEST(IMMsgLog, QueriesByChatKindOncePerFirstOpenAndThrottled) {
    EXPECT_EQ(QueryBeginTime(2024, 1, 5), "20240105 000000");
    EXPECT_EQ(QueryEndTime(2024, 1, 5), "20240105 235959");
    // The tag tells the receiver of the query which kind of chat is meant: 1 for a person, also
    // used for ctNone, and 2 for a group. The 0 is this table's own mark for a kind that sends no
    // query.
    for (auto [type, tag] :
         {std::pair{ctPerson, 1u}, std::pair{ctNone, 1u}, std::pair{ctGroup, 2u}, std::pair{ctTemp, 0u}}) {
        // The controller keeps using the displayer it is given, so d is declared first and
        // destroyed last.
        FakeLogDisplayer d;
        TMsgLogDisplayer log(77, type, d);
        std::vector<Query> asked;
        std::vector<bool> timer;
        log.OnQryMsg = [&](std::uint32_t c, const std::string& b, const std::string& e, std::uint32_t t) {
            asked.push_back({c, t, b, e});
        };
        log.OnTimerSwitch = [&](bool on) { timer.push_back(on); };
        log.OpenLog();
        log.CloseLog();
        log.OpenLog();  // later opens only show it again
        EXPECT_TRUE(log.IsLogOpen());
        EXPECT_EQ(d.opens, 2);
        if (tag == 0) {  // a temporary group never queries
            EXPECT_TRUE(asked.empty());
            continue;
        }
        ASSERT_EQ(asked.size(), 1u) << int(type);
        EXPECT_EQ(asked[0].chat, 77u);
        EXPECT_EQ(asked[0].tag, tag);
        EXPECT_EQ(asked[0].begin, "20240105 000000");
        EXPECT_EQ(asked[0].end, "20240105 235959");
        // The query button goes off when the query is sent, and the timer starts with it so that a
        // lost answer cannot leave the button disabled.
        EXPECT_EQ(d.resets, std::vector<bool>{false});
        EXPECT_EQ(timer, std::vector<bool>{true});
        log.TimerFired();  // 10 s of silence: the button comes back
        EXPECT_EQ(d.resets, (std::vector<bool>{false, true}));
        // The first firing already ended the wait, so another one must not reset the button again.
        log.TimerFired();
        EXPECT_EQ(d.resets.size(), 2u);
    }
}

TEST(IMMsgLog, AnswersRenderNamedRecordsFilteredAndAnEmptyOneKeepsTheDisplay) {
    imtest::IMFolder folder;
    FakeLogDisplayer d;
    TMsgLogDisplayer log(5, ctPerson, d);
    // An empty name means the user is unknown, and the record is left out: that is why "nobody"
    // from id 9 is missing in the page.
    log.OnQueryUserName = [](std::uint32_t id) { return id == 1 ? std::string("李<i>静</i>") : id == 2 ? "我" : ""; };
    auto answer = std::make_unique<THistoryMsgStruct>();
    // The first number of a record is the one looked up for the name. A time of the full form
    // becomes 2024-01-05 09:30:01, while one that does not fit, such as "short", is shown as it
    // came. All records of an answer go to the displayer in a single call.
    answer->MsgList = {{1, 2, "20240105 093001", "<script>x()</script>你好"},
                       {9, 2, "20240105 093002", "nobody"},
                       {2, 1, "short", "<b>hi</b>"}};
    log.ReceiveHisMsg(std::move(answer));
    ASSERT_EQ(d.shown.size(), 1u);
    EXPECT_EQ(d.shown[0],
              "<font color='#c0c0c0' size='2' face='Tahoma'>2024-01-05 09:30:01</font> <font color='#ff0000' size='2' "
              "face='Tahoma'>李&lt;i&gt;静&lt;/i&gt;</font>你好"
              "<font color='#c0c0c0' size='2' face='Tahoma'>short</font> <font color='#ff0000' size='2' "
              "face='Tahoma'>我</font>hi");
    // Any answer gives the query button back, just as the timer would.
    EXPECT_EQ(d.resets, std::vector<bool>{true});

    log.ReceiveHisMsg(std::make_unique<THistoryMsgStruct>());
    log.ReceiveHisMsg(nullptr);
    EXPECT_EQ(d.shown.size(), 1u);  // an answer without records keeps the display
}

// A history answer may hold a period's whole conversation: one page shows
// the newest messages up to its count and size, under a line saying so.
TEST(IMMsgLog, APageShowsTheNewestMessagesUpToItsCountAndSize) {
    imtest::IMFolder folder;
    auto answer = [](int n, std::size_t length) {
        auto a = std::make_unique<THistoryMsgStruct>();
        for (int i = 0; i < n; ++i)
            a->MsgList.push_back(
                {1, 2, "20240105 093001", "<B>m" + std::to_string(i) + "</B>" + std::string(length, 'x')});
        return a;
    };
    // The filter drops the <B> around each number, so the ">m" found here is the end of the
    // title's </font> followed by the text. stoi stops at the padding of x or at the next tag.
    const auto shownNumbers = [](const std::string& html) {
        std::vector<int> out;
        for (std::size_t at = html.find(">m"); at != std::string::npos; at = html.find(">m", at + 1))
            out.push_back(std::stoi(html.substr(at + 2)));
        return out;
    };
    FakeLogDisplayer d;
    TMsgLogDisplayer log(5, ctPerson, d);
    log.OnQueryUserName = [](std::uint32_t) { return std::string("李静"); };
    // A rendered message takes about 145 bytes here, so 500 of them stay far below 256 KB and the
    // count is the limit that acts.
    log.ReceiveHisMsg(answer(5000, 10));
    ASSERT_EQ(d.shown.size(), 1u);
    const std::vector<int> page = shownNumbers(d.shown[0]);
    ASSERT_EQ(page.size(), 500u);
    EXPECT_EQ(page.front(), 4500);  // the newest 500, oldest first
    EXPECT_EQ(page.back(), 4999);
    EXPECT_EQ(d.shown[0].find(WrapInBreakDiv(
                  ColorFontText("[消息记录太多，只显示最近的500条，更早的请缩小查询的日期范围]", "#02D1EF"))),
              0u);

    // 100 texts of 60,000 bytes: as many as 256 KB hold.
    log.ReceiveHisMsg(answer(100, 60000));
    ASSERT_EQ(d.shown.size(), 2u);
    // 256 KB are 262,144 bytes: four texts take 240,000 and fit, a fifth would make 300,000. The
    // four kept are the last ones of the answer.
    EXPECT_EQ(shownNumbers(d.shown[1]), (std::vector<int>{96, 97, 98, 99}));
    EXPECT_LT(d.shown[1].size(), 256u * 1024 + 1024);

    // A page that holds the whole answer says nothing more.
    log.ReceiveHisMsg(answer(3, 10));
    EXPECT_EQ(shownNumbers(d.shown[2]), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(d.shown[2].find("消息记录太多"), std::string::npos);
}

// --- the container's pages ------------------------------------------------------------

TEST(IMChatPages, ShowFrontDeleteAndIdChanges) {
    TIMChatPages p;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> activated;
    std::vector<std::uint32_t> added, removed;
    p.OnActivated = [&](std::uint32_t o, std::uint32_t n) { activated.emplace_back(o, n); };
    p.OnPageAdded = [&](std::uint32_t id) { added.push_back(id); };
    p.OnPageRemoved = [&](std::uint32_t id) { removed.push_back(id); };
    EXPECT_EQ(p.GetFrontChatId(), 0u);

    p.ShowFront(5);
    p.ShowFront(9);
    p.ShowFront(0x80000001u);                                               // ids of 2^31 and above are pages too
    EXPECT_EQ(p.Pages(), (std::vector<std::uint32_t>{5, 9, 0x80000001u}));  // new chats at the end
    p.ShowFront(5);                                                         // an open one: only brought forward
    EXPECT_EQ(added.size(), 3u);
    EXPECT_EQ(p.GetFrontChatId(), 5u);
    EXPECT_EQ(activated.back(), (std::pair<std::uint32_t, std::uint32_t>{0x80000001u, 5}));

    // Both ids are open, so the two pages trade places. The front page was 5 and follows the
    // change to 9, without being shown anew.
    p.CheckIdChange(5, 9);
    EXPECT_EQ(p.Pages(), (std::vector<std::uint32_t>{9, 5, 0x80000001u}));
    EXPECT_EQ(p.GetFrontChatId(), 9u);
    // 12 is not open, so it simply takes over the place of the old id; the front page is another
    // one and stays.
    p.CheckIdChange(0x80000001u, 12);
    EXPECT_EQ(p.Pages(), (std::vector<std::uint32_t>{9, 5, 12}));

    EXPECT_TRUE(p.DeleteAPage(9));  // the front one: the first comes forward
    EXPECT_EQ(p.GetFrontChatId(), 5u);
    EXPECT_FALSE(p.DeleteAPage(77));
    EXPECT_TRUE(p.DeleteAPage(12));
    EXPECT_EQ(p.GetFrontChatId(), 5u);
    EXPECT_TRUE(p.DeleteAPage(5));
    EXPECT_TRUE(p.IsEmpty());  // the empty frame again
    EXPECT_EQ(p.GetFrontChatId(), 0u);
    // Neither the failed delete of 77 nor the replaced id 0x80000001 appears: the event is raised
    // for pages that are really closed, in the order of closing.
    EXPECT_EQ(removed, (std::vector<std::uint32_t>{9, 12, 5}));
}
