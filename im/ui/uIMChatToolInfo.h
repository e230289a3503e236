#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "im/ui/IMControl.h"
#include "im/ui/uPageButton.h"
#include "platform/gfx/Bitmap.h"

namespace im {
class TConfigerData;
}

// The header band of a chat window: the partner's portrait on its frame,
// the name and signature, a divider at the bottom, the strip of the tool
// buttons each chat kind registers and a small close button. Main thread only.
namespace im::ui {

struct TIMChatToolInfo {
    std::string Name;
    std::string Sign;
    std::optional<gfx::Bitmap> Image;
    std::uint8_t State = 0;
};

enum TChatInfoType : unsigned { tcfName = 1, tcfSign = 2, tcfImg = 4, tcfState = 8 };
using TChatInfoTypes = unsigned;

struct TIMChatInfoPosStruct {
    int Edge_Head_Back_Left = 25;
    int Edge_Head_Back_Top = 25;
    int Edge_Head_Left = 31;
    int Edge_Head_Top = 31;
    int Edge_Name_Left = 121;
    int Edge_Name_Top = 43;
    int Edge_Sign_Left = 121;
    int Edge_Sign_Top = 75;
    int ToolButton_Height = 30;
    int ToolButton_Distance = 24;
    int Edge_ToolButton_Right = 520;
    int Edge_ToolButton_Top = 42;
    int Edge_Button_Close_Left = 525;
    int Edge_Button_Close_Top = 9;
};

// The signature as it fits AWidth: cut two characters at a time, then "...".
std::string FitChatSign(const std::string& ASign, int AWidth, const std::function<int(std::string_view)>& AMeasure);

// A skin button picture "TIMChatToolInfoDisplayer" / group / name and the
// width its element gives (0 without an element).
struct TIMSkinButton {
    std::optional<gfx::Bitmap> Picture;
    int Width = 0;
};
TIMSkinButton GetChatButtonImage(const TConfigerData& ADocument, const std::string& AGroup, const std::string& AName);

class TIMChatToolInfoDisplayer : public TIMControl {
public:
    // Null document: the library's.
    explicit TIMChatToolInfoDisplayer(const TConfigerData* ADocument = nullptr);

    void InitInfomation(const TIMChatToolInfo& AToolInfo);
    void UpdateInfo(const TIMChatToolInfo& AToolInfo, TChatInfoTypes AUpdateFlag);
    int RegistToolButton(const std::string& AImgName, bool AIsDownOnCheck, const std::string& AHint,
                         TPageButtonClickEvent AClickEvent);
    void UpdateAToolButton(int AButtonIndex, const std::string& AImgName, const std::string& AHint,
                           TPageButtonClickEvent AClickEvent);
    void RegistCloseButton(const std::string& AImgName, const std::string& AHint, TPageButtonClickEvent AClickEvent);
    void SetEnable(bool AEnable);

    const TIMChatToolInfo& ChatInfo() const { return FChatInfo; }
    const TIMChatInfoPosStruct& ChatInfoPos() const { return FChatInfoPos; }
    // The tool strip's and the close strip's places in the header.
    gfx::Rect ToolStripRect() const;
    gfx::Rect CloseStripRect() const;
    TPageToolButton& ToolStrip() { return FPageButton; }
    TPageToolButton& CloseStrip() { return FCloseButton; }
    bool HasHeadBack() const { return FHeadImgBack.has_value(); }

    void Paint(gfx::Canvas& ACanvas) override;
    void MouseDown(TIMMouseButton AButton, gfx::Point APoint, bool ADouble) override;
    void MouseMove(gfx::Point APoint) override;
    void MouseUp(TIMMouseButton AButton, gfx::Point APoint) override;
    void MouseLeave() override;
    std::vector<TIMNamedPart> NamedParts() const override;

private:
    // The strip under the point and the point in its coordinates.
    TPageToolButton* StripAt(gfx::Point APoint, gfx::Point& AInner);

    const TConfigerData& FDocument;
    TIMChatToolInfo FChatInfo;
    std::optional<gfx::Bitmap> FHeadImgBack;
    std::optional<gfx::Bitmap> FDivisionImg;
    gfx::Color FBackColor = 16316664;
    TIMChatInfoPosStruct FChatInfoPos;
    TPageToolButton FPageButton{tmHotl, false, false};
    TPageToolButton FCloseButton{tmHotl, false, false};
    int FToolLeft = 0;
    TPageToolButton* FMouseStrip = nullptr;
};

}  // namespace im::ui
