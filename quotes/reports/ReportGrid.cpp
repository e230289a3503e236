#include "quotes/reports/UGPBaseReport.h"

#include "core/format/ZrFormat.h"
#include "core/log/AppLogs.h"
#include "platform/text/Text.h"
#include "widgets/UGPImageMemDC.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/report/GPScrollBar.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <set>

// The base report's pure steps (cell texts, fitted widths) and its grid's
// cell repaint.
namespace quotes::reports {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;

namespace {

// Rounds halves to the even neighbour, as the grid's width arithmetic does.
int ReportGridRoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// ---- pure helpers ----

void FormatCellValue(const std::string& AText, const std::string& AFormat, std::string& AResult, bool ACheckNull,
                     double ADivisor, quotedata::reports::TzrReportDataType ADataType) {
    using namespace quotedata::reports;
    switch (ADataType) {
        case rpString:
            AResult = AText;
            return;
        case rpDatetime: {
            const bool digits = AText.size() == 8 &&
                                std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; });
            AResult = digits ? AText.substr(0, 4) + "-" + AText.substr(4, 2) + "-" + AText.substr(6, 2) : "-";
            return;
        }
        case rpSingle:
            break;
    }
    double value = platform::text::parseDecimal(AText).value_or(0);
    if (ADivisor != 0)
        value /= ADivisor;
    if (ACheckNull && value == 0) {
        AResult = "-";
        return;
    }
    if (AFormat.empty()) {
        AResult = core::format::FloatToStr(value);
        return;
    }
    // A pattern from a definition file reaches the formatter only when it
    // holds exactly one conversion and that one is floating.
    int conversions = 0;
    char type = 0;
    for (std::size_t i = 0; i < AFormat.size(); ++i) {
        if (AFormat[i] != '%')
            continue;
        if (i + 1 < AFormat.size() && AFormat[i + 1] == '%') {
            ++i;
            continue;
        }
        ++conversions;
        std::size_t j = i + 1;
        while (j < AFormat.size() && std::string_view("0123456789.-:").find(AFormat[j]) != std::string_view::npos)
            ++j;
        type = j < AFormat.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(AFormat[j]))) : 0;
        i = j;
    }
    const bool floating = conversions == 1 && std::string_view("efgnm").find(type) != std::string_view::npos && type;
    if (floating) {
        try {
            AResult = core::format::Format(AFormat, {value});
            return;
        } catch (const std::exception&) {
            // Falls through to the plain value, with the format logged once.
        }
    }
    static std::mutex lock;
    static std::set<std::string> logged;
    {
        std::lock_guard<std::mutex> g(lock);
        if (logged.insert(AFormat).second) {
            AppLog::TryLine("报表格式不可用，显示原值: " + AFormat);
        }
    }
    AResult = core::format::FloatToStr(value);
}

std::vector<int> FitColumnWidths(const std::vector<int>& AUnscaled, int AWidth) {
    std::vector<int> out;
    if (AUnscaled.empty() || AWidth <= 0)
        return out;
    long long sum = 0;
    for (int w : AUnscaled)
        sum += std::max(0, w);
    const std::size_t n = AUnscaled.size();
    int given = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        int w;
        if (sum > 0) {
            const float r = static_cast<float>(AWidth) / static_cast<float>(sum);
            w = ReportGridRoundEven(static_cast<double>(AUnscaled[i] * r));
            if (AUnscaled[i] > 0)
                w = std::max(w, 5);
        } else {
            // No widths to share by: equal shares.
            w = static_cast<int>(AWidth / static_cast<int>(n));
        }
        out.push_back(w);
        given += w;
    }
    int last = AWidth - given + 1;
    if (AUnscaled.back() > 0 || sum == 0)
        last = std::max(last, 5);
    out.push_back(last);
    return out;
}

// ---- the grid ----

gfx::Rect TGPReportGrid::CellRect(int ARow, int AColID) {
    PGridColumn col = GetColByID(AColID);
    if (!col || col->bHide)
        return {};
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    if (first < 0 || ARow < first || ARow > last)
        return {};
    gfx::Rect row = GetRowRect(ARow - VPos());
    gfx::Rect cell{col->nLeft, row.top, col->nLeft + col->nWidth, row.bottom};
    gfx::Rect shown;
    if (!gfx::intersectRect(shown, cell, FControlRect))
        return {};
    // A column scrolled off to the left lies under the locked ones.
    bool walked = false;
    WalkColumns([&](int, PGridColumn c) {
        if (c == col)
            walked = true;
        return !walked;
    });
    return walked ? cell : gfx::Rect{};
}

void TGPReportGrid::RefreshRows() {
    if (m_bLockUpdate)
        return;
    SetDraw(::widgets::eDrawAction::daAll);
    RedrawNow(false);
}

void TGPReportGrid::RepaintCells(const std::vector<std::pair<int, int>>& ACells) {
    ::widgets::TImageMemDC* image = FParent ? FParent->BkgndImage() : nullptr;
    gfx::Canvas* imageDC = image ? image->DC() : nullptr;
    ::widgets::TGraphicsFrame* frame = Frame();
    if (!imageDC || !frame || m_bLockUpdate)
        return;
    // Three places meet here. A cell's rectangle (`CellRect`, like the
    // grid's own) is in the owner's coordinates; the owner's image holds its
    // pixels from the image bounds' corner, given in the owner's coordinates
    // too, so drawing on it goes through an origin of minus that corner; the
    // frame's canvas and the window take the owner's coordinates moved by
    // the owner's place on the frame.
    const gfx::Rect owner = FParent->GetControlRect();
    for (const auto& [row, colID] : ACells) {
        const gfx::Rect rc = CellRect(row, colID);
        if (rc.isEmpty())
            continue;
        PGridItem item = GetItem(row, colID);
        PGridColumn col = GetColByID(colID);
        if (!item || !col)
            continue;
        {
            const gfx::Point oldOrg = imageDC->setViewportOrg({-image->Bounds().left, -image->Bounds().top});
            gfx::ScopedClip clip(*imageDC, rc);
            gfx::Rect cell = rc;
            int order = 0;
            for (int p = 0; p < ColumnCount(); ++p)
                if (ColumnIDAt(p) == colID)
                    order = p;
            DrawItem(*imageDC, cell, item, row, order, col);
            imageDC->setViewportOrg(oldOrg);
        }
        gfx::Canvas* dc = frame->DC();
        if (!dc)
            continue;
        const gfx::Point org = dc->setViewportOrg(owner.topLeft());
        image->Blt(*dc, rc);
        dc->setViewportOrg(org);
        frame->Host()->Repaint(rc.offset(owner.left, owner.top));
    }
}

}  // namespace quotes::reports
