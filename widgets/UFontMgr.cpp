#include "widgets/UFontMgr.h"

#include "platform/text/Text.h"

namespace widgets {

TZrFontItem::TZrFontItem(std::string AName, const std::string& AFaceName, int AHeight, int AWidth,
                         std::span<const std::uint8_t> AStyles,
                         const std::function<bool(const std::string&)>& faceAvailable)
    : FItemName(std::move(AName)) {
    gfx::Font f = gfx::Font::defaultGui();
    f.height = AHeight;
    f.width = AWidth;
    f.face = platform::text::truncateUtf16(AFaceName, 31);
    if (!faceAvailable || !faceAvailable(f.face))
        f.face = "Arial";
    for (std::uint8_t code : AStyles) {
        switch (code) {
            case 1:
                f.weight = 700;
                break;
            case 2:
                f.weight = 400;
                break;
            case 3:
                f.italic = true;
                break;
            case 4:
                f.underline = true;
                break;
            case 5:
                f.charset = gfx::GB2312_CHARSET;
                break;
            case 6:
                f.charset = gfx::ANSI_CHARSET;
                break;
            case 7:
                f.charset = gfx::DEFAULT_CHARSET;
                break;
            case 8:
                f.charset = gfx::CHINESEBIG5_CHARSET;
                break;
            default:
                break;
        }
    }
    FFontObj = f;
}

TFontMgr::TFontMgr(std::function<bool(const std::string&)> faceAvailable) : faceAvailable_(std::move(faceAvailable)) {}

TFontMgr::~TFontMgr() = default;

std::string TFontMgr::FontKey(const std::string& AFaceName, int AHeight, int AWidth,
                              std::span<const std::uint8_t> AStyles) {
    std::uint8_t sum = 0;  // a byte sum: [1, 2] and [3] share a key
    for (std::uint8_t s : AStyles)
        sum = std::uint8_t(sum + s);
    return AFaceName + "_" + std::to_string(AHeight) + "_" + std::to_string(AWidth) + "_" + std::to_string(sum);
}

gfx::Font TFontMgr::GetFont(const std::string& AControlName, const std::string& AName, const std::string& AFaceName,
                            int AHeight, int AWidth, std::span<const std::uint8_t> AStyles) {
    thread_.check();
    const std::string key = FontKey(AFaceName, AHeight, AWidth, AStyles);
    auto it = m_diFontList.find(key);
    if (it == m_diFontList.end())
        it = m_diFontList
                 .emplace(key, std::make_unique<TZrFontItem>(key, AFaceName, AHeight, AWidth, AStyles, faceAvailable_))
                 .first;
    TZrFontItem* item = it->second.get();
    const gfx::Font font = item->FontObj();

    auto& owner = m_diControlList[AControlName];
    auto slot = owner.find(AName);
    if (slot == owner.end()) {
        owner.emplace(AName, item);
        ++item->FRefCount;
    } else {
        // Take the new reference before dropping the old one: asking again
        // for the same description leaves every count unchanged.
        TZrFontItem* previous = slot->second;
        slot->second = item;
        ++item->FRefCount;
        release(previous);
    }
    return font;
}

void TFontMgr::release(TZrFontItem* item) {
    if (--item->FRefCount == 0)
        m_diFontList.erase(item->ItemName());
}

void TFontMgr::GC(const std::string& AControlName) {
    thread_.check();
    auto it = m_diControlList.find(AControlName);
    if (it == m_diControlList.end())
        return;
    std::map<std::string, TZrFontItem*> held = std::move(it->second);
    m_diControlList.erase(it);
    for (auto& [name, item] : held)
        release(item);
}

const TZrFontItem* TFontMgr::Item(const std::string& key) const {
    auto it = m_diFontList.find(key);
    return it == m_diFontList.end() ? nullptr : it->second.get();
}

}  // namespace widgets
