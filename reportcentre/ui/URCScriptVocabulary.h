#pragma once

// What the report vocabulary's files share: the current object of a member
// call as a control or a part, the arguments, the parts' handles and the
// registrar that keeps published properties first. Only the vocabulary's
// sources include this header.

#include <QObject>
#include <string>

#include "platform/text/Text.h"
#include "reportcentre/grid/URCReportGrid.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "reportcentre/ui/URCScriptObjects.h"
#include "screener/engine/ClassRegistry.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/VirtualMachine.h"
#include "screener/engine/ZQLScripter.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::ui::voc {

using namespace screener::engine;

using TMachine = TQEVirtualMachine;

// The native class of a vocabulary class name.
const TNativeClass& VocClass(const char* AName);

inline TURCScriptObject* VocControl(TMachine& m) {
    auto* self = dynamic_cast<TURCScriptObject*>(m.CurrentObject());
    if (!self || !self->Target)
        RaiseRuntimeError("The control of this object is gone");
    return self;
}

template <class T>
T* VocTarget(TMachine& m) {
    T* target = dynamic_cast<T*>(VocControl(m)->Target.data());
    if (!target)
        RaiseRuntimeError("The object is no control of this kind");
    return target;
}

inline TZrURCF9Grid& VocF9Grid(QObject* AObject) {
    auto* view = dynamic_cast<widgets::TZrF9DataGridView*>(AObject);
    if (!view)
        RaiseRuntimeError("The object is no data grid");
    return static_cast<TZrURCF9Grid&>(view->grid());
}

inline TZrURCF9Grid& VocCurrentF9(TMachine& m) { return VocF9Grid(VocControl(m)->Target); }

inline TZrURCReportGridView& VocReportView(TMachine& m) { return *VocTarget<TZrURCReportGridView>(m); }

template <class T>
T* VocItem(TMachine& m) {
    auto* part = dynamic_cast<TURCScriptPart*>(m.CurrentObject());
    if (!part || (part->HasOwner && !part->Owner) || (part->Alive && !part->Alive(part->Owner, part->Item)))
        RaiseRuntimeError("The object is gone");
    return static_cast<T*>(part->Item);
}

inline QObject* VocItemOwner(TMachine& m) { return static_cast<TURCScriptPart*>(m.CurrentObject())->Owner; }

inline TURCLayoutScript& VocScript(void* AData) { return *static_cast<TURCLayoutScript*>(AData); }

inline int VocInt(TMachine& m, int AIndex) { return m.GetInputArgAsInteger(AIndex); }
inline std::string VocText(TMachine& m, int AIndex) {
    return platform::text::utf16ToUtf8(m.GetInputArgAsString(AIndex));
}
// An argument the call may leave out, or its default.
inline std::string VocOptText(TMachine& m, int AIndex, const std::string& ADefault) {
    return AIndex < m.InputArgCount() ? VocText(m, AIndex) : ADefault;
}
inline int VocOptInt(TMachine& m, int AIndex, int ADefault) {
    return AIndex < m.InputArgCount() ? VocInt(m, AIndex) : ADefault;
}
inline bool VocOptBool(TMachine& m, int AIndex, bool ADefault) {
    return AIndex < m.InputArgCount() ? m.GetInputArgAsBoolean(AIndex) : ADefault;
}
inline int VocIndex(TMachine& m, int ADim) { return ValueToInteger(m.GetArrayIndex(ADim)); }
inline void VocReturn(TMachine& m, const std::string& AText) { m.ReturnOutputArg(Variant::FromUtf8(AText)); }

inline bool VocAlways(QObject*, void*) { return true; }

inline bool VocReportBandAlive(QObject* AOwner, void* AItem) {
    auto* view = dynamic_cast<TZrURCReportGridView*>(AOwner);
    if (!view)
        return false;
    for (int i = 0; i < view->grid().BandCount(); ++i)
        if (&view->grid().Band(i) == AItem)
            return true;
    return false;
}

