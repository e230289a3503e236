#pragma once

// The content table widget: one security's figures in a table chosen by
// key from the shared table document; Up and Down cycle the keys, Ctrl and
// the wheel scale the fonts. Main thread only; the graphics object base checks
// it (platform::ThreadAffinity).

#include "quotes/content/ContentTable.h"
#include "widgets/frame/HQBaseWidget.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quotes::content {

class TGPContentNew : public widgets::THQBaseWidget {
public:
    ~TGPContentNew() override;
    std::string_view ClassName() const override { return "TGPContentNew"; }
    int GetWidgetType() const override { return 1008; }
    void OnInitialize() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void OnSizeChange() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnMouseWheel(bool bUp) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;
    void SetStrCode(const std::string& AStrCode, bool ANotifyOnly) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    const std::string& Key() const { return FKey; }
    void SetKey(const std::string& v);
    std::string Keys() const;
    void SetKeys(const std::string& v);
    const std::string& FixZelmCode() const { return FFixZelmCode; }
    void SetFixZelmCode(const std::string& v) { FFixZelmCode = v; }
    bool GotoPageOnClicked() const { return FGotoPageOnClicked; }
    void SetGotoPageOnClicked(bool v) { FGotoPageOnClicked = v; }
    void SetBorderTypeText(const std::string& v) { m_borderType = ParseBorderType(v); }
    bool AutoFontSize() const { return FAutoFontSize; }
    void SetAutoFontSize(bool v) { FAutoFontSize = v; }
    bool ManualFontSize() const { return FManualFontSize; }
    void SetManualFontSize(bool v) { FManualFontSize = v; }
    double ManualFontSizeRate() const { return FManualFontSizeRate; }
    void SetManualFontSizeRate(double v) { FManualFontSizeRate = v; }

    TZrContentTable* Table() const { return m_table.get(); }
    // The parameter "hint" of the cell under the mouse (empty when none).
    const std::string& HintText() const { return m_hint; }
    std::function<bool()> CtrlKeyState;

protected:
    // The quotes page shows the code's intraday chart (made when it is not
    // there yet); false when there is no quotes page to show.
    virtual bool GotoIntradayPage(const std::string& code);

private:
    void LoadTable();
    // A frame point in the table's own coordinates.
    gfx::Point TablePoint(gfx::Point AFramePoint) const;
    // The quote items the data cells' macros need, and the widget's request role.
    void PrepareRequest(const IContentValues* sec);
    std::string FKey;
    std::vector<std::string> m_keys;
    std::string FFixZelmCode;
    bool FGotoPageOnClicked = false;
    int m_borderType = 15;
    bool FAutoFontSize = true;
    bool FManualFontSize = true;
    double FManualFontSizeRate = 1.0;
    std::unique_ptr<TZrContentTable> m_table;
    std::string m_hint;
    gfx::Point m_ptDown;
    // The quote type the request list was prepared for.
    std::optional<std::string> m_requestType;
};

}  // namespace quotes::content
