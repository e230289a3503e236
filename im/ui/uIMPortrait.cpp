/*
 * Loads numbered bitmaps, lays them out as a grid for picking a portrait or an emoticon, and
 * caches gray copies. Load reads the grid from the configuration and fills FImageArray; ImageRect
 * maps an index to its cell for painting and hit testing alike. The mouse handlers keep the hover
 * state, and HoverClicked turns it into a selection or, in TIMEmotionsForm, into calls to the
 * owner's handlers. The gray cache draws on the shared portrait frame and is dropped when that is
 * replaced. LoadEmoticonList fills the emoticon list from files, after which the list itself
 * supplies the pictures.
 */
#include "im/ui/uIMPortrait.h"

#include <QImage>
#include <QString>

#include <cstdlib>

#include "im/common/IMCommon.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uZrIMLog.h"
#include "im/data/uIMEmote.h"
#include "im/ui/IMDrawing.h"
#include "im/user/IMMessages.h"
#include "im/user/uIMChatManager.h"

namespace im::ui {

std::optional<gfx::Bitmap> ReadPictureFile(const std::filesystem::path& AFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(AFile, ec))
        return std::nullopt;
    const QImage image(QString::fromStdString(AFile.string()));
    if (image.isNull())
        return std::nullopt;
    return FromQImage(image);
}

// Cells are square, so the height serves as the width too, and a started row counts whole: 10
// pictures in 4 columns, 40 high with margin 5, make 3 rows and a size of 185 by 140.
gfx::Size PortraitGridSize(const TImageListConfig& c) {
    if (c.FImageColCount <= 0)
        return {};
    const int rows = c.FImageCount / c.FImageColCount + (c.FImageCount % c.FImageColCount ? 1 : 0);
    return {c.FImageMargin + (c.FImageHeight + c.FImageMargin) * c.FImageColCount,
            c.FImageMargin + rows * (c.FImageHeight + c.FImageMargin)};
}

namespace {
std::unique_ptr<TIMPortrait>& SingleFrame() {
    static std::unique_ptr<TIMPortrait> single;
    return single;
}
std::unique_ptr<TIMPortraitGray>& SingleGray() {
    static std::unique_ptr<TIMPortraitGray> single;
    return single;
}

// A non-negative number of the attribute, nullopt when it is empty; a
// text that is no number gives nullopt too (logged).
std::optional<int> NumberAttr(const pugi::xml_node& ANode, const char* AName) {
    const std::string v = ANode.attribute(AName).as_string();
    if (v.empty())
        return std::nullopt;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    // strtol stops at the first character that does not belong to the number, so "12px" is
    // refused. The range check also catches values too large for long and keeps the result within
    // int.
    if (!end || *end != '\0' || n < -100000 || n > 100000) {
        WriteIMLog(std::string("TIMPortrait: ") + AName + " is no number: " + v);
        return -1;
    }
    // A minus sign is dropped: "-5" counts as 5.
    return int(std::labs(n));
}
}  // namespace

TIMPortrait& TIMPortrait::CreatePortraitFrame() {
    if (!SingleFrame())
        SingleFrame() = std::make_unique<TIMPortrait>(&TConfigerData::CreateConfigData(), IMPortraitDir());
    return *SingleFrame();
}

void TIMPortrait::SetPortraitFrame(std::unique_ptr<TIMPortrait> AFrame) {
    SingleFrame() = std::move(AFrame);
    // The gray copies were made from the old frame's pictures, so they go with it. After a null
    // AFrame the next CreatePortraitFrame builds the default frame again.
    SingleGray().reset();
}

TIMPortrait::TIMPortrait(const TConfigerData* ADocument, std::filesystem::path AFolder)
    : FFileInfo{"TIMPortrait", std::move(AFolder)} {
    Load(ADocument);
}

TIMPortrait::~TIMPortrait() = default;

