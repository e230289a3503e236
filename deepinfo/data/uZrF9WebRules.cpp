/*
 * Builds the address a web subject opens at, sorts a page's "!" links into page, report and
 * command requests, and derives and checks the names of attachments. An address is joined from the
 * subject's alias and path, the caller's alias lookup and the code, and the kind of security picks
 * the branch; news on futures takes commodity words in place of the code. Searches run on
 * case-folded copies while link parameters are cut from the original text, which works because
 * ASCII folding keeps byte positions. Nothing is kept between calls, so their order is free.
 */
#include "deepinfo/data/uZrF9WebRules.h"

#include "deepinfo/data/uZrF9Subject.h"
#include "platform/text/Text.h"

namespace deepinfo::data {

namespace {

using platform::text::asciiEqualNoCase;
using platform::text::asciiUpper;

// Changes A to Z alone, so the copy keeps its length and its UTF-8 bytes: an offset found in it is
// valid in the original too.
std::string lower(std::string_view AText) {
    std::string out(AText);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

void replaceEvery(std::string& AText, std::string_view AFrom, std::string_view ATo) {
    // The search goes on behind the inserted text, so a replacement that contains AFrom cannot
    // loop.
    for (std::size_t at = 0; (at = AText.find(AFrom, at)) != std::string::npos; at += ATo.size())
        AText.replace(at, AFrom.size(), ATo);
}

// Every AFrom, in any letter case, becomes ATo.
void replaceAllNoCase(std::string& AText, std::string_view AFrom, std::string_view ATo) {
    const std::string from = lower(AFrom);
    std::string low = lower(AText);
    // Both strings get the same replacement, otherwise offsets found in the lowered copy would
    // drift from AText after the first hit.
    for (std::size_t at = 0; (at = low.find(from, at)) != std::string::npos; at += ATo.size()) {
        AText.replace(at, AFrom.size(), ATo);
        low.replace(at, AFrom.size(), ATo);
    }
}

}  // namespace

std::string F9CommodityKeywords(const std::string& ACode) {
    const std::string pair = asciiUpper(ACode.substr(0, 2));
    static const struct {
        const char* prefixes;
        const char* keywords;
    } kTable[] = {
        {"CU", "铜"},
        {"AL", "铝"},
        {"ZN", "锌"},
        {"AU", "黄金、白银、铂金"},
        {"A0 B0 A1 B1", "大豆、豆油、豆粕"},
        {"M0 M1 Y0 Y1", "豆，大豆、豆油、豆粕"},
        {"C0 C1", "玉米、谷类、饲料"},
        {"WT WS", "麦、小麦、硬麦、强筋小麦"},
        {"CF", "棉花、纺织、棉线、棉纤维"},
        {"R0 R1", "油菜籽、菜籽油"},
        {"RU", "橡胶、轮胎、烟片胶"},
        {"FU", "原油、燃料油、石油"},
        {"SR", "糖"},
        {"P0 P1", "棕榈油、起酥油、人造奶油"},
        {"TA", "对苯二甲酸、化纤、对二甲苯、Pure Terephthalic Acid（PTA）、MEG、PX"},
    };
    if (pair.size() == 2)
        for (const auto& row : kTable)
            for (std::string_view p = row.prefixes; !p.empty();) {
                // The cells hold two-character codes one space apart, hence the step of three; the
                // minimum stops it at the end of the last one. "B1" is met at the fourth step of
                // "A0 B0 A1 B1".
                if (p.substr(0, 2) == pair)
                    return row.keywords;
                p.remove_prefix(std::min<std::size_t>(3, p.size()));
            }
    // Without a row the code's own first two characters serve as keywords, in their original
    // letter case; a shorter code comes back whole.
    return ACode.substr(0, 2);
}

std::string F9WebAddress(const TZrSubject& ASubject, TZrF9SecType ASecType, const std::string& ACode,
                         const TZrAddrOfAlias& AAddr) {
    const std::string& alias = ASubject.FServerAlias;
    const std::string& path = ASubject.FUrl;
    const std::string base = alias.empty() ? std::string() : AAddr(alias);
    const bool overview = asciiEqualNoCase(ASubject.Name(), "速览");
    std::string url;
    if (ASecType == stHKStock || ASecType == stHKWarrant || ASecType == stOverSeaStock || ASecType == stOthers) {
        if (overview)
            return (base.empty() ? AAddr("F9SERVER") : base) + "/zelmnet/secinfo/" + path + "/" + ACode + ".htm";
        url = base.empty() ? AAddr("ETNNEWSSERVER") : base;
        if (path.empty() || path.front() != '/')
            url += "/zelmnet/";
        url += path;
        const std::string low = lower(url);
        if (low.find(":zelmcode") != std::string::npos)
            replaceEvery(url, ":zelmcode", ACode);
        else if (low.find(":stockcode") != std::string::npos)
            replaceEvery(url, ":stockcode", ACode);
        else
            url += ACode;
        return url;
    }
    // "600000.SH" gives "600000"; a code without a dot stays whole, as npos takes the full length.
    const std::string bare = ACode.substr(0, ACode.find('.'));
    if (overview && path.find("http://") != std::string::npos)
        return path + ACode + ".shtml";
    if (asciiEqualNoCase(alias, "ZelmReportServer") || asciiEqualNoCase(alias, "rppserver")) {
        if (lower(path).find(":stockcode") != std::string::npos) {
            std::string p = path;
            replaceAllNoCase(p, ":stockcode", bare);
            return AAddr(alias) + p;
        }
        return AAddr(alias) + path + bare;
    }
    if (!alias.empty() && asciiUpper(path).find("?INDEXID=") != std::string::npos && ASecType != stIndex)
        return AAddr(alias) + path;
    // Must come before the general alias rule below, which would append the contract code instead
    // of the keywords.
    if (!alias.empty() && ASecType == stFutures && ASubject.Name() == "相关新闻")
        return AAddr(alias) + path + F9CommodityKeywords(ACode);
    if (!alias.empty())
        return AAddr(alias) + path + ACode;
    if (ASubject.Name() == "FactSheet")
        return AAddr("industryqvserver") + path + ACode + "&IsNeedPersonal=0";
    return AAddr("F9SERVER") + path + ACode;
}

TZrF9LinkAction F9LinkActionOf(const std::string& AUrl) {
    TZrF9LinkAction action;
    const std::size_t slash = AUrl.rfind('/');
    // What follows the last slash decides alone: ".../!PAGE(a,b)/next.htm" ends in "next.htm" and
    // is followed as a plain link.
    const std::string last = slash == std::string::npos ? AUrl : AUrl.substr(slash + 1);
    if (last.empty() || last.front() != '!')
        return action;
    const std::string upperLast = asciiUpper(last);
    const std::string upperUrl = asciiUpper(AUrl);
    if (upperLast.find("!PAGE(") != std::string::npos) {
        std::string params = AUrl.substr(upperUrl.find("!PAGE(") + 6);
        std::erase_if(params, [](char c) { return c == '\'' || c == '(' || c == ')'; });
        const std::size_t comma = params.find(',');
        action.Kind = TZrF9LinkAction::lkPage;
        action.Name = comma == std::string::npos ? std::string() : params.substr(0, comma);
        action.Code = comma == std::string::npos ? params : params.substr(comma + 1);
        return action;
    }
    if (upperLast.find("!REPORTLINK?") != std::string::npos) {
        // "...!ReportLink?&StockCode=<code>&Institution=...": the stock code
        // is the value before the institution.
        action.Kind = TZrF9LinkAction::lkReportLink;
        const std::string params = AUrl.substr(upperUrl.rfind("!REPORTLINK?") + 12);
        const std::string upperParams = asciiUpper(params);
        const std::size_t code = upperParams.find("STOCKCODE=");
        const std::size_t inst = upperParams.find("&INSTITUTION=");
        // "STOCKCODE=" is 10 characters long, so the value starts at code + 10. When it is empty,
        // or the institution comes first, Code stays empty while the kind is still lkReportLink.
        if (code != std::string::npos && inst != std::string::npos && inst > code + 10)
            action.Code = params.substr(code + 10, inst - code - 10);
        return action;
    }
    action.Kind = TZrF9LinkAction::lkCommand;
    action.Name = asciiUpper(last.substr(1));
    return action;
}

std::string F9AttachmentFileName(const std::string& ALink) {
    std::string name = ALink;
    // Taken out before the cut, so "a\b\report.pdf.zip" becomes "a\b\report.pdf" and then
    // "report.pdf".
    replaceAllNoCase(name, ".zip", "");
    const std::size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos)
        name = name.substr(cut + 1);
    if (name.empty() || name == "." || name == "..")
        return {};
    return name;
}

bool F9IsDocumentFile(std::string_view AFileName) {
    const std::size_t dot = AFileName.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    // The text after the last dot counts: "report.pdf.exe" is judged as "exe", and a name ending
    // in a dot has an empty extension and is refused.
    const std::string ext = lower(AFileName.substr(dot + 1));
    for (const char* ok : {"pdf", "doc", "docx", "xls", "xlsx", "txt", "htm", "html"})
        if (ext == ok)
            return true;
    return false;
}

}  // namespace deepinfo::data
