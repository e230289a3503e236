#pragma once

// Containers of a quote page that choose which children show: by the
// user's rights (TGPPermissionContainer), by what fits (TGPAutoFixContainer),
// as a ticker that scrolls its children (TGPScrollContainer) and as a bar of
// market-index cells (TIndexBarContainer, TIndexItemContainer). The pure
// steps (rights pieces, the auto-fix choice, the scroll strip) are free
// functions so their rules are testable without a frame. Main thread only; the
// graphics object base checks it (platform::ThreadAffinity).

#include "widgets/dialogs/IndexBarConfig.h"
#include "widgets/frame/ContainerObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quotes::navigation {

// ---- rights ---------------------------------------------------------------------------------------

// The pieces of a rights text: split at ",", untrimmed, empty pieces kept;
// blanks only give none.
std::vector<std::string> PermissionPieces(const std::string& APermission);
// Empty text: granted; else the first piece the check grants.
bool PermissionGranted(const std::string& APermission, const std::function<bool(const std::string&)>& AIsAuthorized);

class TGPPermissionContainer : public widgets::TContainerObject {
public:
    std::string_view ClassName() const override { return "TGPPermissionContainer"; }
    void RelayOut(bool bFireSizeChange) override;

    const std::string& Permission() const { return FPermission; }
    void SetPermission(const std::string& v) { FPermission = v; }
    bool ShowNoPermission() const { return FShowNoPermission; }
    void SetShowNoPermission(bool v) { FShowNoPermission = v; }

private:
    std::string FPermission;
    bool FShowNoPermission = true;
};

// ---- auto-fix -------------------------------------------------------------------------------------

struct TAutoFixChild {
    widgets::TAlign align;
    int initWidth;
    int initHeight;
};
// Which children show in W x H (the filler not among them); `fillerShown`
// gets whether the filler takes the rest.
std::vector<bool> AutoFixVisibility(const std::vector<TAutoFixChild>& AChildren, int W, int H, bool& fillerShown);

class TGPAutoFixContainer : public widgets::TContainerObject {
public:
    TGPAutoFixContainer();
    ~TGPAutoFixContainer() override;
    std::string_view ClassName() const override { return "TGPAutoFixContainer"; }
    void OnInitialize() override;
    void OnSizeChange() override;
    widgets::THQBaseWidget* Filler() const { return m_Filler; }

private:
    widgets::THQBaseWidget* m_Filler;
    bool m_bFillerAdded = false;
};

// "HQINDEXCONTAINER": the index container over the auto-fix container.
class TGPHQIndexContainerOverAutoFix : public widgets::TGPHQIndexContainer<TGPAutoFixContainer> {
public:
    std::string_view ClassName() const override { return "TGPHQIndexContainer"; }
};

// ---- scroll container -----------------------------------------------------------------------------

enum class TZrScrollDirection { sdLeft = 0, sdRight = 1, sdUp = 2, sdDown = 3 };

struct TZrScrollItem {
    int InitLeft = 0, InitRight = 0, InitTop = 0, InitBottom = 0;
    widgets::TGraphicsObject* ScrollObject = nullptr;
};

// The strip: item bands from the design sizes, in runs of RowCount
// (horizontal) and ColumnCount (vertical); totals out.
void ComputeScrollStrip(std::vector<TZrScrollItem>& AItems, const std::vector<gfx::Size>& ADesign, int ARowCount,
                        int AColumnCount, int& ATotalWidth, int& ATotalHeight);
// One timer step along the strip; `pause` restarts at 0 on a boundary.
int AdvanceScroll(const std::vector<TZrScrollItem>& AItems, TZrScrollDirection ADir, int APos, int AStep,
                  int AStopIntervalCount, int ATotalWidth, int ATotalHeight, int& APause);
// The IDs of a ScrollItemList text ("DEFAULT" is not one); a piece that is
// no integer is skipped and reported in `bad`.
std::vector<std::int64_t> ScrollItemIDs(const std::string& AText, std::vector<std::string>* bad = nullptr);

