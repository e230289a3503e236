#pragma once

// TIndexManager: the catalogue of the built-in indicators one indicator pane
// can show. Per indicator id (1 to 45) an item holds the settings of the
// pane's value axis, the data items to subscribe, the explanation texts and
// the indicator's output lines, each bound to one computed series by its
// line type. The catalogue computes and draws nothing itself; every pane
// owns its own, so two panes may show one indicator with different values.
// Line colours are copied from the scheme when the catalogue is built.
// Not synchronised: one thread at a time, its pane's.

#include "widgets/chart/ChartLines.h"
#include "widgets/chart/CoordinateRender.h"
#include "widgets/indicators/UIndexLines.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace widgets {

class IIndicatorSettingsSource;

class TIndexItem {
public:
    std::uint32_t IndexType = 0;
    eIndexGraduationType GraduationType = eIndexGraduationType::eFixCount;
    std::uint32_t CoordDrawType = 0;  // 1: the axis is labelled in percent
    int HighestTopOffest = 16;
    int LowestBottomOffest = 6;
    bool m_bFormatLargeUnit = false;
    TLineMgr m_lineMgr;
    std::vector<double> m_refLine;
    bool m_bUseRefLine = false;
    int m_Percent = 0;
    int m_CoordinatePercent = 0;
    int m_LineCount = 0;
    double m_DivValue = 1.0;
    bool m_bShowZeroRefLine = false;
    bool m_bZeroBase = false;
    bool m_bYForwardCoordinate = true;
    std::vector<int> m_SubscribeIndexArray;
    std::string m_Summary;
    std::string m_Function;
    std::string m_Rule;

    // The line added n-th (null outside).
    TIndexKLine* Line(int n) const { return static_cast<TIndexKLine*>(m_lineMgr.GetLineByOrder(n)); }
};

class TIndexManager {
public:
    static constexpr std::uint32_t kFirstId = 1;
    static constexpr std::uint32_t kLastId = 45;

    // The pane: every line takes its scheme. Set before InitIndexItems.
    void SetParent(TGraphicsObject* v) { FParent = v; }
    // The frame's settings (may stay null: no texts, parameters or averages).
    IIndicatorSettingsSource* m_pSettings = nullptr;

    // Builds the whole catalogue; once per manager (later calls do nothing).
    void InitIndexItems();
    // The item of an id; null outside 1 to 45.
    TIndexItem* GetIndexItem(std::uint32_t dwIndexType) const;
    int Count() const { return static_cast<int>(m_lstItems.size()); }

private:
    void Build(int id);

    TGraphicsObject* FParent = nullptr;
    // Keyed by the id's decimal text, sorted as text.
    std::map<std::string, std::unique_ptr<TIndexItem>> m_lstItems;
};

}  // namespace widgets
