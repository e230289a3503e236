#pragma once

#include <string>
#include <string_view>
#include <vector>

// The maker's template list ("zelmtemp2.xml" of the tree server): under the
// root, groups whose "folder" and "item" elements become the list's top
// level; a folder holds more of them. Other elements are skipped.
namespace kovra {

struct TZrKovraZelmTempNode {
    bool IsFolder = false;
    std::string CaptionCn, CaptionEn, UrlCn, UrlEn;  // UTF-8
    // An item whose address ends in ".qdt", ".qgt" or ".qet" (others show
    // as nodes without a template).
    bool HasTemplate = false;
    std::vector<TZrKovraZelmTempNode> Children;

    const std::string& Caption(bool AChinese) const { return AChinese ? CaptionCn : CaptionEn; }
    const std::string& Url(bool AChinese) const { return AChinese ? UrlCn : UrlEn; }
};

// Throws EReadError for text that is no XML document.
std::vector<TZrKovraZelmTempNode> ParseKovraTemplateList(std::string_view AXml);

}  // namespace kovra
