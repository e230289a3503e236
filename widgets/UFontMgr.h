#pragma once

// TFontMgr: a reference-counted cache of fonts by description, with a table
// per owner so that everything an owner took is released at once (GC). A
// font item lives exactly as long as some owner's name slot refers to it.
// One instance serves all frames. Main thread only (checked).

#include "platform/gfx/Objects.h"
#include "platform/thread/ThreadAffinity.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace widgets {

class TZrFontItem {
public:
    // Builds the font from the default GUI font: height, width and face (at
    // most 31 UTF-16 units; "Arial" when the face is not available), then
    // the style codes in order (1 bold, 2 normal, 3 italic, 4 underline,
    // 5 GB2312, 6 ANSI, 7 default, 8 Big5 character set; others ignored).
    TZrFontItem(std::string AName, const std::string& AFaceName, int AHeight, int AWidth,
                std::span<const std::uint8_t> AStyles, const std::function<bool(const std::string&)>& faceAvailable);

    const std::string& ItemName() const { return FItemName; }
    const gfx::Font& FontObj() const { return FFontObj; }
    int RefCount() const { return FRefCount; }

private:
    friend class TFontMgr;
    std::string FItemName;
    gfx::Font FFontObj;
    int FRefCount = 0;
};

class TFontMgr {
public:
    // `faceAvailable` tells whether a face can be drawn here (installed or
    // standing in for one); gfx::faceAvailable in the program.
    explicit TFontMgr(std::function<bool(const std::string&)> faceAvailable);
    ~TFontMgr();
    TFontMgr(const TFontMgr&) = delete;
    TFontMgr& operator=(const TFontMgr&) = delete;

    // The font of that description, entered in the owner's table under
    // `AName` (replacing and releasing what the name held before).
    gfx::Font GetFont(const std::string& AControlName, const std::string& AName, const std::string& AFaceName,
                      int AHeight, int AWidth, std::span<const std::uint8_t> AStyles);
    // Releases everything the owner holds; an unknown owner is ignored.
    void GC(const std::string& AControlName);

    // Face_Height_Width_StyleSum.
    static std::string FontKey(const std::string& AFaceName, int AHeight, int AWidth,
                               std::span<const std::uint8_t> AStyles);
    // The item under a key, or null (for inspection).
    const TZrFontItem* Item(const std::string& key) const;
    std::size_t FontCount() const { return m_diFontList.size(); }

private:
    void release(TZrFontItem* item);

    std::function<bool(const std::string&)> faceAvailable_;
    std::map<std::string, std::unique_ptr<TZrFontItem>> m_diFontList;
    std::map<std::string, std::map<std::string, TZrFontItem*>> m_diControlList;
    platform::ThreadAffinity thread_;
};

}  // namespace widgets
