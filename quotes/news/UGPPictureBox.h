#pragma once

// Two plain layout widgets: TGPPictureBox ("PICTUREBOX") shows a picture
// file over a background picture or colour, aligned by words ("alleft",
// "albottom"...), and opens its web address on a click; TGPLabel ("LABEL")
// writes one text, aligned, with optional border lines. Main thread only; the
// graphics object and virtual control bases check it
// (platform::ThreadAffinity).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/VirtualControl.h"

namespace quotes::news {

// Draws the two pictures of a picture box in its rectangle.
class TGPPictureBoxControl : public ::widgets::TGPVirtualControl {
public:
    explicit TGPPictureBoxControl(::widgets::TGraphicsObject* AOwner) : TGPVirtualControl(AOwner) {}
    std::string_view ClassName() const override { return "TGPPictureBoxControl"; }
    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // A path loads only when it differs from the stored one, is not empty
    // and names a readable picture file; otherwise nothing changes.
    void SetShowPicturePath(const std::string& v);
    void SetBkgndPicturePath(const std::string& v);
    void SetPictureAlign(const std::string& v) { FPictureAlign = v; }
    const std::string& PictureAlign() const { return FPictureAlign; }
    // For tests: how many pictures were read from files.
    int Loads() const { return m_loads; }
    const gfx::Bitmap& ShowPicture() const { return m_bmShowPicture; }

private:
    bool Load(const std::string& APath, std::string& AStored, gfx::Bitmap& ABitmap);

    std::string FShowPicturePath, FBkgndPicturePath;
    std::string FPictureAlign = "default";
    gfx::Bitmap m_bmShowPicture, m_bmBkgndPicture;
    int m_loads = 0;
};

class TGPPictureBox : public ::widgets::THQBaseWidget {
public:
    TGPPictureBox();
    std::string_view ClassName() const override { return "TGPPictureBox"; }
    bool HadLoadedData() const override { return true; }

    void OnInitialize() override;
    void OnFirstShow() override;
    void OnSizeChange() override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    const std::string& ShowPicturePath() const { return FShowPicturePath; }
    void SetShowPicturePath(const std::string& v);
    const std::string& BkgndPicturePath() const { return FBkgndPicturePath; }
    void SetBkgndPicturePath(const std::string& v);
    const std::string& PictureAlign() const { return FPictureAlign; }
    void SetPictureAlign(const std::string& v);
    const std::string& BkgndColorStr() const { return FBkgndColorStr; }
    void SetBkgndColorStr(const std::string& v);
    const std::string& Url() const { return FUrl; }
    void SetUrl(const std::string& v) { FUrl = v; }
    bool IsShowBorder() const { return FIsShowBorder; }
    void SetIsShowBorder(bool v) { FIsShowBorder = v; }

    TGPPictureBoxControl* Control() const { return m_ctPictureBox; }

private:
    void PlaceControl();
    void UpdateBkgndColor();

    std::string FShowPicturePath, FBkgndPicturePath, FPictureAlign, FBkgndColorStr, FUrl;
    bool FIsShowBorder = false;
    gfx::Color m_crBkgndColor = 0;
    TGPPictureBoxControl* m_ctPictureBox = nullptr;
};

class TGPLabel : public ::widgets::THQBaseWidget {
public:
    TGPLabel() = default;
    std::string_view ClassName() const override { return "TGPLabel"; }
    int GetWidgetType() const override { return 10125; }
    bool HadLoadedData() const override { return true; }
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    std::int32_t FontID() const { return FFont; }
    void SetFontID(std::int32_t v) { FFont = v; }
    std::int32_t TextAlignValue() const { return static_cast<std::int32_t>(FTextAlign); }
    void SetTextAlignValue(std::int32_t v);
    bool BorderBottom() const { return FBorderBottom; }
    void SetBorderBottom(bool v) { FBorderBottom = v; }
    bool BorderTop() const { return FBorderTop; }
    void SetBorderTop(bool v) { FBorderTop = v; }
    bool BorderLeft() const { return FBorderLeft; }
    void SetBorderLeft(bool v) { FBorderLeft = v; }
    bool BorderRight() const { return FBorderRight; }
    void SetBorderRight(bool v) { FBorderRight = v; }
    const std::string& TextCaption() const { return FText; }
    // Stores the text, makes it the caption and repaints.
    void SetText(const std::string& AText);

private:
    std::int32_t FFont = 0;  // 0: GDI font 4
    ::widgets::TAlign FTextAlign = ::widgets::TAlign::alNone;
    bool FBorderBottom = false, FBorderTop = false, FBorderLeft = false, FBorderRight = false;
    std::string FText;
};

}  // namespace quotes::news
