#pragma once

// What the layouts' scripts hold: a layout control under its name, a part of
// a control (a column, a node, a band) while the control lives and still has
// it, and the helper objects a script makes itself (series drawers). Only
// the script engine and its vocabulary use this header.

#include <QObject>
#include <QPointer>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "screener/engine/NativeClass.h"

namespace screener::engine {
class TQEZQLScripter;
class TQEVirtualMachine;
}  // namespace screener::engine

namespace reportcentre::ui {

class TURCLayoutScript;

// The event slots a control's script object keeps.
enum TURCScriptEvent : std::uint8_t {
    seOnLoaded,
    seOnCustomDraw,
    seOnAfterFillData,
    seOnDblClick,
    seOnMouseWheel,
    seOnURCMouseUp,
    seOnMouseUp,
    seOnMouseEnter,
    seOnMouseLeave,
    seOnUnFoused,
    seOnPtInSeriesHint,
    seOnPtInSeriesClick,
    seOnClick,
    seOnChange,
    seOnTimer,
    seEventCount
};

class TURCScriptObject : public screener::engine::TComponent {
public:
    TURCScriptObject(TURCLayoutScript& AScript, QObject* ATarget, const screener::engine::TNativeClass& AClass)
        : Script(&AScript), Target(ATarget), FClass(&AClass) {}
    ~TURCScriptObject() override {
        for (const QMetaObject::Connection& c : Connections)
            QObject::disconnect(c);
    }
    TURCScriptObject(const TURCScriptObject&) = delete;
    TURCScriptObject& operator=(const TURCScriptObject&) = delete;
    const screener::engine::TNativeClass& ClassType() const override { return *FClass; }

    TURCLayoutScript* Script;
    QPointer<QObject> Target;
    std::array<screener::engine::TMethod, seEventCount> Events{};
    // The control's signals wired to the event slots; cut with the object.
    std::vector<QMetaObject::Connection> Connections;

private:
    const screener::engine::TNativeClass* FClass;
};

// A part of a control, or (without an owner) an object the script owns.
class TURCScriptPart : public screener::engine::TObject {
public:
    const screener::engine::TNativeClass& ClassType() const override { return *Class; }

    const screener::engine::TNativeClass* Class = nullptr;
    QPointer<QObject> Owner;
    bool HasOwner = false;
    void* Item = nullptr;
    // Whether the owner still has the item (none: always).
    bool (*Alive)(QObject* AOwner, void* AItem) = nullptr;
    std::shared_ptr<void> Keep;  // what the script owns
};

// The vocabulary's classes and global routines (besides the basic ones the
// engine file registers).
void DefineURCVocabulary(screener::engine::TQEZQLScripter& AScripter, TURCLayoutScript& AScript);
// The script class of a layout class ("TZrURCF9Grid"); the common control
// class for the others.
const screener::engine::TNativeClass& URCScriptClassOf(const std::string& ALayoutClass);
// Wires the control's own events (grid loaded, custom draw, ...) to the
// object's event slots.
void BindURCScriptEvents(TURCScriptObject& AObject, const std::string& ALayoutClass);
// Wires the plain controls' events: a button's OnClick, the OnChange of
// combo boxes, edits, check boxes and date pickers.
void BindURCControlEvents(TURCScriptObject& AObject);
// The standard routines of the calculator layouts: messages, number and
// date formats, date arithmetic.
void DefineURCStandardRoutines(screener::engine::TQEZQLScripter& AScripter, TURCLayoutScript& AScript);
// Runs an event slot's handler unless a run of the script is under way (a
// control the script itself changes raises no event in its middle).
void FireURCScriptEvent(TURCScriptObject& AObject, TURCScriptEvent AEvent);
// The event kinds: a notify event (Sender), the report grid's custom draw
// (column, row, canvas, var text) and a mouse button's release (Sender,
// button, shift state, X, Y).
const screener::engine::TTypeInfo& URCNotifyEventType();
const screener::engine::TTypeInfo& URCCustomDrawEventType();
const screener::engine::TTypeInfo& URCMouseEventType();
// A chart's point events: the hint (series, x, y, x label, mouse x and y,
// the chart) and the click (series, x, y, x label, click type).
const screener::engine::TTypeInfo& URCPtInSeriesHintEventType();
const screener::engine::TTypeInfo& URCPtInSeriesClickEventType();

}  // namespace reportcentre::ui
