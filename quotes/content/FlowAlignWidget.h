#pragma once

// The flow-align line of a security: labelled groups of texts and quote
// fields in named font styles, wrapped and justified, scaled by a
// proportion the user changes with Ctrl and the wheel. Main thread only; the
// graphics object base checks it (platform::ThreadAffinity).

#include "platform/gfx/Bitmap.h"
#include "quotes/content/FlowAlign.h"
#include "widgets/frame/HQBaseWidget.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gfx {
class ImageCanvas;
}

namespace quotes::content {

class IContentValues;

class TGPFlowAlign : public widgets::THQBaseWidget {
public:
    TGPFlowAlign();
    // Writes the user's groups back (the old file stays until the new one is complete).
    ~TGPFlowAlign() override;
    std::string_view ClassName() const override { return "TGPFlowAlign"; }
    void OnInitialize() override;
    void OnFirstShow() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void OnSizeChange() override;
    bool OnMouseWheel(bool bUp) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    const std::string& AlignItemFile() const { return FAlignItemFile; }
    void SetAlignItemFile(const std::string& v) { FAlignItemFile = v; }
    const std::string& AlignStyleFile() const { return FAlignStyleFile; }
    void SetAlignStyleFile(const std::string& v) { FAlignStyleFile = v; }
    std::string CurPortion() const;
    void SetCurPortion(const std::string& v);
    double Portion() const { return m_CurPortion; }
    const std::string& DisPlayItem() const { return FDisPlayItem; }
    void SetDisPlayItem(const std::string& v);
    // The folders of the item and style files (the installation's etc/HQ
    // and the user's etc/HQ unless set).
    void SetFolders(const std::filesystem::path& system, const std::filesystem::path& user);

    bool AddIndex(const std::string& disName, const std::string& name);
    bool RemoveIndex(const std::string& name);
    void ModifyFont(double proportion);

    const std::vector<TFlowGroup>& Shown() const { return m_showUser ? m_user : m_default; }
    const std::map<std::string, TFlowItemStyle>& Styles() const { return m_styles; }
    std::function<bool()> CtrlKeyState;

private:
    std::unique_ptr<IContentValues> Values() const;
    gfx::Font ItemFont(const TFlowItem& item) const;
    bool FitsAtPortion(double x);
    void Layout();
    std::vector<TFlowGroup>& ShownGroups() { return m_showUser ? m_user : m_default; }

    std::vector<TFlowGroup> m_user, m_default;
    bool m_showUser = false;
    std::map<std::string, TFlowItemStyle> m_styles;
    std::string FDisPlayItem;
    std::string FAlignItemFile = "FlowAlignItem.xml";
    std::string FAlignStyleFile = "FlowAlignStyle.xml";
    std::filesystem::path m_systemDir, m_userDir;
    std::string m_name;
    bool m_hadSecurity = false;
    FlowLayout m_layout;
    int m_RowSpace = 5;
    double m_CurPortion = 1.0;
    double m_PortionStep = 0.2;
    double m_MaxPortion = 0;
    gfx::Bitmap m_measureBitmap{1, 1};
    std::unique_ptr<gfx::ImageCanvas> m_measure;
};

}  // namespace quotes::content
