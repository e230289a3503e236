#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Chat text on the wire is a restricted HTML: text, line breaks, links and
// pictures wrapped in the sender's font. The encoder turns the chat input's
// inner HTML into that text; the filter rebuilds what others send from a
// short list of checked tags before anything shows it; the decoder turns the
// picture tags of a view's HTML into local files. All three work on strings.
namespace im {

// The sender's font, filled from the font options. Colours are 0x00BBGGRR.
struct TIMChatFont {
    std::uint32_t Font_Color = 0;
    int Font_Size = 2;
    std::uint32_t Font_BKColor = 0xFFFFFF;
    bool Font_Bold = false;
    bool Font_Italic = false;
    bool Font_Under = false;
    std::string Font_Face = "宋体";
};

struct TEncodeSeting {
    bool NeedImage = true;
};

class TIMChatEncoder {
public:
    // The input editor's inner HTML (text, <BR>, <IMG src>, <A href>).
    explicit TIMChatEncoder(std::string AInnerHtml);

    // True, with the reason to show, when there is nothing to send.
    bool IsTextEmpty(std::string& AReason) const;
    // The filtered input in the sender's font, as it stands now.
    std::string GetDisplayText() const;
    // Rewrites the pictures into folder-free tags (filling ImgLst and
    // GUIDLst), then gives the display text.
    std::string EncodedStr();

    const std::vector<std::string>& ImgLst() const { return FImgLst; }
    const std::vector<std::string>& GUIDLst() const { return FGUIDLst; }
    TIMChatFont& MsgFont() { return FMsgFont; }
    const TEncodeSeting& Seting() const { return FSeting; }
    void SetSeting(const TEncodeSeting& ASeting) { FSeting = ASeting; }
    const std::string& InnerHtml() const { return FHtml; }

private:
    std::string FHtml;
    std::vector<std::string> FImgLst;
    std::vector<std::string> FGUIDLst;
    TIMChatFont FMsgFont;
    TEncodeSeting FSeting;
};

// The chat text another user sent, rebuilt for display: <BR>; <IMG> of a bare
// emoticon or picture name; <A> with an http(s) link; <FONT> with a #RRGGBB
// colour and background, size 1 to 7 and a plain face; STRONG, EM, U; the
// word-break DIV. Everything else goes (the content of script, style and the
// like with it); text is escaped, known entities kept; close tags only close
// what this text opened, and whatever it left open is closed at its end.
std::string FilterChatHtml(std::string_view AText);

// Plain text (a name, a file name) made safe inside HTML.
std::string EscapeChatText(std::string_view AText);

// A picture name from a remote text that may be joined to a local folder:
// not empty, not "." or "..", at most 255 bytes, without separators, drive
// or control characters, and without characters that would end an attribute.
bool IsBarePictureName(std::string_view AName);

// Works on the HTML of a message view, in place. Image marks: lowsrc holds
// "DEALED" once an image is final, or the picture's file name while it waits.
class TIMChatDecoder {
public:
    explicit TIMChatDecoder(std::string& ADocument);

    // Received picture tags to local files: emoticons at once, user
    // pictures as the waiting picture until their file arrives.
    bool DecodeImage();
    // A picture of that name arrived in the temporary folder: show it in
    // (at most two) waiting images of that name.
    bool RefreshTempImage(std::string_view AImgName);
    // Gives up waiting: each waiting image shows its file if there, else
    // the unknown picture.
    bool CheckAllImage();

private:
    std::string& FDocument;
};

// "file:///" + the path of a file of the emotion folder.
std::string EmotionFileUrl(std::string_view AName);

}  // namespace im
