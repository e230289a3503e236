#include "widgets/pageframe/FramePictures.h"

#include "outside/PlovanRes/PlovanRes.h"
#include "platform/text/Text.h"
#include "widgets/frame/WidgetPictures.h"

namespace widgets {

namespace {

struct TPictureDef {
    const char* field;
    int width;
    int height;
    const char* resources[2];
    gfx::Color mask;
};

// 32-bit lists use colour 0 as their mask (the resource library gives the
// see-through pixels that colour).
constexpr TPictureDef kPictures[] = {
    {"m_imlHQ", 10, 10, {"IDB_HQ_UPDOWN"}, 0xFF00FF},
    {"m_imgMenuKLine", 16, 16, {"IDB_HQ_TOOLBAR"}, 0xFF00FF},
    {"m_imgIndexHelp", 14, 14, {"IDB_HQ_OFFICEHELP"}, 0xFF00FF},
    {"m_imgOrvaneFlags", 16, 16, {"IDB_HQ_ORVANEFLAG"}, 0xFF00FF},
    {"m_imgHKBuy", 100, 40, {"IDB_HQ_BUTTONNORAML", "IDB_HQ_BUTTONDOWN"}, 0xFF00FF},
    {"m_imgLeftRight", 6, 175, {"IDB_HQ_LEFTRIGHT"}, 0xFF00FF},
    {"m_imgTopItem", 175, 6, {"IDB_HQ_SHRINK_TOP"}, 0xFF00FF},
    {"m_imgBottomItem", 175, 6, {"IDB_HQ_SHRINK_BOTTOM"}, 0xFF00FF},
    {"m_imgTabBottom", 5, 17, {"IDB_HQ_TABBOTTOMANDTOP"}, 0xFF00FF},
    {"m_imgTabLeft", 17, 5, {"IDB_HQ_TABLEFTANDRIGHT"}, 0xFF00FF},
    {"m_imlToolBarBkgnd1", 2, 21, {"IDB_TOOLBAR_BKGND1"}, 0xFF00FF},
    {"m_imlToolBarBkgnd2", 2, 21, {"IDB_TOOLBAR_BKGND1"}, 0xFF00FF},
    {"m_imlToolBarSeparate", 2, 21, {"IDB_TOOLBAR_SEPARATE"}, 0xFF00FF},
    {"m_imgResearcherOrd", 16, 16, {"IDB_CELVIS_RESEARCHERORD"}, 0},
    {"m_imgCustomList", 16, 16, {"IDB_HQ_CUSTOMLIST"}, 0},
    {"m_imgTargetPrice", 10, 10, {"IDB_F7_TARGETPRICE"}, 0},
    {"m_imlToolBarDropDown", 10, 21, {"IDB_TOOLBAR_DROPDOWN1"}, 0xFF00FF},
    {"m_imgSubject", 16, 16, {"IDB_HQ_TEXTFLAG"}, 0x1717F0},
    {"m_imgLogo", 139, 41, {"IDB_HQ_LOGO"}, 0xFF00FF},
};

constexpr const char* kToolBarPictures[] = {
    "IDB_TOOLBAR_HELP",        "IDB_TOOLBAR_ATTACH",
    "IDB_TOOLBAR_AUTHORITY",   "IDB_TOOLBAR_DRAW",
    "IDB_TOOLBAR_TECHANALYZE", "IDB_TOOLBAR_DAY",
    "IDB_TOOLBAR_REFERENCE",   "IDB_TOOLBAR_REFRESH",
    "IDB_TOOLBAR_TOTAL",       "IDB_TOOLBAR_FORWARD_AUTHORITY",
};

gfx::ImageList Cut(const char* const* AResources, std::size_t ACount, int w, int h, gfx::Color mask) {
    gfx::ImageList list(w, h, mask);
    for (std::size_t i = 0; i < ACount && AResources[i]; ++i) {
        const gfx::Bitmap strip = LoadWidgetPicture(AResources[i]);
        if (strip.isNull())
            continue;
        const gfx::ImageList part = plovanres::ImageListFromStrip(strip, w, h, mask);
        for (int k = 0; k < part.count(); ++k)
            list.add(*part.image(k));
    }
    return list;
}

}  // namespace

void TFramePictures::LoadAll() {
    for (const TPictureDef& d : kPictures)
        m_lists.insert_or_assign(d.field, Cut(d.resources, 2, d.width, d.height, d.mask));
    for (const char* res : kToolBarPictures)
        AddToolBarImageList(res, 15, 16);
}

const gfx::ImageList* TFramePictures::Get(std::string_view AField) const {
    auto it = m_lists.find(AField);
    return it == m_lists.end() ? nullptr : &it->second;
}

void TFramePictures::AddToolBarImageList(const std::string& ARes, int AWidth, int AHeight) {
    const char* res[1] = {ARes.c_str()};
    m_toolBarLists.insert_or_assign(platform::text::asciiUpper(ARes),
                                    Cut(res, 1, AWidth, AHeight, plovanres::kMaskColor));
}

const gfx::ImageList* TFramePictures::GetToolBarImageList(std::string_view ARes) const {
    auto it = m_toolBarLists.find(platform::text::asciiUpper(ARes));
    return it == m_toolBarLists.end() ? nullptr : &it->second;
}

}  // namespace widgets
