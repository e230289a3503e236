#include "news/ii/uZrIIAttachment.h"

#include <vector>

#include "platform/text/Text.h"

namespace news::ii {

namespace {

std::vector<std::string> splitCommas(std::string_view s) {
    std::vector<std::string> out;
    if (s.empty())
        return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t c = s.find(',', start);
        out.emplace_back(s.substr(start, c == std::string_view::npos ? std::string_view::npos : c - start));
        if (c == std::string_view::npos)
            return out;
        start = c + 1;
    }
}

}  // namespace

std::string AttachmentItemToURL(std::string_view AEntry, std::string_view AItemID, std::string_view AServerAddress) {
    const std::string e = platform::text::asciiLower(platform::text::trim(AEntry));
    if (e.empty())
        return {};
    const std::string shortBase =
        "http://" + std::string(AServerAddress) + "/ns/getatt.php?id=" + std::string(AItemID) + "&zip=0";
    std::string result =
        "http://" + std::string(AServerAddress) + "//ns/getatt.php?id=" + std::string(AItemID) + "&zip=0";
    std::string key, value;
    bool keyMode = false;
    for (char c : e) {
        if (c == '?') {
            key.clear();
            value.clear();
            keyMode = true;
        } else if (c == '&') {
            if (key == "attechid")
                result += "&att_id=" + value;
            key.clear();
            value.clear();
            keyMode = true;
        } else if (c == '=') {
            keyMode = false;
        } else if (c == ',') {
            result += shortBase;
        } else if (keyMode) {
            key += c;
        } else {
            value += c;
        }
    }
    if (key == "attechid")
        result += "&att_id=" + value;
    return result;
}

bool BuildAttachmentURLs(TZrIINewsInfo& AItem, std::string_view AServerAddress) {
    std::string out;
    bool first = true;
    for (const std::string& entry : splitCommas(AItem.FAttechmentURL)) {
        if (!first)
            out += ',';
        first = false;
        out += AttachmentItemToURL(entry, AItem.FID, AServerAddress);
    }
    AItem.FAttechmentURL = out;
    return true;
}

std::string AttachmentAt(const TZrIINewsInfo& AItem, int AIndex) {
    const std::vector<std::string> list = splitCommas(AItem.FAttechmentURL);
    if (AIndex < 1 || AIndex > static_cast<int>(list.size()))
        return {};
    return list[static_cast<std::size_t>(AIndex - 1)];
}

}  // namespace news::ii