void TIMPortrait::Load(const TConfigerData* ADocument) {
    std::error_code ec;
    std::filesystem::create_directories(FFileInfo.ImageFilePath, ec);
    TImageListConfig c;
    bool valid = false;
    if (ADocument && ADocument->IsAvaiable()) {
        const pugi::xml_node list = ADocument->FirstNode().child(FFileInfo.ConfigNodeName.c_str()).child("imagelist");
        if (list) {
            if (const std::string s = list.attribute("substr").as_string(); !s.empty())
                c.FImageSubstr = s;
            bool numbers = true;
            // An absent or empty attribute keeps the field's default, while a negative answer
            // voids the whole list.
            const auto take = [&](const char* name, int& field) {
                if (const std::optional<int> n = NumberAttr(list, name)) {
                    if (*n < 0)
                        numbers = false;
                    else
                        field = *n;
                }
            };
            take("col", c.FImageColCount);
            take("margin", c.FImageMargin);
            take("imgheight", c.FImageHeight);
            take("imgcount", c.FImageCount);
            // Columns, count and height must all be nonzero; the margin may be 0. The product is
            // taken in 64 bits because three factors of up to 100000 do not fit an int.
            valid = numbers && std::int64_t(c.FImageColCount) * c.FImageCount * c.FImageHeight != 0;
        }
    }
    if (!valid)
        return;
    // Set before the loop because LoadImage builds its file names from FImageConfig. A picture
    // that cannot be read leaves its entry empty, so the others keep their index.
    FImageConfig = c;
    FImageArray.assign(std::size_t(c.FImageCount), std::nullopt);
    for (int i = 0; i < c.FImageCount; ++i)
        FImageArray[std::size_t(i)] = LoadImage(i);
    const gfx::Size size = PortraitGridSize(c);
    FPnlWidth = size.cx;
    FPnlHeight = size.cy;
    FArranged = true;
    SetBounds(FPnlWidth, FPnlHeight);
}

std::optional<gfx::Bitmap> TIMPortrait::LoadImage(int AIndex) {
    return ReadPictureFile(FFileInfo.ImageFilePath / (FImageConfig.FImageSubstr + std::to_string(AIndex) + ".bmp"));
}

// Falls back to picture 0 for an index out of range or a missing picture, and answers null when
// that is missing too. The pointer leads into FImageArray and holds only until that is loaded
// again or the frame goes.
const gfx::Bitmap* TIMPortrait::GetPortrait(int AImageIndex) const {
    if (FImageArray.empty())
        return nullptr;
    if (AImageIndex >= 0 && AImageIndex < ImageCount() && FImageArray[std::size_t(AImageIndex)])
        return &*FImageArray[std::size_t(AImageIndex)];
    return FImageArray[0] ? &*FImageArray[0] : nullptr;
}

gfx::Rect TIMPortrait::ImageRect(int AIndex) const {
    const TImageListConfig& c = FImageConfig;
    if (AIndex < 0 || AIndex >= ImageCount() || c.FImageColCount <= 0)
        return {};
    // With 4 columns, height 40 and margin 5, index 6 is column 2 of row 1: left 95, top 50, right
    // 135, bottom 90.
    const int left = (AIndex % c.FImageColCount) * (c.FImageHeight + c.FImageMargin) + c.FImageMargin;
    const int top = (AIndex / c.FImageColCount) * (c.FImageHeight + c.FImageMargin) + c.FImageMargin;
    return {left, top, left + c.FImageHeight, top + c.FImageHeight};
}

void TIMPortrait::SetImageIndex(int AIndex) {
    FThread.check();
    // An index out of range is remembered, but the selection frame stays where it was.
    FImageIndex = AIndex;
    if (AIndex >= 0 && AIndex < ImageCount()) {
        FSelTag = AIndex;
        FSelShown = true;
        InvalidateAll();
    }
}

void TIMPortrait::Paint(gfx::Canvas& ACanvas) {
    FThread.check();
    ACanvas.fillSolid(ClientRect(), 0xFFFFFF);
    if (!FArranged)
        return;
    for (int i = 0; i < ImageCount(); ++i)
        if (const auto& img = FImageArray[std::size_t(i)])
            ACanvas.stretchBlit(ImageRect(i), *img, img->rect());
    // Two one-pixel frames make a border two pixels thick outside the picture: around one from 5
    // to 45 they run from 3 to 47 and from 4 to 46.
    const auto frame = [&](int tag, gfx::Color colour) {
        const gfx::Rect r = ImageRect(tag);
        const gfx::Rect outer{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
        ACanvas.frameRect(outer, gfx::Brush::solid(colour));
        ACanvas.frameRect({outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1},
                          gfx::Brush::solid(colour));
    };
    if (FSelShown)
        frame(FSelTag, 0x0000FF);
    if (FHoverShown)
        frame(FHoverTag, 0xFF0000);
}

void TIMPortrait::MouseMove(gfx::Point APoint) {
    int over = -1;
    for (int i = 0; i < ImageCount(); ++i) {
        const gfx::Rect r = ImageRect(i);
        // The hit area takes in the two-pixel frame; where two areas overlap, the higher index
        // wins.
        if (gfx::Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}.contains(APoint))
            over = i;
    }
    // Over the selected picture (its frame) no hover frame shows.
    if (over >= 0 && FSelShown && over == FSelTag) {
        if (FHoverShown) {
            FHoverShown = false;
            InvalidateAll();
        }
        return;
    }
    if (over < 0) {
        MouseLeave();
        return;
    }
    if (!FHoverShown || FHoverTag != over) {
        FHoverShown = true;
        FHoverTag = over;
        InvalidateAll();
    }
}

