#pragma once

// TGPForm: the base of the ordinary windows a graphics object can host in
// place of its own drawing: a child window of the frame's window, placed on
// the object's rectangle, shown and hidden with it, and told of the object's
// events. FormClassOf<T>() is the FormClass that makes a T.
//
// The object keeps its form through a holder; the window's going frees the
// form with the window, and the holder then finds it gone. Main thread only.

#include "widgets/frame/FrameTypes.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace widgets {

class TGPForm : public QWidget, public TGPFormEvents {
public:
    // A child of the frame's window (a top-level window when the frame has none).
    TGPForm(TGraphicsFrame& frame, TGraphicsObject& obj);

    TGraphicsObject* m_obj;
};

// What the object holds: forwards to its form while the form lives.
std::unique_ptr<IGPForm> HoldForm(TGPForm* form);

template <class T>
std::unique_ptr<IGPForm> MakeGPForm(TGraphicsFrame& frame, TGraphicsObject& obj) {
    return HoldForm(new T(frame, obj));
}

template <class T>
TFormClass FormClassOf() {
    return &MakeGPForm<T>;
}

}  // namespace widgets
