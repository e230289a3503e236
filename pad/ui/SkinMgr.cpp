/*
 * Loads the colours and pictures of the skin and keeps them in one shared manager. The constructor
 * runs LoadSkin first, which copies the selected style's colours into the public fields and sets
 * loaded_; that flag then decides between LoadPictures, which reads the bitmaps from the resource
 * library, and UsePlaceholders, which makes grey ones. A missing file, style, colour or picture is
 * logged and replaced by a default, so construction goes on. Instance and SetInstance share the
 * slot that owns the manager.
 */
#include "pad/ui/SkinMgr.h"

#include "core/log/AppLogs.h"
#include "core/xml/XmlHelpers.h"
#include "outside/PlovanRes/PlovanRes.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

#include <cctype>
#include <map>
#include <utility>

namespace pad::ui {

namespace {

struct ListInfo {
    const char* name;
    int w;
    int h;
};

// The rows must stay in the order of SkinImageList, because the loaders use one index for both
// this table and FBtnImageList. The sizes are those of a single frame, not of the whole strip.
constexpr ListInfo kLists[ilCount] = {
    {"IDB_FP_CLOSE_DEFAULT", 16, 16},
    {"IDB_FP_MAX_DEFAULT", 16, 16},
    {"IDB_FP_MIN_DEFAULT", 16, 16},
    {"IDB_FP_HELP_DEFAULT", 17, 17},
    {"IDB_FP_OPTION_DEFAULT", 17, 17},
    {"IDB_FP_FILE_DEFAULT", 17, 17},
    {"IDB_FP_GROUP_DEFAULT", 50, 14},
    {"IDB_FP_MAINPANEL_UP_DEFAULT", 30, 31},
    {"IDB_FP_MAINPANEL_DOWN_DEFAULT", 30, 31},
    {"IDB_FP_MAINPANEL_CLOSE_DEFAULT", 30, 31},
    {"IDB_FP_MAINPANEL_MIN_DEFAULT", 30, 31},
};

// The skin is read while the program starts: a fault is logged, never
// thrown, and a log that cannot be written is not a reason to stop.
void logSkin(const std::string& text) {
    try {
        AppLog::AppLine("skin: " + text);
    } catch (...) {
        // The log itself failed: nowhere left to report.
    }
}

// Drops blanks and tabs wherever they stand, so "1 2" reads as 12, and refuses a sign or any other
// non-digit. The limit of 9 digits keeps the number within 32 bits. The remainder modulo 256 is
// stored, so 300 gives 44; `out` is written only on success.
bool parseComponent(std::string_view s, int& out) {
    std::string digits;
    for (char c : s)
        if (c != ' ' && c != '\t')
            digits += c;
    if (digits.empty() || digits.size() > 9)
        return false;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    out = static_cast<int>(platform::text::parseInt32(digits).value_or(0) % 256);
    return true;
}

// Four grey frames (normal, over, pushed, disabled) of the list's size.
gfx::ImageList placeholderList(int w, int h, int frames) {
    gfx::ImageList list(w, h);
    for (int k = 0; k < frames; ++k) {
        // The shades run 96, 128, 160, 192 and then repeat, so frame 4 of a ten-frame list looks
        // like frame 0.
        const std::uint8_t shade = std::uint8_t(96 + (k % 4) * 32);
        gfx::Bitmap b(w, h, gfx::rgb(shade, shade, shade));
        for (int x = 0; x < w; ++x) {
            b.setPixel(x, 0, gfx::rgb(48, 48, 48));
            b.setPixel(x, h - 1, gfx::rgb(48, 48, 48));
        }
        for (int y = 0; y < h; ++y) {
            b.setPixel(0, y, gfx::rgb(48, 48, 48));
            b.setPixel(w - 1, y, gfx::rgb(48, 48, 48));
        }
        list.add(b);
    }
    return list;
}

// Eight pixels are wide enough because the picture has one colour and is stretched over the title
// bar when painted.
gfx::Bitmap placeholderTitle(std::uint8_t shade) { return gfx::Bitmap(8, 22, gfx::rgb(shade, shade, shade)); }

// A static inside the function is made on the first call, so it does not depend on the
// initialisation order of other source files.
std::unique_ptr<TfrmSkinMgr>& instanceSlot() {
    static std::unique_ptr<TfrmSkinMgr> slot;
    return slot;
}

// When no file is found, this still returns a path, which LoadSkin then names in its log line.
std::filesystem::path defaultSkinFile() {
    if (auto found = platform::paths::findEtcFile("HQ/skinstyle.xml"))
        return *found;
    return platform::paths::etcDir() / "HQ" / "skinstyle.xml";
}

}  // namespace

// Collects the components in a local array so that a failure halfway leaves `out` as it was. "300,
// 0, 16" gives 44, 0, 16, which is 0x0010002C. Text after a third comma is ignored; an empty
// component, as in "1,,2", fails.
bool ParseSkinColor(std::string_view text, gfx::Color& out) {
    int c[3] = {0, 0, 0};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',', start);
        const std::string_view part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!parseComponent(part, c[i]))
            return false;
        if (i < 2) {
            if (comma == std::string_view::npos)
                return false;
            start = comma + 1;
        }
    }
    out = gfx::rgb(std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2]));
    return true;
}

