#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

// The upgrade server's file list: the XML document `filelist` with one child
// per file (`module` children aside): its size, MD5 `hash` and `sha256` as
// published (of the .bz2 file for a compressed item), its `date` and, as
// text, its path below the installation. The root's `serial` only grows.
// A list is read only after its signature verified; a list that names one
// path the updater's path rules refuse is refused whole.
namespace upgrader {

// Why a list was refused; its text ends the run in the log.
class EFileListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TZrUpgradeFileItem {
    std::int32_t size = 0;
    std::string hash;
    std::string sha256;  // lower case
    std::string path;
    std::string dateText;
    std::time_t date = 0;

    // Throws EFileListError for a date that is not 19 characters long or no
    // time, and for a refused path.
    void ReadFromXml(const pugi::xml_node& node);
    TZrUpgradeFileItem Clone() const { return *this; }
};

class TZrUpgradeFileCollection {
public:
    void ReadFromXml(const pugi::xml_node& node);
    // The first item of that path, compared ignoring case.
    const TZrUpgradeFileItem* FindByPath(std::string_view path) const;
    const TZrUpgradeFileItem& Items(std::size_t index) const { return items_.at(index); }
    std::size_t Count() const { return items_.size(); }
    void Add(TZrUpgradeFileItem item) { items_.push_back(std::move(item)); }
    void Clear() { items_.clear(); }
    std::uint64_t Serial() const { return serial_; }

private:
    std::vector<TZrUpgradeFileItem> items_;
    std::uint64_t serial_ = 0;
};

// The `filelist` element of a list's bytes, loaded by the one XML loader (a
// list declared GB2312 is read from code page 936); a null node, with the
// reason in `error`, when the bytes are no XML or hold no `filelist`.
pugi::xml_node LoadFileListRoot(pugi::xml_document& doc, std::string_view bytes, std::string& error);

// The list of the document's bytes; throws EFileListError when they are no
// XML, hold no `filelist`, or an item is refused.
TZrUpgradeFileCollection ParseFileList(std::string_view bytes);

}  // namespace upgrader
