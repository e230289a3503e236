#pragma once

// The look and the manners of a layout's controls: fonts, colours, text
// alignment and wrapping, frames and bevels, cursors, size limits, hints,
// the focus order and the anchors that keep a control's distance to its
// parent's edges as the parent is resized (widgets: the user interface's
// thread, as Qt has it).

class QWidget;

namespace reportcentre::layout {
struct TDfmProperty;
}

namespace reportcentre::ui {

// Applies one such property to a control; false when AProp is none of them.
bool SetControlLook(QWidget& AWidget, const layout::TDfmProperty& AProp);
// After a control's own properties: what depends on several of them (its
// automatic size, whether its hint shows).
void FinishControlLook(QWidget& AWidget);
// After a parent's children are made: their focus order.
void FinishChildrenLook(QWidget& AParent);
// Once the whole layout stands at its designed sizes (aligned controls
// included): the anchored controls keep their distances from then on.
void AnchorControls(QWidget& ARoot);

}  // namespace reportcentre::ui
