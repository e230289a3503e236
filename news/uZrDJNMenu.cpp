/*
 * Turns menu files into a tree of groups and channels and supplies the values the reader's dialogs
 * need. LoadUserMenu yields the document whose root goes to ReadDJNMenu and RefreshInterval. For a
 * new subscription, CheckFeed judges the downloaded document and proposes a title, while
 * NewChannelFileName finds a free file name. The interval functions share one table, so texts,
 * indexes and milliseconds stay in step.
 */
#include "news/uZrDJNMenu.h"

#include <array>
#include <utility>

#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"

namespace news {

namespace {

// Milliseconds by menu text. The position is the item index, so reordering the rows changes what
// IntervalIndex returns and what IntervalTexts lists.
const std::array<std::pair<const char*, std::int32_t>, 7> kIntervals = {{{"15分钟", 900000},
                                                                         {"30分钟", 1800000},
                                                                         {"1小时", 3600000},
                                                                         {"2小时", 7200000},
                                                                         {"4小时", 14400000},
                                                                         {"12小时", 43200000},
                                                                         {"1天", 86400000}}};

void ReadNodes(const pugi::xml_node& AParent, std::vector<TZrDJNMenuNode>& AOut) {
    for (pugi::xml_node e : AParent.children()) {
        if (e.type() != pugi::node_element || !e.attribute("name"))
            continue;
        TZrDJNMenuNode node;
        // pugixml gives an empty string for a missing attribute, so only "name" is required. The
        // order must match the fields of TZrDJNInfo.
        node.Info = {e.attribute("name").value(),     e.attribute("url").value(),  e.attribute("dir").value(),
                     e.attribute("property").value(), e.attribute("code").value(), e.attribute("type").value()};
        // The children are read before the node is moved into the list, since node is empty of
        // them afterwards.
        ReadNodes(e, node.Children);
        AOut.push_back(std::move(node));
    }
}

}  // namespace

std::vector<TZrDJNMenuNode> ReadDJNMenu(const pugi::xml_node& ARoot) {
    std::vector<TZrDJNMenuNode> out;
    ReadNodes(ARoot, out);
    return out;
}

std::string NewUserMenuText() {
    return "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>\r\n"
           "<menu name=\"自定义频道\" property=\"w\" type=\"g\" rinterval=\"900000\"/>\r\n";
}

std::optional<pugi::xml_document> LoadUserMenu(const std::filesystem::path& AFile) {
    std::error_code ec;
    if (!std::filesystem::exists(AFile, ec)) {
        std::filesystem::create_directories(AFile.parent_path(), ec);
        // The declaration names GB2312: the bytes are written so.
        platform::file::writeFileAtomic(AFile, {platform::text::utf8ToCp936(NewUserMenuText())});
    }
    const std::optional<std::string> bytes = platform::file::readFile(AFile, 4 * 1024 * 1024);
    if (!bytes)
        return std::nullopt;
    pugi::xml_document doc;
    // Text that parses but has no root element is refused too, so a returned document has a root
    // to read.
    if (!platform::xml::loadXmlText(doc, *bytes, nullptr, pugi::parse_default) || !doc.document_element())
        return std::nullopt;
    return doc;
}

std::int32_t RefreshInterval(const pugi::xml_node& ARoot) {
    const std::optional<std::int32_t> v = platform::text::parseInt32(ARoot.attribute("rinterval").value());
    // Zero and negative values fall back as well, so the result is always positive.
    return v && *v > 0 ? *v : kDefaultRefreshInterval;
}

// Level 3 gives "submenu2"; levels below 1 are treated as level 1.
std::string GroupElementName(int ALevel) { return ALevel <= 1 ? "submenu" : "submenu" + std::to_string(ALevel - 1); }

std::string NewChannelFileName(const std::string& AUrl, const std::filesystem::path& ADJNFolder) {
    std::string_view url = AUrl;
    if (!url.empty() && url.back() == '/')
        url.remove_suffix(1);
    // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so the whole text is
    // used.
    std::string name = StripFileNameChars(url.substr(url.find_last_of('/') + 1));
    const std::string lower = platform::text::asciiLower(name);
    if (lower.size() < 4 || lower.substr(lower.size() - 4) != ".xml") {
        // The name is cut at its first dot. "a.php?x=1" has lost its question mark by now, so
        // "a.phpx=1" becomes "a.xml".
        const std::size_t dot = name.find('.');
        name = (dot == std::string::npos ? name : name.substr(0, dot)) + ".xml";
    }
    std::error_code ec;
    // Each round adds another letter: with "a.xml" and "Fa.xml" taken, the result is "FFa.xml". An
    // error from the check counts as not existing and ends the loop.
    while (std::filesystem::exists(ADJNFolder / name, ec))
        name = "F" + name;
    return name;
}

std::string ChannelTitle(const std::vector<std::string>& ACaptionsFromTop) {
    std::string out;
    for (const std::string& c : ACaptionsFromTop)
        out += (out.empty() ? "" : "-") + c;
    return out;
}

std::int32_t IntervalOfText(const std::string& AText) {
    for (const auto& [text, ms] : kIntervals)
        if (AText == text)
            return ms;
    // No row has the value 0, so it marks an unknown text.
    return 0;
}

int IntervalIndex(std::int32_t AValue) {
    for (std::size_t i = 0; i < kIntervals.size(); ++i)
        if (kIntervals[i].second == AValue)
            return static_cast<int>(i);
    // Index 0 means both the first row and no match: 900000 and 5 give the same result.
    return 0;
}

const std::vector<std::string>& IntervalTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (const auto& i : kIntervals)
            t.emplace_back(i.first);
        return t;
    }();
    return texts;
}

// An empty title is still a success: a feed with an item but no title returns an empty string, not
// nullopt. Callers must test the optional itself.
std::optional<std::string> CheckFeed(const pugi::xml_document& ADoc) {
    pugi::xml_node root;
    for (pugi::xml_node c : ADoc.children())
        if (c.type() == pugi::node_element &&
            (platform::text::asciiLower(c.name()) == "rss" || std::string_view(c.name()) == "rdf:RDF")) {
            root = c;
            break;
        }
    if (!root)
        return std::nullopt;
    std::string title;
    if (std::string_view(root.name()) != "rdf:RDF") {
        const std::string version =
            root.attribute("version") ? root.attribute("version").value() : root.attribute("VERSION").value();
        if (version != "2.0" && version != "2.00")
            return std::nullopt;
        pugi::xml_node channel = root.first_child();
        while (channel && channel.type() != pugi::node_element)
            channel = channel.next_sibling();
        // The first item ends the search, so a title that follows it is not seen.
        for (pugi::xml_node c : channel.children()) {
            if (std::string_view(c.name()) == "item")
                return title;
            if (std::string_view(c.name()) == "title")
                title = c.child_value();
        }
        return std::nullopt;
    }
    // In RDF the items stand beside the channel under the root, not inside it, so both are looked
    // for at this level.
    for (pugi::xml_node c : root.children()) {
        if (std::string_view(c.name()) == "item")
            return title;
        if (std::string_view(c.name()) == "channel" && title.empty())
            title = c.child("title").child_value();
    }
    return std::nullopt;
}

}  // namespace news
