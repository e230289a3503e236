#pragma once

// What the report grid's tests share: a frame on a test window, and a widget
// that hosts the controls with a real colour scheme.

#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/uColorMgrEx.h"

namespace widgets::test {

class GridOwner : public THQBaseWidget {
public:
    explicit GridOwner(TColorMgrEx* scheme) {
        m_ColorMgr = scheme;
        SetID(1);
        SetAlign(TAlign::alClient);
        SetVisible(true);
    }
    std::string_view ClassName() const override { return "GridOwner"; }
};

// A frame of w x h on a test window holding one client-aligned owner.
struct OwnerFixture {
    OwnerFixture(int w, int h, bool recording) : host(w, h, recording) {
        frame.AttachHost(&host);
        frame.AddGraphics(owner);
        frame.WMSize();
    }
    // Paints everything (the owner's background and its controls).
    void PaintAll() {
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }

    TColorMgrEx scheme;
    TestHost host;
    TestFrame frame;
    GridOwner* owner = new GridOwner(&scheme);
};

}  // namespace widgets::test
