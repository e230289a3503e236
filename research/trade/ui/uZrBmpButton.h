#pragma once

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "research/trade/uZrBmpButtonLayout.h"

// A light button: a caption on a vertical gradient, a border and a picture
// at its right edge that changes while the mouse is over it. It reacts
// when the left button goes down. The places are computed by
// uZrBmpButtonLayout; this widget paints them.
namespace research::trade::ui {

class TZrBmpButton : public QWidget {
public:
    explicit TZrBmpButton(QWidget* AOwner = nullptr);

    std::string Caption() const { return FCaption; }
    void SetCaption(const std::string& AValue);
    // The image list: pictures of one size.
    void SetImages(std::vector<QPixmap> AImages);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    int ImageIndexMouseOver() const { return FImageIndex_MouseOver; }
    void SetImageIndexMouseOver(int AValue);
    void SetBorderWidth(int AValue);
    void SetShowBorder(bool AValue);
    void SetBorderColor(std::uint32_t AValue);  // 0x00BBGGRR
    void SetAlignment(TZrAlignment AValue);
    void SetGradientColorFrom(std::uint32_t AValue);
    void SetGradientColorTo(std::uint32_t AValue);
    void SetUseGradientColor(bool AValue);
    void SetColor(std::uint32_t AValue);
    TZrRect ImageRect() const { return FImageRect; }
    bool MouseInImage() const { return FMouseInImage; }

    std::function<void(TZrBmpButton*)> OnClick;
    std::function<void(TZrBmpButton*)> OnMouseEnter;
    std::function<void(TZrBmpButton*)> OnMouseLeave;
    // What the button stands for (a trade item in the settings window).
    const void* Tag = nullptr;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;

private:
    void UpdateImageRect();

    std::string FCaption = "TZrBmpButton";
    std::vector<QPixmap> FImageList;
    int FImageIndex_MouseOver = -1;
    int FImageIndex = -1;
    TZrRect FImageRect;
    std::uint32_t FBorderColor = 0x000000;
    bool FShowBorder = true;
    int FBorderWidth = 1;
    bool FMouseInImage = false;
    TZrAlignment FAlignment = TZrAlignment::Center;
    std::uint32_t FGradientColorFrom = 0xFFFFFF;
    std::uint32_t FGradientColorTo;
    bool FUseGradientColor = true;
    std::uint32_t FColor;
};

// A colour value 0x00BBGGRR as Qt's.
QColor TAColor(std::uint32_t AValue);

}  // namespace research::trade::ui