inline bool VocReportColumnAlive(QObject* AOwner, void* AItem) {
    auto* view = dynamic_cast<TZrURCReportGridView*>(AOwner);
    return view && view->grid().GetColumnIndex(static_cast<TZrGridColumn*>(AItem)) >= 0;
}

inline Variant VocPartHandle(TMachine& m, TURCLayoutScript& AScript, const char* AClass, QObject* AOwner, void* AItem,
                             bool (*AAlive)(QObject*, void*)) {
    if (!AItem)
        return Variant(0);
    return Variant(m.Scripter().HandleOf(AScript.PartObject(VocClass(AClass), AOwner, AItem, AAlive)));
}

struct TVocRegistrar {
    TQEZQLScripter& S;
    TURCLayoutScript& Script;

    TQEClass& Class(const char* AName) { return S.DefineClass(VocClass(AName)); }
    static bool Published(TQEClass& AClass, std::string_view AName) {
        const TQEProperty* p = AClass.PropertyByName(platform::text::utf8ToUtf16(AName));
        return p && p->PropInfo;
    }
    TMachineProc Proc(void (*ACode)(void*, TMachine&)) { return TMachineProc{ACode, &Script}; }
    // AMinArgs: the arguments a call must give (-1: all); the rest take
    // the routine's defaults.
    void Method(const char* AClass, const char* AName, int AArgs, TQETypeKind AKind, void (*ACode)(void*, TMachine&),
                const char* AResultClass = nullptr, int AMinArgs = -1) {
        TQEClass& c = Class(AClass);
        if (Published(c, AName))
            return;
        c.DefineMethod(AName, AArgs, AKind, AResultClass ? &VocClass(AResultClass) : nullptr, Proc(ACode));
        if (AMinArgs >= 0)
            MinArgs(c, platform::text::utf8ToUtf16(AName), AMinArgs);
    }
    // The method and its copies in the descendants.
    static void MinArgs(TQEClass& AClass, std::u16string_view AName, int AMinArgs) {
        if (TQEMethod* method = AClass.MethodByName(AName))
            method->MinArgCount = AMinArgs;
        for (TQEClass* d : AClass.Descendants())
            MinArgs(*d, AName, AMinArgs);
    }
    void Prop(const char* AClass, const char* AName, TQETypeKind AKind, void (*AGet)(void*, TMachine&),
              void (*ASet)(void*, TMachine&) = nullptr, int AIndexes = 0, const char* APropClass = nullptr) {
        TQEClass& c = Class(AClass);
        if (Published(c, AName))
            return;
        c.DefineProp(AName, AKind, Proc(AGet), ASet ? Proc(ASet) : TMachineProc{},
                     APropClass ? &VocClass(APropClass) : nullptr, false, AIndexes);
    }
    // The property (and its copies in the descendants) also takes the
    // indexes of its object's default index property.
    static void DefaultIndexed(TQEClass& AClass, std::u16string_view AName, int AIndexes) {
        if (TQEProperty* p = AClass.PropertyByName(AName); p && !p->PropInfo)
            p->DefaultIndexCount = AIndexes;
        for (TQEClass* d : AClass.Descendants())
            DefaultIndexed(*d, AName, AIndexes);
    }
    void DefaultIndexed(const char* AClass, const char* AName, int AIndexes = 1) {
        DefaultIndexed(Class(AClass), platform::text::utf8ToUtf16(AName), AIndexes);
    }
};

// Whether a property read came with the indexes of the default index
// property of its object (the item is wanted, not the object).
inline bool VocDefaultIndexed(TMachine& m) { return m.ArrayIndexCount() > 0; }

// A write through an index property that takes none changes nothing.
inline void VocIgnoreWrite(void*, TMachine&) {}

// The report grids' members (their own source).
void DefineReportGridMembers(TVocRegistrar& r);
// The chart control's calls and switches, its image, axes and DaysInAMonth
// (a source of its own).
void DefineChartMembers(TVocRegistrar& r);

}  // namespace reportcentre::ui::voc
