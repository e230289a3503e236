#include "research/data/uZrOrvaneReplies.h"

#include "core/contracts/ZrExceptions.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/text/Text.h"

#include <charconv>
#include <exception>

namespace research {

namespace {

bool Contains(std::string_view AText, std::string_view APart) { return AText.find(APart) != std::string_view::npos; }

std::string Replaced(std::string_view AText, char AFrom, std::string_view ATo) {
    std::string out;
    out.reserve(AText.size());
    for (char c : AText) {
        if (c == AFrom)
            out += ATo;
        else
            out += c;
    }
    return out;
}

double OrvaneNumber(const std::string& AText) {
    double v = 0;
    const char* b = AText.data();
    const char* e = b + AText.size();
    const auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e ? v : 0;
}

}  // namespace

std::int32_t OrvaneInt(std::string_view AText, std::int32_t AFallback) {
    std::int32_t v = 0;
    const char* b = AText.data();
    const char* e = b + AText.size();
    if (b != e && *b == '+')
        ++b;
    const auto r = std::from_chars(b, e, v);
    return b != e && r.ec == std::errc() && r.ptr == e ? v : AFallback;
}

std::string DecodeOrvaneReply(std::string_view ABody, std::string_view ATimeKey) {
    std::string text;
    try {
        if (!core::ExtractZippedDESData(ABody, ATimeKey, text))
            return {};
    } catch (const std::exception&) {
        return {};
    }
    // Deciphered with the wrong key, or padded: stop at the first zero byte.
    if (const auto z = text.find('\0'); z != std::string::npos)
        text.resize(z);
    return text;
}

std::vector<std::vector<std::string>> OrvaneListRecords(std::string_view AText) {
    std::vector<std::vector<std::string>> out;
    const std::size_t at = platform::text::asciiLower(AText).find("list=");
    if (at == std::string::npos)
        return out;
    const std::string list = Replaced(AText.substr(at + 5), ' ', ",");
    for (const std::string& record : platform::text::splitDelimited(list, ';'))
        out.push_back(platform::text::splitDelimited(record, '|'));
    return out;
}

TOrvaneParsed ParseAssessList(std::string_view AText, bool APlovan) {
    TOrvaneParsed p;
    const std::string lower = platform::text::asciiLower(AText);
    if (!Contains(lower, "type=3") && !Contains(lower, "type=42"))
        return p;
    p.Kind = TOrvaneParsed::pkAssess;
    p.Flag = Contains(lower, "flag=1");
    if (!p.Flag)
        return p;
    const bool masked = !Contains(lower, "u=1") && APlovan;
    for (const std::vector<std::string>& f : OrvaneListRecords(AText)) {
        if (f.size() != 12)
            continue;
        TZrReportItem item;
        item.FRPID = f[0];
        item.FRPDate = f[1];
        item.FRPWriter = f[2];
        item.FRPType = f[3];
        item.FRPTitle = f[4];
        item.FRPAChange = OrvaneInt(f[5], 0);
        item.FRPAssess = OrvaneInt(f[6].substr(0, 1), -1);
        item.FRPPrice = masked ? "****" : f[7];
        item.FRPForce = f[8];
        item.FRPZelmCode = f[9];
        item.FRPAssessStr = f[10];
        item.FRPTime = f[11];
        p.Reports.push_back(std::move(item));
    }
    return p;
}

TOrvaneParsed ParseLightOrPrice(std::string_view AText) {
    TOrvaneParsed p;
    const std::string lower = platform::text::asciiLower(AText);
    const bool flag = Contains(lower, "flag=1");
    if (Contains(lower, "type=6") || Contains(lower, "type=46")) {
        p.Kind = TOrvaneParsed::pkLight;
        p.Flag = flag;
        if (!flag)
            return p;
        for (const std::vector<std::string>& f : OrvaneListRecords(AText)) {
            if (f.size() <= 3 || f[2].empty())
                continue;
            p.Lights.push_back({OrvaneInt(f[2], -1), f[0] + ": " + f[1], OrvaneInt(f[3], -2)});
        }
    } else if (Contains(lower, "type=8") || Contains(lower, "type=48")) {
        p.Kind = TOrvaneParsed::pkPrice;
        p.Flag = flag;
        if (!flag)
            return p;
        for (const std::vector<std::string>& f : OrvaneListRecords(AText)) {
            if (f.size() <= 2 || f[2].empty())
                continue;
            TZrOrvaneTargetPriceItem band;
            band.FAvgPrice = OrvaneNumber(f[0]);
            band.FMaxPrice = OrvaneNumber(f[1]);
            band.FMinPrice = OrvaneNumber(f[2]);
            p.Band = band;  // the last such record wins
        }
    }
    return p;
}

TOrvaneParsed ParseOrvaneReply(std::uint32_t ARequestID, const std::string& AText, bool APlovan) {
    if (AText.empty())
        return {};
    if (ARequestID == quotedata::kOrvaneAssessList)
        return ParseAssessList(AText, APlovan);
    if (ARequestID == quotedata::kOrvaneTargetPrices)
        return ParseLightOrPrice(AText);
    std::string selected;
    core::ExtractResponseText(AText, selected);
    return ParseLightOrPrice(selected.empty() ? AText : selected);
}

TOrvaneRadarReply ParseRadarReply(std::string_view AText,
                                  std::optional<std::pair<std::int32_t, std::int32_t>> AWindow) {
    TOrvaneRadarReply r;
    const std::string lower = platform::text::asciiLower(AText);
    r.Flag = Contains(lower, "flag=1");
    if (!r.Flag)
        return r;
    const bool priced = Contains(lower, "u=1");
    for (const std::string& part : platform::text::splitDelimited(Replaced(AText, ' ', "_"), '&')) {
        const std::string lowerPart = platform::text::asciiLower(part);
        if (lowerPart == "flag=1" || Contains(lowerPart, "type="))
            continue;
        if (const auto t = lowerPart.find("time="); t != std::string::npos) {
            r.LastTime = part.substr(t + 5);
            continue;
        }
        // Other name=value parts ("u=1") hold no records.
        const auto l = lowerPart.find("list=");
        if (l == std::string::npos)
            continue;
        const std::string list = part.substr(l + 5);
        std::vector<TZrReportItem> taken;
        for (const std::string& record : platform::text::splitDelimited(list, ';')) {
            const std::vector<std::string> f = platform::text::splitDelimited(Replaced(record, '"', "\u201C"), '|');
            if (f.size() < 13 || f[0].empty())
                continue;
            const std::string date = f[3].substr(0, 8);
            if (AWindow) {
                const std::int32_t d = OrvaneInt(date, -1);
                if (d < AWindow->first || d > AWindow->second)
                    continue;
            }
            TZrReportItem item;
            item.FRPZelmCode = f[0];
            item.FRPDate = date;
            item.FRPWriter = f[1];
            item.FRPTitle = f[2];
            item.FRPAssessStr = f[8];
            item.FRPForce = f[12];
            item.FRPAChange = OrvaneInt(f[4], -2);
            item.FRPPrice = priced ? f[9] : "****";
            item.FRPTime = f[5].size() > 8 ? f[5].substr(8, 4) : std::string();
            item.FRPAssess = OrvaneInt(f[7], 0);
            item.FRPID = f[10];
            taken.push_back(std::move(item));
        }
        r.Lists.push_back(std::move(taken));
    }
    return r;
}

std::string RadarHintText(const TZrReportItem& I) {
    const std::string hhmm = I.FRPTime.size() >= 4 ? I.FRPTime.substr(0, 2) + ":" + I.FRPTime.substr(2, 2) : I.FRPTime;
    return hhmm + "\r\n" + I.FRPTitle + "(" + I.FRPWriter + ")\r\n" + I.FRPAssessStr + "\r\n" + I.FRPPrice + "\r\n" +
           I.FRPTime.substr(0, 4) + "\r\n" + I.FRPWriter;
}

}  // namespace research
