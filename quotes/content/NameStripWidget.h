#pragma once

// The heading strip of a single-security page: short name, code, price in
// a large font, change and change percentage, and the exchange markers with
// their hint. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/content/ContentText.h"
#include "quotes/content/NameStrip.h"
#include "widgets/frame/HQBaseWidget.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quotedata {
class TZrContentLoader;
}

namespace quotes::content {

// Where the content panels read a security's quote fields: the quotes
// add-in sets the factory at start-up (one per program, owned here);
// unset, the panels show no values.
struct TContentHost {
    std::function<std::unique_ptr<IContentValues>(const std::string& code)> ValuesOf;
    // Marker letters of the "SecurityPreName" format for a raw value.
    std::function<std::string(const IContentValues&, double)> MarkerText;
    // The content tables' documents ("ContentLoader").
    const quotedata::TZrContentLoader* Loader = nullptr;
};
TContentHost& ContentHost();
// Adds the item ids a widget asks for to show a field or expression name of
// the security: its dictionary id and the security's ItemIDs, none twice.
void AddRequestIDs(std::vector<std::int32_t>& list, const IContentValues& sec, const std::string& name);

class TShortNameCodeCtl : public widgets::THQBaseWidget {
public:
    // The hint this strip showed goes with it.
    ~TShortNameCodeCtl() override;
    std::string_view ClassName() const override { return "TShortNameCodeCtl"; }
    int GetWidgetType() const override { return 1008; }
    void OnFirstShow() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    bool IsReturn() const { return FIsReturn; }
    void SetIsReturn(bool v) { FIsReturn = v; }
    // The hint file (the installation's "HQ/HQHint.xml" unless set).
    void SetHintFile(const std::filesystem::path& p) { m_hintFile = p; }

    const StripTexts& Texts() const { return m_texts; }
    const StripColors& Colors() const { return m_colors; }
    const gfx::Rect& PreNameRect() const { return m_PreNameRect; }
    // The hint shown in the frame's hint window while the mouse is on the
    // markers (empty text when none).
    const MarkerHint& ShownHint() const { return m_shownHint; }
    static constexpr int kHintWidth = 250;

private:
    std::unique_ptr<IContentValues> Values() const;
    bool FIsReturn = false;
    std::filesystem::path m_hintFile;
    StripTexts m_texts;
    StripColors m_colors;
    std::string m_StockType;
    bool m_hasFormats = false;
    gfx::Rect m_PreNameRect;
    std::vector<std::pair<std::string, std::string>> m_LstHints;
    MarkerHint m_shownHint;
};

}  // namespace quotes::content