// Gives the array its frame sizes before the constructor body runs; both LoadPictures and
// UsePlaceholders then replace every list. The order and sizes follow kLists.
std::array<gfx::ImageList, ilCount> TfrmSkinMgr::EmptyLists() {
    return {gfx::ImageList(16, 16), gfx::ImageList(16, 16), gfx::ImageList(16, 16), gfx::ImageList(17, 17),
            gfx::ImageList(17, 17), gfx::ImageList(17, 17), gfx::ImageList(50, 14), gfx::ImageList(30, 31),
            gfx::ImageList(30, 31), gfx::ImageList(30, 31), gfx::ImageList(30, 31)};
}

TfrmSkinMgr::TfrmSkinMgr() : TfrmSkinMgr(defaultSkinFile()) {}

TfrmSkinMgr::TfrmSkinMgr(const std::filesystem::path& skinFile) {
    FMarlettFont.face = "Marlett";
    FMarlettFont.height = 12;
    FMarlettFont.weight = 400;
    FMarlettFont.charset = gfx::DEFAULT_CHARSET;
    LoadSkin(skinFile);
    // Without a selected style the resource pictures are not tried at all, even if they exist.
    if (loaded_)
        LoadPictures();
    else
        UsePlaceholders();
}

TfrmSkinMgr& TfrmSkinMgr::Instance() {
    auto& slot = instanceSlot();
    // The slot is also empty after SetInstance was given null, and the next call then builds a new
    // manager from the default file.
    if (!slot)
        slot = std::make_unique<TfrmSkinMgr>();
    return *slot;
}

// Destroys the previous manager, so references to it, its lists or its pictures taken earlier must
// be fetched again.
void TfrmSkinMgr::SetInstance(std::unique_ptr<TfrmSkinMgr> mgr) { instanceSlot() = std::move(mgr); }

