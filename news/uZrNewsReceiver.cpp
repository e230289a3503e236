/*
 * Calls the catalogue service through the context's communication pool and converts its binary
 * title format. GetNewsCataLog fetches the tree, parses it and passes one node to a callback.
 * GetNewsTitles posts bytes such as EncodeTitlesRequest makes and hands back the raw answer, which
 * DecodeTitlesAnswer can read. The receiver keeps no state except the message callback, and
 * without a context or pool both calls return silently.
 */
#include "news/uZrNewsReceiver.h"

#include <pugixml.hpp>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"

namespace news {

namespace {

// Low byte first, whatever the host's byte order: 258 is written as 02 01.
void PutU16(std::string& AOut, std::uint16_t AValue) {
    AOut += static_cast<char>(AValue & 0xFF);
    AOut += static_cast<char>(AValue >> 8);
}

void PutU32(std::string& AOut, std::uint32_t AValue) {
    for (int i = 0; i < 4; ++i)
        AOut += static_cast<char>((AValue >> (8 * i)) & 0xFF);
}

// A text: its code page 936 byte length, then the bytes.
void PutText(std::string& AOut, std::string_view AUtf8) {
    // The text is converted before it is measured, since the length counts the converted bytes:
    // "新闻" has 6 bytes in UTF-8 but is sent as length 4.
    const std::string bytes = platform::text::utf8ToCp936(AUtf8);
    PutU32(AOut, static_cast<std::uint32_t>(bytes.size()));
    AOut += bytes;
}

// A forward cursor over the answer. It holds only a view, so the body must outlive it, and each
// read is checked by Need before FAt moves.
class Reader {
public:
    explicit Reader(std::string_view ABody) : FBody(ABody) {}
    // Reads a little-endian number of at most 4 bytes: 02 01 gives 258. The cast to unsigned char
    // keeps bytes above 7F from being sign-extended into the higher bits.
    std::uint32_t U(std::size_t ASize) {
        Need(ASize);
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < ASize; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(FBody[FAt + i])) << (8 * i);
        FAt += ASize;
        return v;
    }
    std::string Text() {
        const std::uint32_t n = U(4);
        Need(n);
        std::string out = platform::text::cp936ToUtf8(FBody.substr(FAt, n));
        FAt += n;
        return out;
    }

private:
    void Need(std::size_t AN) const {
        // Compares with what is left instead of adding to FAt: FAt never passes the size, so the
        // subtraction cannot wrap, while a sum with a huge length could.
        if (AN > FBody.size() - FAt)
            throw EReadError("titles answer: " + std::to_string(AN) + " bytes wanted at " + std::to_string(FAt) +
                             " of " + std::to_string(FBody.size()));
    }
    std::string_view FBody;
    std::size_t FAt = 0;
};

std::unique_ptr<TZrDataReq> CatalogueRequest(const std::string& AAction) {
    std::unique_ptr<TZrDataReq> req = NewDataReq();
    req->FReqID = "NEWS";
    req->FServerAlias = kCatalogueAlias;
    req->FDataType = dtSnapshot;
    req->FAction = AAction;
    req->FCompressed = true;
    req->FEncrypted = false;
    return req;
}

}  // namespace

std::string EncodeTitlesRequest(const TZrTitlesRequest& ARequest) {
    std::string out;
    if (!ARequest.Columns.empty()) {
        PutU16(out, static_cast<std::uint16_t>(ARequest.Columns.size()));
        for (const std::string& c : ARequest.Columns)
            PutText(out, c);
    }
    // Written after a column list as well as in place of one: two columns give 2, both texts, then
    // 0, and no columns give just 0.
    PutU16(out, 0);
    PutU32(out, static_cast<std::uint32_t>(ARequest.PageNo + 1));
    PutText(out, ARequest.Keyword);
    PutText(out, ARequest.StartTime != 0 ? core::format::FormatDateTime("yyyymmdd", ARequest.StartTime) : "");
    PutText(out, ARequest.EndTime != 0 ? core::format::FormatDateTime("yyyymmdd", ARequest.EndTime) : "");
    // The source carries an extra count in front, in UTF-16 units, ahead of its usual byte length.
    // "新华" gives 2, then 4 and four bytes; an empty source gives a single 0 and no text.
    const std::size_t chars = platform::text::utf16Length(ARequest.Source);
    PutU32(out, static_cast<std::uint32_t>(chars));
    if (chars > 0)
        PutText(out, ARequest.Source);
    return out;
}

