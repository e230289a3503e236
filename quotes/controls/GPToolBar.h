#pragma once

// The toolbars of a quote page (TGPToolBar, "TOOLBAR"; TGPReportToolBar,
// "REPORTTOOLBAR") and their buttons (TGPToolBarButton), built from the
// toolbar's layout element. A button or menu command is bound to a
// published property of a widget, the frame or the quotes form: a click sets
// or toggles it, may run a page-script function, then every toolbar of the
// page shows the targets' state again. Main thread only; the graphics object
// and virtual control bases check it (platform::ThreadAffinity).

#include "core/rtti/PublishedClass.h"
#include "outside/Bindoka/Bindoka.h"
#include "quotes/controls/ToolBarBinding.h"
#include "widgets/frame/FrameTypes.h"
#include "widgets/frame/GPButton.h"
#include "widgets/frame/GPButtonCommand.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/pageframe/QuoteWidgetIntf.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gfx {
class ImageList;
}

namespace quotes::controls {

enum class TBButtonType { btNormal, btSeparate, btDropList, btDropButton };
enum class BkStyles { bsTransparent, bsSolid, bsGradual, bsBitmap };
enum class GradDirTypes { gdtVert, gdtHorz };
enum class TButtonAlign { baLeft, baRight };

inline constexpr int kWidgetReportToolBar = 10105;

// A command as an object of its own, so a page script can be handed it.
class TToolBarCommand : public core::rtti::TPublished {
public:
    std::string_view ClassName() const override { return "TGPButtonCommand"; }
    widgets::TGPButtonCommand Data;
};

class TGPToolBar;

class TGPToolBarButton : public widgets::TGPButton {
public:
    explicit TGPToolBarButton(widgets::TGraphicsObject* AOwner);

    std::string_view ClassName() const override { return "TGPToolBarButton"; }

    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect& rcUpdate) override;
    void OnClicked(widgets::TGPVirtualControl* Sender, gfx::Point ptMouse) override;
    void OnHoverChange() override;
    void OnPressedChange() override;
    // Runs the command of the item with that tag, then every toolbar of the
    // frame shows its state again.
    virtual void OnMenuItemClick(int tag);

    // Stores a command under the id unless one is held already.
    void AddCommand(const std::string& Caption, std::int32_t CommandID, const std::string& PropertyName,
                    const std::string& PropertyValue, std::uint8_t PropertyType);
    // Builds the drop-down menu from the button element (the dynamic
    // entries as the user's sectors are now).
    void BuildMenu();
    // The element BuildMenu reads, for toolbars that read their own buttons.
    void SetNode(const bindoka::TBinNode& node) { m_node = node; }

    TToolBarCommand& Command() { return FCommand; }
    const std::vector<widgets::TMenuItem>& Menu() const { return m_menu; }
    std::vector<widgets::TMenuItem>& Menu() { return m_menu; }
    const std::map<int, std::unique_ptr<TToolBarCommand>>& Commands() const { return m_lstCommands; }
    bool DynamicMenu() const { return m_bDynamicMenu; }

    int FitWidth() const { return FFitWidth; }
    void SetFitWidth(int v) { FFitWidth = v; }
    TBButtonType ButtonType() const { return FButtonType; }
    void SetButtonType(TBButtonType v) { FButtonType = v; }
    bool Toggle() const { return FToggle; }
    void SetToggle(bool v) { FToggle = v; }
    int ImageID() const { return FImageID; }
    void SetImageID(int v) { FImageID = v; }
    int DropDownImageID() const { return FDropDownImageID; }
    void SetDropDownImageID(int v) { FDropDownImageID = v; }
    BkStyles BkStyle() const { return FBkStyle; }
    void SetBkStyle(BkStyles v) { FBkStyle = v; }
    bool HideSeparate() const { return FHideSeparate; }
    void SetHideSeparate(bool v) { FHideSeparate = v; }
    const std::string& FillColor1() const { return FFillColor1; }
    void SetFillColor1(const std::string& v);
    const std::string& FillColor2() const { return FFillColor2; }
    void SetFillColor2(const std::string& v);
    const std::string& TextColorName() const { return FTextColor; }
    void SetTextColorName(const std::string& v);
    const std::string& ImageName() const { return FImageName; }
    // Stores the name and takes the frame's toolbar picture list of that
    // name (images 0 up, 1 up and hovered, 2 pressed) once the button is in
    // a frame; the image index then goes unused.
    void SetImageName(const std::string& v);
    const gfx::ImageList* NamedImages() const { return FToolBarNewImage; }
    const std::string& Permission() const { return FPermission; }
    void SetPermission(const std::string& v) { FPermission = v; }
    const std::string& S_doCommand() const { return FS_doCommand; }
    void SetS_doCommand(const std::string& v) { FS_doCommand = v; }
    gfx::Color Color1() const { return FColor1; }

private:
    friend class TGPToolBar;
    TGPToolBar* ToolBar() const;
    void ReadItems(const bindoka::TBinNode& node, std::vector<widgets::TMenuItem>& items);
    void AddDynamicItems(const std::string& caption, const bindoka::TBinNode& node,
                         std::vector<widgets::TMenuItem>& items);
    TToolBarCommand& NewCommand(widgets::TGPButtonCommand data);