void TIMPortrait::MouseLeave() {
    if (FHoverShown) {
        FHoverShown = false;
        InvalidateAll();
    }
}

void TIMPortrait::MouseUp(TIMMouseButton AButton, gfx::Point APoint) {
    if (AButton != TIMMouseButton::Left || !FHoverShown)
        return;
    // The hover dates from the last mouse move, so the point of release is tested again.
    const gfx::Rect r = ImageRect(FHoverTag);
    if (!gfx::Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}.contains(APoint))
        return;
    HoverClicked();
}

void TIMPortrait::HoverClicked() {
    FHoverShown = false;
    FSelTag = FHoverTag;
    FSelShown = true;
    FImageIndex = FHoverTag;
    InvalidateAll();
}

// --- gray copies ------------------------------------------------------------------------

TIMPortraitGray& TIMPortraitGray::CreatePortraitGrayFrame() {
    if (!SingleGray())
        SingleGray() = std::make_unique<TIMPortraitGray>();
    return *SingleGray();
}

void TIMPortraitGray::FreePortraitGrayFrame() { SingleGray().reset(); }

const gfx::Bitmap* TIMPortraitGray::GetPortrait(int AImageIndex) {
    FThread.check();
    int n = AImageIndex < 0 ? -AImageIndex : AImageIndex;
    // Indices above 100 share the copy of picture 0, which keeps the cache to 101 entries at most.
    if (n > 100)
        n = 0;
    if (std::size_t(n) >= FGrayImageArray.size())
        FGrayImageArray.resize(std::size_t(n) + 1);
    // The entries are pointers, so growing the array does not move bitmaps handed out before; they
    // live as long as the gray frame.
    std::unique_ptr<gfx::Bitmap>& slot = FGrayImageArray[std::size_t(n)];
    if (!slot) {
        const gfx::Bitmap* colour = TIMPortrait::CreatePortraitFrame().GetPortrait(n);
        if (!colour)
            return nullptr;
        slot = std::make_unique<gfx::Bitmap>();
        MakeGrayBitmap(*colour, *slot);
    }
    return slot.get();
}

// --- emoticons -------------------------------------------------------------------------

TIMEmotionsForm::TIMEmotionsForm(const TConfigerData* ADocument, std::filesystem::path AFolder)
    : TIMPortrait(TNoLoad{}, FImageFileConfig{"TIMEmotionsForm", std::move(AFolder)}) {
    // Load runs here and not in the base's constructor, where a virtual call would still reach
    // TIMPortrait's LoadImage.
    Load(ADocument);
    FSelShown = false;
}

TIMEmotionsForm::TIMEmotionsForm() : TIMEmotionsForm(&TConfigerData::CreateConfigData(), IMEmotionDir()) {}

std::optional<gfx::Bitmap> TIMEmotionsForm::LoadImage(int AIndex) {
    TIMEmoticonList& list = TIMEmoticonList::CreateEmoticonlist();
    // Once the list is filled it is the sole source: an emoticon it lacks gives no picture, even
    // if a file exists.
    if (list.HasInit()) {
        if (const TIMEmoticon* e = list.GetEmote(AIndex))
            return e->Image();
        return std::nullopt;
    }
    return TIMPortrait::LoadImage(AIndex);
}

void TIMEmotionsForm::HoverClicked() {
    const int tag = FHoverTag;
    FHoverShown = false;
    InvalidateAll();
    // Stays null unless the OnSelectedEmoticon handler names a chat; without one nothing is
    // brought to the front.
    IIMChatForm* chat = nullptr;
    if (const TIMEmoticon* e = TIMEmoticonList::CreateEmoticonlist().GetEmote(tag); e && OnSelectedEmoticon)
        OnSelectedEmoticon(*e, chat);
    if (OnHideEmote)
        OnHideEmote();
    if (chat) {
        chat->ShowFront();
        chat->PostMessage(MakeIMMessage(kIMActivateForm));
    }
}

void LoadEmoticonList() {
    TIMEmoticonList& list = TIMEmoticonList::CreateEmoticonlist();
    if (list.HasInit())
        return;
    // The list must still count as uninitialised here, or the form would take its pictures from
    // the empty list and not from the files.
    TIMEmotionsForm form;
    for (int i = 0; i < form.ImageCount(); ++i) {
        // For a missing picture GetPortrait would answer picture 0, which would then be listed
        // under the wrong number.
        if (!form.HasImage(i))
            continue;
        const gfx::Bitmap* img = form.GetPortrait(i);
        const std::string file = form.ImageConfig().FImageSubstr + std::to_string(i) + ".bmp";
        list.AddEmoticon(std::to_string(i), std::to_string(i), file, etSystem, *img);
    }
    list.SetHasInit(true);
}

}  // namespace im::ui