class TGPScrollContainer : public widgets::TContainerObject, public widgets::IScrollItemsContainer {
public:
    TGPScrollContainer();
    ~TGPScrollContainer() override;
    std::string_view ClassName() const override { return "TGPScrollContainer"; }
    int GetWidgetType() const override { return widgets::kWidgetTypeScrollContainer; }

    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void OnChangeVisible(bool bFireSource) override;
    void OnFirstShow() override;
    void PaintGP(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    gfx::Rect GetClientRect() const override;
    void RelayOut(bool bFireSizeChange) override;

    widgets::TZrCommonConfigItems GetUnSelectedItems() override;
    widgets::TZrCommonConfigItems GetSelectedItems() override;
    void SetScrollItems(const std::vector<std::uint32_t>& ATags) override;

    // One timer tick (the frame's timer calls it).
    void OnTimerTick();
    void BuildScrollItems();

    TZrScrollDirection ScrollDirection() const { return FScrollDirection; }
    void SetScrollDirection(TZrScrollDirection v);
    int ScrollStep() const { return FScrollStep; }
    void SetScrollStep(int v) { FScrollStep = v; }
    int ScrollInterval() const { return FScrollInterval; }
    void SetScrollInterval(int v);
    int StopIntervalCount() const { return FStopIntervalCount; }
    void SetStopIntervalCount(int v) {
        FStopIntervalCount = v;
        m_nPause = v;
    }
    void SetBorderType(const std::string& v);
    int BorderType() const { return m_nBorder; }
    int RowCount() const { return FRowCount; }
    void SetRowCount(int v);
    int ColumnCount() const { return FColumnCount; }
    void SetColumnCount(int v);
    const std::string& ShowUserConfig() const { return FShowUserConfig; }
    void SetShowUserConfig(const std::string& v);
    const std::string& ScrollItemList() const { return FScrollItemList; }
    void SetScrollItemList(const std::string& v);

    const std::vector<TZrScrollItem>& ScrollItems() const { return m_Items; }
    int Position() const { return m_nPos; }
    void SetPosition(int v) { m_nPos = v; }
    int TotalWidth() const { return m_nTotalWidth; }
    int TotalHeight() const { return m_nTotalHeight; }
    int Pause() const { return m_nPause; }

private:
    bool Vertical() const {
        return FScrollDirection == TZrScrollDirection::sdUp || FScrollDirection == TZrScrollDirection::sdDown;
    }
    void ComputeStrip();
    gfx::Rect CrossAxisRect(std::size_t k, const gfx::Rect& r) const;
    void StopDrag();
    void StartTimer();

    TZrScrollDirection FScrollDirection = TZrScrollDirection::sdUp;
    int FScrollStep = 1;
    int FScrollInterval = 30;
    int FStopIntervalCount = 300;
    int FRowCount = 1;
    int FColumnCount = 1;
    std::string FShowUserConfig;
    std::string FScrollItemList = "DEFAULT";
    int m_nBorder = 15;
    gfx::Point m_ptLast;
    bool m_bDragging = false;
    int m_nPause = 300;
    int m_nTotalHeight = 0;
    int m_nTotalWidth = 0;
    int m_nPos = 0;
    int m_nFillV = 0;
    int m_nFillH = 0;
    std::vector<TZrScrollItem> m_Items;
    std::uint32_t m_nTimer = 0;
    bool m_bBadIDLogged = false;
};

// Runs the common two-list dialog for the scroll container: captions (empty
// keeps the dialog's own), the available and the chosen items; the chosen
// tags on OK. The program's Qt side sets it; unset, nothing is shown.
using TCommonUserConfigRunner =
    std::function<bool(const std::string& caption, const std::string& leftCaption, const std::string& rightCaption,
                       const widgets::TZrCommonConfigItems& available, widgets::TZrCommonConfigItems& chosen)>;
void SetCommonUserConfigRunner(TCommonUserConfigRunner ARunner);

// ---- index bar ------------------------------------------------------------------------------------

inline constexpr int kWidgetIndexBar = 10103;
inline constexpr int kWidgetIndexItem = 10104;

class TIndexItemContainer : public widgets::TContainerObject {
public:
    std::string_view ClassName() const override { return "TIndexItemContainer"; }
    int GetWidgetType() const override { return kWidgetIndexItem; }
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t, gfx::Point&) override { return false; }
    const std::string& IndexName() const { return FIndexName; }
    void SetIndexName(const std::string& v) { FIndexName = v; }

private:
    std::string FIndexName;
};

// Opens the quotes page on the index's intraday chart (the quotes add-in
// sets it; unset, a click does nothing).
void SetIndexCellOpener(std::function<void(const std::string& code)> AOpener);

class TIndexBarContainer : public widgets::TContainerObject {
public:
    std::string_view ClassName() const override { return "TIndexBarContainer"; }
    int GetWidgetType() const override { return kWidgetIndexBar; }
    void OnInitialize() override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    std::string IndexList() const;
    void SetIndexList(const std::string& v);
    bool Customize() const { return FCustomize; }
    // Opens the settings dialog; the stored flag stays.
    void SetCustomize(bool);
    const std::vector<std::string>& AllIndexList() const { return FAllIndexList; }

private:
    bool FCustomize = false;
    std::vector<std::string> FIndexList;
    std::vector<std::string> FAllIndexList;
    // The dialog answers after its own loop: its answer reaches a bar that
    // is still there (a layout reload frees the bar meanwhile).
    std::shared_ptr<char> FAlive = std::make_shared<char>();
};

// Opens "指数栏设置" over the bar's frame with all and shown names, and
// returns at once; AChosen runs with the new shown names when the user
// presses OK. The program's Qt side sets it; unset, nothing is shown.
using TIndexBarConfigRunner = std::function<void(widgets::TGraphicsFrame* frame, const std::vector<std::string>& all,
                                                 const std::vector<std::string>& shown,
                                                 std::function<void(const std::vector<std::string>&)> AChosen)>;
void SetIndexBarConfigRunner(TIndexBarConfigRunner ARunner);
const TIndexBarConfigRunner& IndexBarConfigRunner();

}  // namespace quotes::navigation