    int FFitWidth = 0;
    TBButtonType FButtonType = TBButtonType::btNormal;
    TToolBarCommand FCommand;
    int FImageID = -1;
    bool FToggle = false;
    BkStyles FBkStyle = BkStyles::bsTransparent;
    std::string FFillColor2, FFillColor1, FTextColor;
    std::string FImageName;
    const gfx::ImageList* FToolBarNewImage = nullptr;
    bool FHideSeparate = false;
    int FDropDownImageID = 0;
    std::string FPermission;
    std::string FS_doCommand;
    bindoka::TBinNode m_node;
    bool m_bDynamicMenu = false;
    gfx::Color FColor1 = 0, FColor2 = 0;
    gfx::Color m_crText = gfx::rgb(255, 255, 255);
    gfx::Color m_crTextHighlight = gfx::rgb(255, 168, 0);
    std::vector<widgets::TMenuItem> m_menu;
    std::map<int, std::unique_ptr<TToolBarCommand>> m_lstCommands;
};

class TGPToolBar : public widgets::THQBaseWidget, public widgets::IToolBar {
public:
    TGPToolBar();

    std::string_view ClassName() const override { return "TGPToolBar"; }
    int GetWidgetType() const override { return widgets::kWidgetToolBar; }

    void LoadConfig(const bindoka::TBinNode& node) override;
    void OnInitialize() override;
    void OnFirstShow() override;
    void OnSizeChange() override;
    void OnChangeVisible(bool bFireSource) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void UpdateAllToolBarStatus() override;

    // ---- new virtual operations ----
    virtual void OnButtonClicked(TGPToolBarButton* button);
    virtual void ArrangeButtons();
    virtual void AddSectorListButton(const bindoka::TBinNode& node) { (void)node; }
    // A button of the element; one with a bad number is skipped and logged.
    virtual void AddButtonFromNode(const bindoka::TBinNode& node);

    void LoadToolBar(const bindoka::TBinNode& nodeToolBar);
    void AddButton(TGPToolBarButton* btn);
    const std::vector<TGPToolBarButton*>& Buttons() const { return m_arrToolBarBtn; }

    static bool GetNodeBoolValue(const bindoka::TBinNode& node, const char* strAttribute);
    // The attribute as a decimal, else the default; text that is no number
    // throws EConvertError.
    static int GetNodeValueInt(const bindoka::TBinNode& node, const char* strAttribute, int nDefValue);

    // Rights of the logged-in user for "permission" texts (the quotes
    // add-in sets it from the principal; unset, only unrestricted entries).
    TRightsCheck RightsCheck;

    BkStyles BkStyle() const { return FBkStyle; }
    void SetBkStyle(BkStyles v) { FBkStyle = v; }
    GradDirTypes GradDir() const { return FGradDir; }
    void SetGradDir(GradDirTypes v) { FGradDir = v; }
    const std::string& ColorGrad1() const { return FColorGrad1; }
    void SetColorGrad1(const std::string& v);
    const std::string& ColorGrad2() const { return FColorGrad2; }
    void SetColorGrad2(const std::string& v);
    gfx::Color Color1() const { return FColor1; }
    void SetColor1(gfx::Color v) { FColor1 = v; }
    gfx::Color Color2() const { return FColor2; }
    void SetColor2(gfx::Color v) { FColor2 = v; }
    TButtonAlign ButtonAlign() const { return FButtonAlign; }
    void SetButtonAlign(TButtonAlign v) { FButtonAlign = v; }
    const gfx::ImageList* Images() const { return m_imlImages; }
    // The frame's background tiles (normal, pressed), separator and drop
    // arrow pictures; null without them.
    const gfx::ImageList* BkgndImages(bool APressed) const {
        return APressed ? m_imlToolBarBkgnd2 : m_imlToolBarBkgnd1;
    }
    const gfx::ImageList* SeparateImages() const { return m_imlToolBarSeparate; }
    const gfx::ImageList* DropDownImages() const { return m_imlToolBarDropDown; }

protected:
    void ReadChildren(const bindoka::TBinNode& node);
    // The frame's toolbars show their targets' state again.
    void UpdateFrameToolBars();

    std::vector<TGPToolBarButton*> m_arrToolBarBtn;
    BkStyles FBkStyle = BkStyles::bsTransparent;
    GradDirTypes FGradDir = GradDirTypes::gdtVert;
    std::string FColorGrad1, FColorGrad2;
    gfx::Color FColor1 = 0, FColor2 = 0;
    TButtonAlign FButtonAlign = TButtonAlign::baLeft;
    int m_nButtonLeft = 0, m_nButtonRight = 0;
    const gfx::ImageList* m_imlImages = nullptr;
    const gfx::ImageList* m_imlToolBarBkgnd1 = nullptr;
    const gfx::ImageList* m_imlToolBarBkgnd2 = nullptr;
    const gfx::ImageList* m_imlToolBarSeparate = nullptr;
    const gfx::ImageList* m_imlToolBarDropDown = nullptr;
    bindoka::TBinNode m_binNode;
};

class TGPReportToolBar : public TGPToolBar {
public:
    std::string_view ClassName() const override { return "TGPReportToolBar"; }
    int GetWidgetType() const override { return kWidgetReportToolBar; }

    void OnInitialize() override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;

    bool Fixed() const { return FFixed; }
    void SetFixed(bool v) { FFixed = v; }
    const std::string& AssignSector() const { return FAssignSector; }
    void SetAssignSector(const std::string& v) { FAssignSector = v; }

private:
    bool FFixed = false;
    std::string FAssignSector;
};

// Register the published properties of the controls' classes.
void RegisterToolBarClasses(core::rtti::TPublishedRegistry& reg);
void RegisterDatePickerClass(core::rtti::TPublishedRegistry& reg);

}  // namespace quotes::controls