std::vector<TZrMarvekTitle> DecodeTitlesAnswer(std::string_view ABody) {
    std::vector<TZrMarvekTitle> out;
    if (ABody.empty())
        return out;
    Reader r(ABody);
    // The count has 16 bits, while the text lengths and the flag in the records have 32.
    const std::uint32_t count = r.U(2);
    for (std::uint32_t i = 0; i < count; ++i) {
        TZrMarvekTitle t;
        t.Date = r.Text();
        // Unused texts are still read, because the fields have no tags and the cursor must pass
        // each one in order.
        r.Text();
        t.Caption = r.Text();
        t.Company = r.Text();
        t.Author = r.Text();
        t.Source = r.Text();
        r.Text();
        t.Address = r.Text();
        t.Snapshot = r.Text();
        t.Important = r.U(4) == 1;
        out.push_back(std::move(t));
    }
    return out;
}

TZrNewsReceiver::TZrNewsReceiver(TMessageEvent AMessage) : FMessage(std::move(AMessage)) {}

void TZrNewsReceiver::Message(const std::string& AText, const std::string& ACaption) const {
    if (FMessage)
        FMessage(AText, ACaption);
    else
        ZrModuleApplication::ShowPlainMessage(AText);
}

void TZrNewsReceiver::GetNewsCataLog(IZrContext* AContext, const TDecodeXMLNodeEvent& ADecodeEvent) {
    if (!ADecodeEvent)
        return;
    const ZrPtr<IZrCommPool> pool = AContext ? AContext->GetCommPool() : nullptr;
    if (!pool)
        return;
    std::unique_ptr<TZrDataReq> req = CatalogueRequest(std::string(kCatalogueTreeAction) + "?clientCode=1");
    TZrResponseStatus status = rsFailed;
    std::string answer;
    pool->HTTPGet(req.get(), {}, status, answer, nullptr);
    pugi::xml_document doc;
    // An answer without a declaration is in the system code page.
    const bool declared = answer.find("encoding=") != std::string::npos && answer.rfind("<?xml", 0) == 0;
    // Success is judged by the answer's text, not by the status. A declaration counts only at the
    // very start; such text goes to the parser unconverted, since converting it would contradict
    // the encoding it names.
    if (answer.empty() || !core::loadXmlText(doc, declared ? answer : platform::text::cp936ToUtf8(answer))) {
        Message("取新闻目录树出错！", "");
        return;
    }
    pugi::xml_node section = doc.select_node("//NewsTreeCatalogSection").node();
    // The node belongs to the local document, so the callback must copy what it needs before it
    // returns.
    ADecodeEvent(section);
}

void TZrNewsReceiver::GetNewsTitles(IZrContext* AContext, const std::string& AInput, std::string& AOutput) {
    // Cleared first, so an early return does not leave the caller with an older answer.
    AOutput.clear();
    const ZrPtr<IZrCommPool> pool = AContext ? AContext->GetCommPool() : nullptr;
    if (!pool)
        return;
    std::unique_ptr<TZrDataReq> req = CatalogueRequest(kCatalogueTitlesAction);
    req->FIsPost = true;
    req->FPostStream = AInput;
    TZrResponseStatus status = rsFailed;
    pool->HTTPPost(req.get(), {}, status, AOutput, nullptr);
    // Only a refusal is reported to the user; other failures show no message here.
    if (status == rsForbidden)
        Message("您没有此功能权限。", "错误");
}

}  // namespace news