void TfrmSkinMgr::LoadSkin(const std::filesystem::path& file) {
    FThread.check();
    std::error_code ec;
    // The error_code form reports a file system fault as "not there" instead of throwing.
    if (!std::filesystem::exists(file, ec)) {
        logSkin("no skin file " + file.string());
        return;
    }
    pugi::xml_document doc;
    std::string error;
    if (!core::loadXmlFile(doc, file, &error)) {
        logSkin(error);
        return;
    }
    pugi::xml_node style;
    // Only element children of the root count as styles, and the first one whose Selected is
    // "true" in any letter case wins.
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        if (platform::text::asciiUpper(n.attribute("Selected").value()) == "TRUE") {
            style = n;
            break;
        }
    }
    if (!style) {
        logSkin("no selected style in " + file.string());
        return;
    }
    // Maps a Name attribute to the field it sets, with letter case significant. The transparent
    // comparison lets find take a string_view without building a string.
    const std::map<std::string, gfx::Color*, std::less<>> fields = {
        {"BorderOutColor", &BorderOutColor},
        {"BorderInnerColor", &BorderInnerColor},
        {"BgColor", &BgColor},
        {"ActiveColor", &ActiveColor},
        {"SkinBtnNormalColor", &SkinBtnNormalColor},
        {"SkinBtnMouseInColor", &SkinBtnMouseInColor},
        {"SkinBtnPushColor", &SkinBtnPushColor},
        {"SkinBtnDisableColor", &SkinBtnDisableColor},
        {"SkinBtnOutBorder", &SkinBtnOutBorder},
        {"SkinBtnInnerBorder", &SkinBtnInnerBorder},
        {"SkinBtnTextColor", &SkinBtnTextColor},
        {"MenuBgColor", &MenuBgColor},
        {"MenuSelColor", &MenuSelColor},
        {"MenuBorderColor", &MenuBorderColor},
        {"MenuTextColor", &MenuTextColor},
    };
    for (pugi::xml_node n = style.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        const auto it = fields.find(std::string_view(n.attribute("Name").value()));
        if (it == fields.end())
            continue;
        gfx::Color c = 0;
        // A bad value leaves the field as it was and the loop goes on. If a name occurs twice, the
        // last readable value stays.
        if (ParseSkinColor(n.attribute("Value").value(), c))
            *it->second = c;
        else
            logSkin(std::string("colour \"") + n.attribute("Value").value() + "\" of " + it->first +
                    " is not \"red, green, blue\"");
    }
    // Reached even when some colours were unreadable: the flag stands for a found style, not for a
    // complete one.
    loaded_ = true;
}

void TfrmSkinMgr::LoadPictures() {
    FThread.check();
    // Each picture falls back on its own, so one missing resource does not affect the others.
    const auto picture = [](const char* name, gfx::Bitmap fallback) {
        std::string error;
        gfx::Bitmap b = plovanres::LoadResourceBitmap(name, &error);
        if (b.isNull()) {
            logSkin(error);
            return fallback;
        }
        return b;
    };
    FTitleImage = picture("IDB_FP_TITLE_DEFAULT", placeholderTitle(96));
    FTitleActiveImage = picture("IDB_FP_TITLE_ACTIVE_DEFAULT", placeholderTitle(160));
    FTitleHighLightImage = picture("IDB_FP_TITLEHIGHLIGHT_DEFAULT", placeholderTitle(128));
    FMainPanelTitleImage = picture("IDB_FP_MAINPANEL_TITLE_DEFAULT", placeholderTitle(96));
    FMainPanelTitleActiveImage = picture("IDB_FP_MAINPANEL_TITLE_ACTIVE_DEFAULT", placeholderTitle(160));
    FMainPanelTitleHighLightImage = picture("IDB_FP_MAINPANEL_TITLE_HIGHTLIGHT_DEFAULT", placeholderTitle(128));
    FLogoMain = picture("IDB_FP_MAINPANEL_LOGO_MAIN_DEFAULT", gfx::Bitmap(120, 40, gfx::rgb(48, 48, 48)));
    for (int i = 0; i < ilCount; ++i) {
        const ListInfo& info = kLists[i];
        // The null fallback marks a missing strip, which is then replaced by a whole list. The
        // group list needs ten frames because its button is drawn with GroupID as the frame
        // number; the others have one frame for each TBtnState.
        gfx::Bitmap strip = picture(info.name, gfx::Bitmap());
        FBtnImageList[i] = strip.isNull() ? placeholderList(info.w, info.h, i == ilGroup ? 10 : 4)
                                          : plovanres::ImageListFromStrip(strip, info.w, info.h);
    }
}

void TfrmSkinMgr::UsePlaceholders() {
    FThread.check();
    // The shades match the fallbacks in LoadPictures: 96 plain, 160 active, 128 highlighted.
    FTitleImage = FMainPanelTitleImage = placeholderTitle(96);
    FTitleActiveImage = FMainPanelTitleActiveImage = placeholderTitle(160);
    FTitleHighLightImage = FMainPanelTitleHighLightImage = placeholderTitle(128);
    FLogoMain = gfx::Bitmap(120, 40, gfx::rgb(48, 48, 48));
    for (int i = 0; i < ilCount; ++i)
        FBtnImageList[i] = placeholderList(kLists[i].w, kLists[i].h, i == ilGroup ? 10 : 4);
}

}  // namespace pad::ui
