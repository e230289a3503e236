/*
 * Divides a rectangle among a list of objects, cutting bands off its edges and giving what is left
 * to the client objects. Top and bottom bands go first, then left and right ones, and list order
 * decides who lies further out. Placed objects are then marked and shown, and a last step lays out
 * containers and reports size changes. Hidden and floating objects are left out of all of this.
 */
#include "widgets/frame/LayoutControls.h"

#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/ContainerObject.h"

#include <cstdint>

namespace widgets {

namespace {

bool takesPart(const TGraphicsObject* o) { return o->Visible() && !o->IsFloat(); }

// Shows an object that became visible and was not shown yet.
void innerShow(TGraphicsObject* o) {
    if (!o->VisibleAndNotShow())
        return;
    // Cleared before the hook, so a layout started from inside it does not show the object twice.
    o->SetVisibleAndNotShow(false);
    o->_OnInnerShow();
}

// Shares R among the client objects; answers those placed.
std::vector<TGraphicsObject*> shareClient(gfx::Rect R, const std::vector<TGraphicsObject*>& list) {
    if (list.size() == 1) {
        list[0]->SetControlRect(R, false);
        return list;
    }
    std::int64_t sumW = 0, sumH = 0;
    for (const TGraphicsObject* o : list) {
        sumW += o->InitWidth();
        sumH += o->InitHeight();
    }
    // Exactly one sum must be nonzero to give a direction. Otherwise nothing is placed; an empty
    // list also ends here, before back() is reached.
    if ((sumW == 0) == (sumH == 0))
        return {};
    const bool stacked = sumH != 0;
    const double sum = double(stacked ? sumH : sumW);
    // Taken before R shrinks, so shares refer to the full size: heights 100 and 300 in 200 give 50
    // and 150.
    const double extent = stacked ? R.height() : R.width();
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const int weight = stacked ? list[i]->InitHeight() : list[i]->InitWidth();
        const int size = RoundEven(weight / sum * extent);
        if (stacked) {
            list[i]->SetControlRect({R.left, R.top, R.right, R.top + size}, false);
            R.top += size;
        } else {
            list[i]->SetControlRect({R.left, R.top, R.left + size, R.bottom}, false);
            R.left += size;
        }
    }
    // The last object takes the remainder, which absorbs rounding: three equal weights in 100 give
    // 33, 33 and 34.
    list.back()->SetControlRect(R, false);
    return list;
}

}  // namespace

// Does not filter, show or mark anything; hidden objects in the list get a share too.
void LayoutClientControls(gfx::Rect R, const std::vector<TGraphicsObject*>& list) { shareClient(R, list); }

void LayoutControls(gfx::Rect R, const std::vector<TGraphicsObject*>& list, bool bFireSizeChange) {
    // The last step runs also when the placing fails.
    struct LastStep {
        const std::vector<TGraphicsObject*>& list;
        bool fire;
        bool done = false;
        void run() {
            // Set before the work, so a throw from the explicit call does not make the destructor
            // run it again.
            done = true;
            for (TGraphicsObject* o : list) {
                if (!takesPart(o))
                    continue;
                if (o->IsContainer()) {
                    if (auto* c = dynamic_cast<TContainerObject*>(o))
                        c->RelayOut(fire);
                } else {
                    innerShow(o);
                }
                if (fire)
                    o->OnSizeChange();
            }
        }
        ~LastStep() {
            if (!done) {
                // An exception leaving a destructor during unwinding would end the program.
                try {
                    run();
                } catch (...) {
                    // The first failure is the one that travels.
                }
            }
        }
    } last{list, bFireSizeChange};

    std::vector<TGraphicsObject*> placed;
    std::vector<TGraphicsObject*> clients;
    for (TGraphicsObject* o : list) {
        o->Thread().check();
        if (!takesPart(o))
            continue;
        switch (o->Align()) {
            // Each band shrinks R for the next: with R from 0 to 100, a top of 20 and a bottom of
            // 30 leave 20 to 70.
            case TAlign::alTop: {
                const int h = o->Height();
                o->SetControlRect({R.left, R.top, R.right, R.top + h}, false);
                R.top += h;
                placed.push_back(o);
                break;
            }
            case TAlign::alBottom: {
                const int h = o->Height();
                o->SetControlRect({R.left, R.bottom - h, R.right, R.bottom}, false);
                R.bottom -= h;
                placed.push_back(o);
                break;
            }
            case TAlign::alClient:
                clients.push_back(o);
                break;
            default:
                break;
        }
    }
    // A second round, so side bands fit between all top and bottom ones even when listed before
    // them.
    for (TGraphicsObject* o : list) {
        if (!takesPart(o))
            continue;
        if (o->Align() == TAlign::alLeft) {
            const int w = o->Width();
            o->SetControlRect({R.left, R.top, R.left + w, R.bottom}, false);
            R.left += w;
            placed.push_back(o);
        } else if (o->Align() == TAlign::alRight) {
            const int w = o->Width();
            o->SetControlRect({R.right - w, R.top, R.right, R.bottom}, false);
            R.right -= w;
            placed.push_back(o);
        }
    }
    if (!clients.empty())
        for (TGraphicsObject* o : shareClient(R, clients))
            placed.push_back(o);
    // Starts once every rectangle is set, so a show hook finds its siblings in place.
    for (TGraphicsObject* o : placed) {
        o->SetLayouted(true);
        innerShow(o);
    }
    // Called openly so that its exceptions reach the caller; the destructor would swallow them.
    last.run();
}

}  // namespace widgets
