#pragma once

// What the trade and queue widget tests share: series held as plain vectors,
// a frame that hands out its colour scheme, and placing a widget on it.

#include "platform/gfx/ImageCanvas.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/uColorMgrEx.h"

#include <cstdint>
#include <map>
#include <vector>

namespace quotes::widgets::dealkit {

// Series by id, as plain vectors.
struct VectorSeries : IDealSeriesSource {
    std::map<std::int32_t, std::vector<double>> data;
    void Prepare(std::int32_t) override {}
    std::int32_t Length(std::int32_t id) override { return static_cast<std::int32_t>(data[id].size()); }
    double Value(std::int32_t id, std::int32_t i) override {
        const auto& v = data[id];
        return i >= 0 && i < static_cast<std::int32_t>(v.size()) ? v[i] : 0;
    }
};

// The frame hands its colour scheme to the widgets it initialises.
struct SchemeFrame : ::widgets::test::TestFrame {
    explicit SchemeFrame(::widgets::TColorMgrEx* s) : scheme(s) {}
    ::widgets::TColorMgrEx* GetColorMgr() const override { return scheme; }
    ::widgets::TColorMgrEx* scheme;
};

// Makes `view` the frame's visible client widget in `host`, sized by the
// frame.
template <class W>
void AddToFrame(::widgets::test::TestFrame& frame, ::widgets::test::TestHost& host, W* view) {
    view->SetID(1);
    view->SetAlign(::widgets::TAlign::alClient);
    view->SetVisible(true);
    frame.AttachHost(&host);
    frame.AddGraphics(view);
    frame.WMSize();
}

// Makes `view` the frame's client widget in `host`, fed from `series`, and
// initialises and sizes it the way the frame does.
template <class W>
void PlaceOnFrame(SchemeFrame& frame, ::widgets::test::TestHost& host, W* view, IDealSeriesSource& series) {
    AddToFrame(frame, host, view);
    view->SetSeries(&series);
    view->OnInitialize();
    view->OnSizeChange();
}

// The extents of a rich text's pieces in the fonts they hold (which a draw
// may have condensed), as the window surface's canvas measures them.
inline std::vector<int> PieceExtents(const ::widgets::TEnhanceMultiText& text) {
    gfx::Bitmap scratch(8, 8, 0);
    gfx::ImageCanvas dc(scratch);
    std::vector<int> out;
    for (const ::widgets::EnhMtTextItem& item : text.Items()) {
        if (item.fntText)
            dc.setFont(*item.fntText);
        out.push_back(dc.textExtent(item.strText).cx);
    }
    return out;
}

}  // namespace quotes::widgets::dealkit
