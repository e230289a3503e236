#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// The skin document "configer.xml" (etc/IM/Configer): under the document
// element one element per window class, below it one element per picture
// with "path" (below etc/IM), "width" and "height"; and an element "cursor"
// whose children name cursor pictures by "path". The windows read their
// pictures through it (im/ui/IMSkinImages.h loads them); a missing document
// or picture leaves them their built-in looks.
namespace im {

// Where a picture of the skin lies and the size it is drawn at.
struct TConfigImage {
    std::filesystem::path File;
    int Width = 0;
    int Height = 0;
};

class TConfigerData {
public:
    // The library's document, loaded on first use from the IM skin folder.
    static TConfigerData& CreateConfigData();
    static void FreeConfigData();

    // Loads the document text; IsAvaiable() tells whether it parsed.
    explicit TConfigerData(std::string_view AXml);
    // Loads the file; a missing, oversized or unreadable file leaves the
    // document unavailable.
    static std::unique_ptr<TConfigerData> FromFile(const std::filesystem::path& AFile);

    bool IsAvaiable() const { return FIsAvaiable; }
    pugi::xml_node FirstNode() const { return FxmlConfiger.document_element(); }

    // The picture APathNodeName/AImgNodeName: nullopt when an element is
    // missing, the file does not exist (or lies outside etc/IM), or a size is
    // not a number (logged).
    std::optional<TConfigImage> GetConfigImage(std::string_view APathNodeName, std::string_view AImgNodeName) const;
    // The picture at a path of elements below the document element (the
    // one walk of the skin's pictures): its file and the sizes its element
    // gives, 0 where it gives none or none that fits a window; nullopt when
    // an element or its file is missing.
    std::optional<TConfigImage> FindPicture(std::initializer_list<std::string_view> APath) const;
    // The file of cursor ACursorName; nullopt when it is not there.
    std::optional<std::filesystem::path> GetCursorFile(std::string_view ACursorName) const;

private:
    TConfigerData() = default;
    pugi::xml_document FxmlConfiger;
    bool FIsAvaiable = false;
};

}  // namespace im
