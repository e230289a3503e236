#pragma once

// TColorMgrEx: the one colour scheme of all quote pages: 138 colours keyed
// "HQC_...", the brushes and pens made from them, four named pen groups, the
// list of colours the user may change, and the user's colour choices in
// CustCfgStyle.txt. Main thread only (checked).
//
// Pens and brushes are handed out as shared slots: a style change rebuilds
// every slot in place, so a renderer that keeps one always draws with the
// current pen and never holds a freed one. Colours are read through their
// key or a stable slot (colorSlot) for the same reason.

#include "platform/gfx/Objects.h"
#include "platform/thread/ThreadAffinity.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {

using PenHandle = std::shared_ptr<const gfx::Pen>;
using BrushHandle = std::shared_ptr<const gfx::Brush>;

class TColorMgrEx {
public:
    static constexpr std::size_t kColorCount = 138;
    static constexpr std::size_t kPenCount = 87;
    static constexpr std::size_t kBrushCount = 29;
    static constexpr const char* kUserFileName = "CustCfgStyle.txt";

    // Registers every key and sets the style "DuskStyle".
    TColorMgrEx();
    // Saves the user colour list when a user folder was set.
    ~TColorMgrEx();
    TColorMgrEx(const TColorMgrEx&) = delete;
    TColorMgrEx& operator=(const TColorMgrEx&) = delete;

    const std::string& CurStyleName() const { return FCurStyleName; }
    // Stores the name; "DuskStyle", "ZelmWhite" and "UserConfig" load the
    // built-in table; every pen and brush is rebuilt in any case.
    void SetCurStyleName(const std::string& value);
    // Stores the name only (the settings dialog, while the user chooses).
    void SetStyleName(const std::string& value) { FCurStyleName = value; }

    const std::filesystem::path& UserConfigPath() const { return FUserConfigDir; }
    // Stores the folder and loads CustCfgStyle.txt from it when it exists.
    void SetUserConfigPath(const std::filesystem::path& dir);

    // The colour of "HQC_" + the name in upper case; 0 for an empty or
    // unknown name.
    gfx::Color GetColor(std::string_view AIndexName) const;
    // The slot of a full key (exact), stable for the manager's life; null
    // for an unknown key.
    const gfx::Color* colorSlot(std::string_view key) const;
    // The pen group of that exact name, or null.
    const std::vector<PenHandle>* GetGroup(std::string_view AGroupName, bool& BFound) const;

    // The n-th scheme pen or brush of a colour key (in table order), or null.
    PenHandle pen(std::string_view key, std::size_t n = 0) const;
    BrushHandle brush(std::string_view key, std::size_t n = 0) const;
    BrushHandle nullBrush() const { return nullBrush_; }
    // Counts rebuilds of the pens and brushes (each style change adds one).
    unsigned generation() const { return generation_; }

    // "key=caption" lines of the colours the settings dialog offers.
    const std::vector<std::string>& UserAvailableColors() const { return m_lstAvailable; }
    // The user's colour list, "key=value" lines as stored.
    const std::vector<std::string>& UserColors() const { return m_lstUserColors; }
    // Sets (or appends) the line of `AKey` (names compared without case) to
    // the colour in decimal; the colour slots do not change.
    void SetCustomColor(std::string_view AKey, gfx::Color AColor);
    // Writes the user list to the folder's CustCfgStyle.txt: UTF-16LE with a
    // byte-order mark, CR LF line ends.
    void SaveUserAvailableIndexes();

private:
    void loadBuiltInTable();
    void rebuildObjects();
    void loadUserFile(const std::filesystem::path& file);

    std::string FCurStyleName;
    std::filesystem::path FUserConfigDir;
    bool userDirSet_ = false;
    std::map<std::string, std::size_t, std::less<>> FColorDic;  // key -> colour slot
    std::map<std::string, std::vector<PenHandle>, std::less<>> FGroupDic;
    std::array<gfx::Color, kColorCount> colors_{};
    std::vector<std::shared_ptr<gfx::Pen>> pens_;
    std::vector<std::shared_ptr<gfx::Brush>> brushes_;
    std::shared_ptr<gfx::Brush> nullBrush_;
    std::map<std::string, std::vector<std::size_t>, std::less<>> penIndex_;
    std::map<std::string, std::vector<std::size_t>, std::less<>> brushIndex_;
    std::vector<std::string> m_lstAvailable;
    std::vector<std::string> m_lstUserColors;
    unsigned generation_ = 0;
    platform::ThreadAffinity thread_;
};

}  // namespace widgets
