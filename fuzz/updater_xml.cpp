// Fuzz target: the updater's XML document class on raw file bytes: decoding
// (byte-order marks, declared code pages, UTF-8 detection), parsing, a walk
// over every element with its attributes and text, and an edit. Whatever the
// bytes, nothing reads out of bounds or hangs, and a well-formed document
// stays well formed after a child is added to its root and an attribute to
// both.
// The proxy password's group decoder reads the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "updater/UserConfig.h"
#include "updater/XmlDocument.h"

namespace {

void walk(updater::CXmlDocument& doc, int depth) {
    while (doc.FindElement()) {
        const std::uint32_t pos = doc.CurrentPos();
        doc.GetTagName(pos);
        doc.GetAttribute(pos, "name");
        doc.GetElementData(pos);
        if (depth < 64 && doc.EnterElement()) {
            walk(doc, depth + 1);
            doc.LeaveElement();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using updater::CXmlDocument;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string text, report;
    std::uint32_t flags = 0;
    CXmlDocument::LoadBytes(bytes, text, report, flags);
    CXmlDocument doc;
    doc.SetDocFlags(size % 2 ? std::uint32_t{CXmlDocument::kIgnoreCase} : 0u);
    const bool wellFormed = doc.SetText(text);
    walk(doc, 0);
    doc.ResetPos();
    doc.FindChildElement("file[1]");
    if (wellFormed) {
        doc.ResetPos();
        doc.FindElement();
        if (!doc.AddElement("fz", bytes.substr(0, 16), CXmlDocument::kAddChild))
            __builtin_trap();
        doc.SetAttribute(doc.CurrentPos(), "fz", bytes.substr(0, 16));
        doc.SetAttribute(doc.ChildPos(), "fz", bytes.substr(0, 16));
        CXmlDocument again;
        again.SetDocFlags(doc.GetDocFlags());
        if (!again.SetText(doc.GetText()))
            __builtin_trap();
    }
    CXmlDocument::FindDeclaredEncoding(bytes);
    updater::DecodePasswordGroups(bytes.substr(0, 700));
    return 0;
}
