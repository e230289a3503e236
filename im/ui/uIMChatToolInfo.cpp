/*
 * Paints a chat's header (name, signature, portrait, pictures from the configuration) and runs two
 * button strips in it, one for tools and one for closing. The strips work in their own
 * coordinates, and ToolStripRect and CloseStripRect say where they lie. Painting, repaint
 * requests, named parts and mouse events all convert through these two rectangles, so a strip is
 * drawn where it is hit. The tool strip is anchored at its right edge and grows to the left with
 * each registered button.
 */
#include "im/ui/uIMChatToolInfo.h"

#include "im/common/IMCommon.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uZrIMLog.h"
#include "im/ui/IMSkinImages.h"
#include "im/ui/IMTextFit.h"
#include "im/ui/uIMPortrait.h"
#include "platform/text/Text.h"

namespace im::ui {

// Shortens from the end two units at a time, testing the width of the prefix without the dots. For
// a sign of length 7 whose prefix of 3 fits but that of 5 does not, the steps try 7, 5 and 3, and
// the result is three units and "...".
std::string FitChatSign(const std::string& ASign, int AWidth, const std::function<int(std::string_view)>& AMeasure) {
    const TUtf8Prefixes p(ASign);
    const int length = p.Count();
    // The first of length, length - 2, ... that fits or reaches 0 or -1.
    const int steps = FirstTrue(0, (length + 1) / 2, [&](int k) {
        const int n = length - 2 * k;
        // Zero or less counts as fitting without being measured, so the search has an end even for
        // a width nothing fits into.
        return n <= 0 || AMeasure(p.Prefix(n)) <= AWidth;
    });
    const int n = length - 2 * steps;
    // An odd length counts down to -1, which is shown as one unit; an even one ends at 0, which
    // leaves only the dots.
    const int shown = n < 0 ? -n : n;
    // Taken when the whole sign fits, and also for an empty sign or one of length 1, which are
    // returned without dots.
    if (shown == length)
        return ASign;
    return std::string(p.Prefix(shown)) + "...";
}

// Fails softly in stages: no document, no node or a bad width gives an empty button, while a good
// width without a picture file still gives the width, so the button keeps its place in the strip.
TIMSkinButton GetChatButtonImage(const TConfigerData& ADocument, const std::string& AGroup, const std::string& AName) {
    TIMSkinButton out;
    if (!ADocument.IsAvaiable())
        return out;
    const pugi::xml_node node =
        ADocument.FirstNode().child("TIMChatToolInfoDisplayer").child(AGroup.c_str()).child(AName.c_str());
    if (!node)
        return out;
    const std::optional<int> width = platform::text::parseInt32(node.attribute("width").as_string());
    // Bounded because RegistToolButton adds these widths up into the strip's bounds; 0 and 4096
    // are both accepted.
    if (!width || *width < 0 || *width > 4096) {
        WriteIMLog("GetChatButtonImage: " + AGroup + "/" + AName + ": the width is no size");
        return out;
    }
    out.Width = *width;
    if (const auto file = FindIMConfigFile(node.attribute("path").as_string()))
        out.Picture = ReadPictureFile(*file);
    return out;
}

TIMChatToolInfoDisplayer::TIMChatToolInfoDisplayer(const TConfigerData* ADocument)
    : FDocument(ADocument ? *ADocument : TConfigerData::CreateConfigData()) {
    if (FDocument.IsAvaiable()) {
        if (auto i = GetConfigImage(FDocument, "TIMChatToolInfoDisplayer", "imgheadback"))
            FHeadImgBack = std::move(i->Picture);
        if (auto i = GetConfigImage(FDocument, "TIMChatToolInfoDisplayer", "imgDivision"))
            FDivisionImg = std::move(i->Picture);
    }
    FPageButton.SetDistance(FChatInfoPos.ToolButton_Distance);
    FPageButton.SetBounds(0, FChatInfoPos.ToolButton_Height);
    FCloseButton.SetBounds(0, 12);
    // The strip has no width yet, so its left edge starts out on its right edge.
    FToolLeft = FChatInfoPos.Edge_ToolButton_Right;
    // The rectangle is asked for at each repaint request and not captured once, because the tool
    // strip moves left whenever a button is added.
    const auto forward = [this](TPageToolButton& s, gfx::Rect (TIMChatToolInfoDisplayer::*where)() const) {
        s.OnInvalidate = [this, where](const gfx::Rect& r) {
            const gfx::Rect at = (this->*where)();
            Invalidate(r.offset(at.left, at.top));
        };
    };
    forward(FPageButton, &TIMChatToolInfoDisplayer::ToolStripRect);
    forward(FCloseButton, &TIMChatToolInfoDisplayer::CloseStripRect);
}

gfx::Rect TIMChatToolInfoDisplayer::ToolStripRect() const {
    const int top = FChatInfoPos.Edge_ToolButton_Top;
    return {FToolLeft, top, FToolLeft + FPageButton.Width(), top + FPageButton.Height()};
}

gfx::Rect TIMChatToolInfoDisplayer::CloseStripRect() const {
    const int left = FChatInfoPos.Edge_Button_Close_Left, top = FChatInfoPos.Edge_Button_Close_Top;
    return {left, top, left + FCloseButton.Width(), top + FCloseButton.Height()};
}

namespace {
// Scales by picking the nearest source pixel, without smoothing or keeping the proportions. For a
// source 136 wide, x = 67 reads column 67 * 136 / 68 = 134; the index stays below the source width
// because x stays below 68.
gfx::Bitmap Portrait68(const gfx::Bitmap& ASource) {
    gfx::Bitmap out(68, 68);
    for (int y = 0; y < 68; ++y)
        for (int x = 0; x < 68; ++x)
            out.setPixel(x, y, ASource.pixel(x * ASource.width() / 68, y * ASource.height() / 68));
    return out;
}
}  // namespace

// Sets all the texts but requests no repaint, unlike UpdateInfo. A missing or null image leaves
// the current portrait in place.
void TIMChatToolInfoDisplayer::InitInfomation(const TIMChatToolInfo& AToolInfo) {
    FChatInfo.Name = AToolInfo.Name;
    FChatInfo.Sign = AToolInfo.Sign;
    FChatInfo.State = AToolInfo.State;
    if (AToolInfo.Image && !AToolInfo.Image->isNull())
        FChatInfo.Image = Portrait68(*AToolInfo.Image);
}

// AUpdateFlag is a bit set: only the flagged fields are taken from AToolInfo, and 0 means neither
// a change nor a repaint. A flagged image that is missing or null keeps the old portrait.
void TIMChatToolInfoDisplayer::UpdateInfo(const TIMChatToolInfo& AToolInfo, TChatInfoTypes AUpdateFlag) {
    FThread.check();
    if (AUpdateFlag == 0)
        return;
    if (AUpdateFlag & tcfName)
        FChatInfo.Name = AToolInfo.Name;
    if (AUpdateFlag & tcfSign)
        FChatInfo.Sign = AToolInfo.Sign;
    if (AUpdateFlag & tcfState)
        FChatInfo.State = AToolInfo.State;
    if ((AUpdateFlag & tcfImg) && AToolInfo.Image && !AToolInfo.Image->isNull())
        FChatInfo.Image = Portrait68(*AToolInfo.Image);
    InvalidateAll();
}

// The returned index is what UpdateAToolButton expects later.
int TIMChatToolInfoDisplayer::RegistToolButton(const std::string& AImgName, bool AIsDownOnCheck,
                                               const std::string& AHint, TPageButtonClickEvent AClickEvent) {
    FThread.check();
    TIMSkinButton skin = GetChatButtonImage(FDocument, "toolbutton", AImgName);
    TPageButtonInfo info;
    info.Hint = AHint;
    info.Name = AImgName;
    info.IsDownOnCheck = AIsDownOnCheck;
    info.Event = std::move(AClickEvent);
    info.Default = skin.Width;
    info.ImgList[0] = std::move(skin.Picture);
    // The gap is counted only between buttons. With a distance of 4, widths 24 and 30 make the
    // strip 24 and then 24 + 34 = 58 wide.
    const int grow = skin.Width + (FPageButton.ButtonCount() > 0 ? FChatInfoPos.ToolButton_Distance : 0);
    // Requested before and after the change, since the rectangle differs: first the area the strip
    // had, then the larger one.
    Invalidate(ToolStripRect());
    FPageButton.SetBounds(FPageButton.Width() + grow, FChatInfoPos.ToolButton_Height);
    // Must follow SetBounds: ToolStripRect combines FToolLeft with the strip's width, and the
    // right edge stays put only if both change together.
    FToolLeft = FChatInfoPos.Edge_ToolButton_Right - FPageButton.Width();
    const int index = FPageButton.AddAButton(std::move(info));
    Invalidate(ToolStripRect());
    return index;
}

void TIMChatToolInfoDisplayer::UpdateAToolButton(int AButtonIndex, const std::string& AImgName,
                                                 const std::string& AHint, TPageButtonClickEvent AClickEvent) {
    if (AButtonIndex < 0 || AButtonIndex >= FPageButton.ButtonCount())
        return;
    // Starts from the button's present data, so its Default width and IsDownOnCheck carry over.
    // The new skin's width is not used and the strip's layout stays as it is.
    TPageButtonInfo info = FPageButton.Button(AButtonIndex).Info;
    TIMSkinButton skin = GetChatButtonImage(FDocument, "toolbutton", AImgName);
    // Clears all picture slots, so no picture belonging to the old image is left beside the new
    // one.
    info.ImgList = {};
    info.ImgList[0] = std::move(skin.Picture);
    info.Hint = AHint;
    info.Name = AImgName;
    info.Event = std::move(AClickEvent);
    FPageButton.UpdateButtonInfo(AButtonIndex, std::move(info));
}

void TIMChatToolInfoDisplayer::RegistCloseButton(const std::string& AImgName, const std::string& AHint,
                                                 TPageButtonClickEvent AClickEvent) {
    TIMSkinButton skin = GetChatButtonImage(FDocument, "closebutton", AImgName);
    TPageButtonInfo info;
    info.Hint = AHint;
    info.Name = AImgName;
    info.Event = std::move(AClickEvent);
    info.Default = skin.Width;
    info.ImgList[0] = std::move(skin.Picture);
    FCloseButton.SetBounds(skin.Width, 12);
    // The close strip starts over with an empty list before the add, as it is sized for a single
    // button.
    FCloseButton.InitButtons({});
    FCloseButton.AddAButton(std::move(info));
    Invalidate(CloseStripRect());
}

void TIMChatToolInfoDisplayer::SetEnable(bool AEnable) {
    FPageButton.SetEnabled(AEnable);
    FCloseButton.SetEnabled(AEnable);
}

// The order is the stacking: background, division, portrait frame, portrait, texts, then the
// strips, with later parts covering earlier ones.
void TIMChatToolInfoDisplayer::Paint(gfx::Canvas& ACanvas) {
    FThread.check();
    ACanvas.fillSolid(ClientRect(), FBackColor);
    if (FDivisionImg) {
        // Centred along the bottom edge: a picture 300 wide in a header of 400 starts at x = 50.
        const int x = (FWidth - FDivisionImg->width()) / 2, y = FHeight - FDivisionImg->height();
        ACanvas.blit({x, y, x + FDivisionImg->width(), y + FDivisionImg->height()}, *FDivisionImg, {0, 0});
    }
    if (FHeadImgBack) {
        const int x = FChatInfoPos.Edge_Head_Back_Left, y = FChatInfoPos.Edge_Head_Back_Top;
        ACanvas.blit({x, y, x + FHeadImgBack->width(), y + FHeadImgBack->height()}, *FHeadImgBack, {0, 0});
    }
    if (FChatInfo.Image) {
        const int x = FChatInfoPos.Edge_Head_Left, y = FChatInfoPos.Edge_Head_Top;
        ACanvas.blit({x, y, x + 68, y + 68}, *FChatInfo.Image, {0, 0});
    }
    ACanvas.setBkMode(gfx::BkMode::Transparent);
    ACanvas.setTextColor(0);
    ACanvas.setFont(IMUIFont(12));
    ACanvas.textOut(FChatInfoPos.Edge_Name_Left, FChatInfoPos.Edge_Name_Top, FChatInfo.Name);
    if (!FChatInfo.Sign.empty()) {
        // Set before the sign is fitted, because textExtent measures with the canvas's current
        // font. The sign's width ends 5 pixels short of the right edge.
        ACanvas.setFont(IMUIFont(10));
        const std::string shown = FitChatSign(FChatInfo.Sign, FWidth - FChatInfoPos.Edge_Sign_Left - 5,
                                              [&](std::string_view s) { return ACanvas.textExtent(s).cx; });
        ACanvas.textOut(FChatInfoPos.Edge_Sign_Left, FChatInfoPos.Edge_Sign_Top, shown);
    }
    for (auto [strip, at] : {std::pair{&FPageButton, ToolStripRect()}, std::pair{&FCloseButton, CloseStripRect()}}) {
        if (strip->ButtonCount() == 0)
            continue;
        // The strip's position is added to the origin already in force, so this also works when
        // the header itself is painted at an offset. The old origin is put back afterwards, or the
        // second strip would be shifted by both.
        const gfx::Point old =
            ACanvas.setViewportOrg({ACanvas.viewportOrg().x + at.left, ACanvas.viewportOrg().y + at.top});
        strip->PaintButtons(ACanvas);
        ACanvas.setViewportOrg(old);
    }
}

std::vector<TIMNamedPart> TIMChatToolInfoDisplayer::NamedParts() const {
    std::vector<TIMNamedPart> parts;
    for (auto [strip, at] : {std::pair{&FPageButton, ToolStripRect()}, std::pair{&FCloseButton, CloseStripRect()}})
        for (TIMNamedPart& p : strip->NamedParts())
            parts.push_back({std::move(p.Name), p.Rect.offset(at.left, at.top)});
    return parts;
}

// AInner is set only when a strip is hit; on null the callers do not use it. If the strips
// overlapped, the tool strip would win.
TPageToolButton* TIMChatToolInfoDisplayer::StripAt(gfx::Point APoint, gfx::Point& AInner) {
    for (auto [strip, at] : {std::pair{&FPageButton, ToolStripRect()}, std::pair{&FCloseButton, CloseStripRect()}})
        if (at.contains(APoint)) {
            AInner = {APoint.x - at.left, APoint.y - at.top};
            return strip;
        }
    return nullptr;
}

void TIMChatToolInfoDisplayer::MouseDown(TIMMouseButton AButton, gfx::Point APoint, bool ADouble) {
    gfx::Point inner;
    if (TPageToolButton* s = StripAt(APoint, inner))
        s->MouseDown(AButton, inner, ADouble);
}

void TIMChatToolInfoDisplayer::MouseMove(gfx::Point APoint) {
    gfx::Point inner;
    TPageToolButton* s = StripAt(APoint, inner);
    // The strip the pointer has left is told before the new one gets the move, so a highlighted
    // button in it does not stay lit when the pointer crosses to the other strip or to empty
    // space.
    if (FMouseStrip && FMouseStrip != s)
        FMouseStrip->MouseLeave();
    FMouseStrip = s;
    if (s)
        s->MouseMove(inner);
}

void TIMChatToolInfoDisplayer::MouseUp(TIMMouseButton AButton, gfx::Point APoint) {
    gfx::Point inner;
    if (TPageToolButton* s = StripAt(APoint, inner))
        s->MouseUp(AButton, inner);
}

void TIMChatToolInfoDisplayer::MouseLeave() {
    if (FMouseStrip)
        FMouseStrip->MouseLeave();
    // Forgotten here so that the next MouseMove does not report the same leave a second time.
    FMouseStrip = nullptr;
}

}  // namespace im::ui
