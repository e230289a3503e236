#include "quotes/charts/ChartDock.h"

#include "widgets/frame/GraphicsObject.h"

namespace quotes::charts {

std::vector<widgets::TGraphicsObject*> DockEdgeChildren(const std::vector<widgets::TGraphicsObject*>& children,
                                                        gfx::Rect& r) {
    using widgets::TAlign;
    using widgets::TGraphicsObject;
    std::vector<TGraphicsObject*> client;
    const auto skipped = [](TGraphicsObject* c) { return !c->GetVisible() || c->GPType() == 2; };
    for (TGraphicsObject* c : children) {
        if (c->Align() == TAlign::alClient) {
            if (c->GPType() != 2)
                client.push_back(c);
            continue;
        }
        if (skipped(c))
            continue;
        if (c->Align() == TAlign::alTop) {
            c->SetControlRect({r.left, r.top, r.right, r.top + c->Height()}, false);
            r.top += c->Height();
            c->SetLayouted(true);
        } else if (c->Align() == TAlign::alBottom) {
            c->SetControlRect({r.left, r.bottom - c->Height(), r.right, r.bottom}, false);
            r.bottom -= c->Height();
            c->SetLayouted(true);
        }
    }
    for (TGraphicsObject* c : children) {
        if (skipped(c))
            continue;
        if (c->Align() == TAlign::alLeft) {
            c->SetControlRect({r.left, r.top, r.left + c->Width(), r.bottom}, false);
            r.left += c->Width();
            c->SetLayouted(true);
        } else if (c->Align() == TAlign::alRight) {
            c->SetControlRect({r.right - c->Width(), r.top, r.right, r.bottom}, false);
            r.right -= c->Width();
            c->SetLayouted(true);
        }
    }
    return client;
}

}  // namespace quotes::charts
