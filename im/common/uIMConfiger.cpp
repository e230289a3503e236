/*
 * Loads the skin's XML configuration and answers lookups for pictures and cursors by node name,
 * giving file paths and sizes. CreateConfigData hands out one shared object, built from
 * configer.xml, until FreeConfigData releases it. Lookups report anything missing as an empty
 * optional, so callers need no separate check that the configuration loaded.
 */
#include "im/common/uIMConfiger.h"

#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uZrIMLog.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"

namespace fs = std::filesystem;

namespace im {
namespace {

// Far above any skin document.
constexpr std::size_t kMaxSkinDocumentBytes = 4 << 20;
constexpr int kMaxPictureSide = 8192;

// An absent path attribute reads as an empty string in pugixml, so it ends like an empty one: no
// file.
std::optional<fs::path> fileOf(const pugi::xml_node& ANode) {
    const std::string path = ANode.attribute("path").as_string();
    return path.empty() ? std::nullopt : FindIMConfigFile(path);
}

}  // namespace

TConfigerData& TConfigerData::CreateConfigData() {
    return *TIMSingleton<TConfigerData>::Slot().GetOrMake([] {
        const std::optional<fs::path> file = FindIMConfigFile("Configer/configer.xml");
        std::unique_ptr<TConfigerData> data = file ? FromFile(*file) : nullptr;
        // Falls back to an empty object when the file is not found or not read, since the
        // reference returned must always have something behind it.
        return data ? std::move(data) : std::unique_ptr<TConfigerData>(new TConfigerData());
    });
}

void TConfigerData::FreeConfigData() { TIMSingleton<TConfigerData>::Slot().Free(); }

TConfigerData::TConfigerData(std::string_view AXml) {
    std::string error;
    // Text that parses but has no root element also counts as unavailable; with no error text,
    // nothing is logged for it.
    FIsAvaiable = platform::xml::loadXmlText(FxmlConfiger, AXml, &error) && FxmlConfiger.document_element();
    if (!FIsAvaiable && !error.empty())
        WriteIMLog("configer.xml: " + error);
}

std::unique_ptr<TConfigerData> TConfigerData::FromFile(const fs::path& AFile) {
    std::optional<std::string> bytes = platform::file::readFile(AFile, kMaxSkinDocumentBytes);
    if (!bytes)
        return nullptr;
    // Null stands for unread bytes only. Malformed XML still yields an object, one whose
    // FIsAvaiable is false.
    return std::make_unique<TConfigerData>(*bytes);
}

std::optional<TConfigImage> TConfigerData::FindPicture(std::initializer_list<std::string_view> APath) const {
    if (!FIsAvaiable)
        return std::nullopt;
    pugi::xml_node picture = FirstNode();
    // A missing step yields a null node, whose child is null again, so one test after the loop
    // covers the whole path.
    for (std::string_view name : APath)
        picture = picture.child(std::string(name).c_str());
    if (!picture)
        return std::nullopt;
    std::optional<fs::path> file = fileOf(picture);
    if (!file)
        return std::nullopt;
    // A size is a number of pixels a window can hold.
    auto size = [&](const char* AName) {
        const std::optional<int> v = platform::text::parseInt32(picture.attribute(AName).as_string());
        // Zero marks an unusable size: 8192 is kept, while 8193, -1 or text that is no number
        // gives 0. The picture is still returned, leaving the caller to decide whether it needs a
        // size.
        return v && *v > 0 && *v <= kMaxPictureSide ? *v : 0;
    };
    return TConfigImage{*file, size("width"), size("height")};
}

std::optional<TConfigImage> TConfigerData::GetConfigImage(std::string_view APathNodeName,
                                                          std::string_view AImgNodeName) const {
    std::optional<TConfigImage> found = FindPicture({APathNodeName, AImgNodeName});
    // Stricter than FindPicture: both sides must be usable. Only this case is logged; a picture
    // that was not found returns empty quietly.
    if (found && (found->Width == 0 || found->Height == 0)) {
        WriteIMLog("GetConfigImage: " + std::string(APathNodeName) + "/" + std::string(AImgNodeName) +
                   ": width and height are no sizes");
        return std::nullopt;
    }
    return found;
}

std::optional<fs::path> TConfigerData::GetCursorFile(std::string_view ACursorName) const {
    const pugi::xml_node cursor = FirstNode().child("cursor").child(std::string(ACursorName).c_str());
    return cursor ? fileOf(cursor) : std::nullopt;
}

}  // namespace im
