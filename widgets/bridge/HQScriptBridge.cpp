/*
 * Lets scripts call methods, read and write properties and look up widgets through numeric
 * handles, and hands them a few facts about the application. RegisterScriptFunctions binds the
 * native functions to the engine, and each receives its arguments as a span of script values.
 * Small readers turn a missing or mistyped argument into nil, empty text or 0, so the functions
 * need not count arguments. A property is looked up in the published registry first and in the
 * widget's plugin wrapper only if it is not there. The functions signal failure through their
 * return value: nil, 0 or empty text. Frames have a handle table of their own, apart from the
 * widgets' handles.
 */
#include "widgets/bridge/HQScriptBridge.h"

#include <limits>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/rtti/PublishedClass.h"
#include "outside/Skrivo/Skrivo.h"
#include "platform/text/Text.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/uZrHQUtils.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/plugin/HQCppBaseWidget.h"

namespace widgets {

namespace {

using skrivo::TValue;
using Args = std::span<const TValue>;
using core::rtti::TPropValue;
using core::rtti::TTypeKind;
namespace text = platform::text;

// Frame handles live in their own range so that a widget's handle never
// names a frame.
constexpr std::uint32_t kFrameHandleBase = 0x40000000;

// The table holds plain pointers and does not own the frames, so a frame must be removed before it
// is destroyed. `last` is the handle given out most recently.
struct FrameTableState {
    std::unordered_map<std::uint32_t, IScriptBridgeFrame*> map;
    std::uint32_t last = kFrameHandleBase;
    platform::ThreadAffinity thread;
};
// The table methods reach the state through here, so each use of it passes the thread check.
FrameTableState& frameState() {
    static FrameTableState s;
    s.thread.check();
    return s;
}

// A missing argument yields one shared nil, so the returned reference stays valid and callers need
// no length test.
const TValue& Arg(Args a, std::size_t i) {
    static const TValue nil;
    return i < a.size() ? a[i] : nil;
}
// Symbols count as text, so a script may pass a name quoted either way. Numbers are not converted;
// they give empty text.
std::string TextArg(Args a, std::size_t i) {
    const TValue& v = Arg(a, i);
    return v.Kind() == TValue::TKind::String || v.Kind() == TValue::TKind::Symbol ? v.Text() : std::string();
}
std::int64_t IntArg(Args a, std::size_t i) {
    const TValue& v = Arg(a, i);
    return v.IsNumber() ? v.AsInteger() : 0;
}
std::uint32_t HandleArg(Args a, std::size_t i) {
    // The range is tested before narrowing: 4294967297 would otherwise wrap to 1 and name some
    // other widget. 0 stands for no handle.
    const std::int64_t h = IntArg(a, i);
    return h > 0 && h <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(h) : 0;
}

// Looks the handle up afresh on each call, so a script holds a number and not a pointer. The
// result can be null and must be tested.
TGraphicsObject* ObjectOf(Args a) { return FrameGlobals().Handles.Find(HandleArg(a, 0)); }

const core::rtti::TPublishedRegistry& Registry() { return core::rtti::PublishedClasses(); }

// Null when the widget is of another class, and also when AObj itself is null.
quarnix::IGraphicsObjectWrapper* PluginOf(TGraphicsObject* AObj) {
    auto* w = dynamic_cast<THQCppBaseWidget*>(AObj);
    return w ? w->GetObjectWrapper() : nullptr;
}

// ---- methods ----

std::optional<TPropValue> Invoke(Args a) {
    // An empty optional means the method did not run: no widget, no such method, or a parameter a
    // script cannot supply. A default TPropValue means it ran and has no result.
    TGraphicsObject* obj = ObjectOf(a);
    if (!obj)
        return std::nullopt;
    const core::rtti::TPublishedClass* cls = Registry().ClassOf(*obj);
    const core::rtti::TMethodInfo* m = cls ? cls->FindMethod(TextArg(a, 1)) : nullptr;
    if (!m || !m->Invoke)
        return std::nullopt;
    std::vector<TPropValue> params;
    // Arguments 0 and 1 are the handle and the method name. Missing parameters get defaults and
    // surplus arguments are ignored. `slot` has already moved on inside the loop, hence the slot -
    // 1 below.
    std::size_t slot = 2;
    for (TTypeKind kind : m->Params) {
        const TValue& v = Arg(a, slot++);
        if (core::rtti::IsStringKind(kind)) {
            params.emplace_back(TextArg(a, slot - 1));
        } else if (kind == TTypeKind::tkEnumeration) {
            // Only the text "true", in any case, gives 1; other text gives 0. Names of enumeration
            // values are not looked up here, as SetEnumerableProp does for properties.
            params.emplace_back(std::int64_t(text::asciiUpper(TextArg(a, slot - 1)) == "TRUE" ? 1 : 0));
        } else if (kind == TTypeKind::tkFloat) {
            params.emplace_back(v.IsNumber() ? v.AsFloat() : 0.0);
        } else if (kind == TTypeKind::tkPointer) {
            // A script has no addresses to give.
            return std::nullopt;
        } else {
            // Integers are cut to 32 bits with sign, so 4294967295 arrives as -1.
            params.emplace_back(std::int64_t(static_cast<std::int32_t>(v.IsNumber() ? v.AsInteger() : 0)));
        }
    }
    TPropValue r = m->Invoke(*obj, params);
    // An unknown result kind marks a procedure, so whatever the invoker returned is dropped.
    if (m->Result == TTypeKind::tkUnknown)
        return TPropValue();
    return r;
}

// Reads the declared result kind without running the method. Unknown can mean a missing widget, a
// missing method or a procedure.
TTypeKind ResultKind(Args a) {
    TGraphicsObject* obj = ObjectOf(a);
    if (!obj)
        return TTypeKind::tkUnknown;
    const core::rtti::TPublishedClass* cls = Registry().ClassOf(*obj);
    const core::rtti::TMethodInfo* m = cls ? cls->FindMethod(TextArg(a, 1)) : nullptr;
    return m ? m->Result : TTypeKind::tkUnknown;
}

// Answers 0 whether or not the method ran.
TValue InvokeProc(Args a) {
    Invoke(a);
    return TValue::Integer(0);
}

TValue InvokeDword(Args a) {
    // A method with another result kind still runs for its effects, but the script gets 0.
    if (ResultKind(a) != TTypeKind::tkInteger)
        return Invoke(a), TValue::Integer(0);
    const std::optional<TPropValue> r = Invoke(a);
    const auto* v = r ? std::get_if<std::int64_t>(&*r) : nullptr;
    return TValue::Integer(v ? *v : 0);
}

TValue InvokeString(Args a) {
    // The kind is asked before the call, so the answer does not depend on what the method does to
    // the widget. A method that returns something else still runs, and the script gets nil.
    const bool isString = core::rtti::IsStringKind(ResultKind(a));
    const std::optional<TPropValue> r = Invoke(a);
    const auto* v = r && isString ? std::get_if<std::string>(&*r) : nullptr;
    return v ? TValue::String(*v) : TValue::Nil();
}

TValue InvokeDouble(Args a) {
    // Same order as in InvokeString: first the kind, then the call, and nil if the result is not a
    // float.
    const bool isFloat = ResultKind(a) == TTypeKind::tkFloat;
    const std::optional<TPropValue> r = Invoke(a);
    const auto* v = r && isFloat ? std::get_if<double>(&*r) : nullptr;
    return v ? TValue::Float(*v) : TValue::Nil();
}

// Scripts see the enum's own numbers, so reordering TTypeKind would change what they compare
// against.
TValue ProcResultType(Args a) { return TValue::Integer(static_cast<int>(ResultKind(a))); }

// ---- properties ----

struct PropTarget {
    // Null when the handle names no widget; prop and plugin are then null as well.
    TGraphicsObject* obj = nullptr;
    const core::rtti::TPropInfo* prop = nullptr;
    quarnix::IGraphicsObjectWrapper* plugin = nullptr;  // only when there is no such property
    // The name in UTF-16 as the plugin calls take it; filled only when the registry has no such
    // property.
    std::u16string name16;
};

// Shared first step of the property functions. Since the plugin is set only when no published
// property was found, a published property hides a plugin's one of the same name.
PropTarget Target(Args a) {
    PropTarget t;
    t.obj = ObjectOf(a);
    if (!t.obj)
        return t;
    const std::string name = TextArg(a, 1);
    t.prop = Registry().PropOf(*t.obj, name);
    if (!t.prop) {
        t.plugin = PluginOf(t.obj);
        t.name16 = text::utf8ToUtf16(name);
    }
    return t;
}

TValue SetStringProp(Args a) {
    PropTarget t = Target(a);
    const std::string value = TextArg(a, 2);
    // A published property of another kind ends up in neither branch, because plugin is null then,
    // and the write is dropped. The other setters follow the same pattern.
    if (t.prop && core::rtti::IsStringKind(t.prop->Kind)) {
        Registry().SetProp(*t.obj, t.prop->Name, TPropValue(value));
    } else if (t.plugin) {
        // The plugin receives a pointer into this local copy, which is gone once the block ends,
        // so the pointer holds only during the call.
        std::u16string v = text::utf8ToUtf16(value);
        t.plugin->c_SetProp(t.name16.c_str(), v.data());
    }
    return TValue::Integer(0);
}

TValue SetEnumerableProp(Args a) {
    PropTarget t = Target(a);
    const std::string value = TextArg(a, 2);
    if (t.prop && t.prop->Kind == TTypeKind::tkEnumeration) {
        // A name that is not in the enumeration leaves the property unchanged.
        if (const std::optional<std::int64_t> ord = t.prop->EnumValue(value))
            Registry().SetProp(*t.obj, t.prop->Name, TPropValue(*ord));
    } else if (t.plugin) {
        // Plugins take only true or false here, in any case, and the 1 or 0 travels in the pointer
        // value itself rather than behind an address. Other text changes nothing.
        const std::string upper = text::asciiUpper(value);
        if (upper == "TRUE" || upper == "FALSE")
            t.plugin->c_SetProp(t.name16.c_str(), reinterpret_cast<void*>(std::intptr_t(upper == "TRUE" ? 1 : 0)));
    }
    return TValue::Integer(0);
}

TValue SetIntegerProp(Args a) {
    PropTarget t = Target(a);
    // Cut to 32 bits; a missing or non-numeric argument writes 0. The plugin gets the number
    // inside the pointer value, not an address.
    const std::int32_t value = static_cast<std::int32_t>(IntArg(a, 2));
    if (t.prop && t.prop->Kind == TTypeKind::tkInteger)
        Registry().SetProp(*t.obj, t.prop->Name, TPropValue(std::int64_t(value)));
    else if (t.plugin)
        t.plugin->c_SetProp(t.name16.c_str(), reinterpret_cast<void*>(std::intptr_t(value)));
    return TValue::Integer(0);
}

TValue SetDoubleProp(Args a) {
    PropTarget t = Target(a);
    // Not const because the plugin is given the address of this local, unlike integers, which
    // travel in the pointer itself.
    double value = Arg(a, 2).IsNumber() ? Arg(a, 2).AsFloat() : 0.0;
    if (t.prop && t.prop->Kind == TTypeKind::tkFloat)
        Registry().SetProp(*t.obj, t.prop->Name, TPropValue(value));
    else if (t.plugin)
        t.plugin->c_SetProp(t.name16.c_str(), &value);
    return TValue::Integer(0);
}

// Needs both obj and prop set; the getters test prop before calling, and Target sets prop only
// with a widget.
std::optional<TPropValue> PropValue(const PropTarget& t) { return Registry().GetProp(*t.obj, t.prop->Name); }

TValue GetStringProp(Args a) {
    PropTarget t = Target(a);
    if (t.prop && core::rtti::IsStringKind(t.prop->Kind)) {
        const std::optional<TPropValue> v = PropValue(t);
        if (const auto* s = v ? std::get_if<std::string>(&*v) : nullptr)
            return TValue::String(*s);
    } else if (t.plugin) {
        // The reported type is received but not consulted, so the script has to pick the getter
        // that fits the property; GetPropType gives it the kind. The returned pointer is read as
        // zero-terminated UTF-16, and null becomes nil.
        std::int32_t type = 0;
        if (const auto* p = static_cast<const char16_t*>(t.plugin->c_GetProp(t.name16.c_str(), type)))
            return TValue::String(text::utf16ToUtf8(p));
    }
    return TValue::Nil();
}

TValue GetIntegerProp(Args a) {
    PropTarget t = Target(a);
    if (t.prop && t.prop->Kind == TTypeKind::tkInteger) {
        const std::optional<TPropValue> v = PropValue(t);
        if (const auto* i = v ? std::get_if<std::int64_t>(&*v) : nullptr)
            return TValue::Integer(*i);
    } else if (t.plugin) {
        // The number comes back in the pointer value itself and is cut to 32 bits, keeping its
        // sign. A stored 0 and a failed lookup look the same to the script.
        std::int32_t type = 0;
        return TValue::Integer(
            static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(t.plugin->c_GetProp(t.name16.c_str(), type))));
    }
    return TValue::Integer(0);
}

TValue GetDoubleProp(Args a) {
    PropTarget t = Target(a);
    if (t.prop && t.prop->Kind == TTypeKind::tkFloat) {
        const std::optional<TPropValue> v = PropValue(t);
        if (const auto* d = v ? std::get_if<double>(&*v) : nullptr)
            return TValue::Float(*d);
    } else if (t.plugin) {
        std::int32_t type = 0;
        // A plugin returns the address of a double here, so null can be told apart from 0.0 and
        // becomes nil.
        if (const auto* p = static_cast<const double*>(t.plugin->c_GetProp(t.name16.c_str(), type)))
            return TValue::Float(*p);
    }
    return TValue::Nil();
}

TValue GetEnumerableProp(Args a) {
    PropTarget t = Target(a);
    if (t.prop && t.prop->Kind == TTypeKind::tkEnumeration) {
        const std::optional<TPropValue> v = PropValue(t);
        // The ordinal goes back as its name, the form SetEnumerableProp accepts.
        if (const auto* i = v ? std::get_if<std::int64_t>(&*v) : nullptr)
            return TValue::String(t.prop->EnumName(*i));
    } else if (t.plugin) {
        // Only the pointer value 1 counts as "True"; anything else, null included, is "False".
        // SetEnumerableProp ignores case, so either text can be written back.
        std::int32_t type = 0;
        return TValue::String(t.plugin->c_GetProp(t.name16.c_str(), type) == reinterpret_cast<void*>(std::intptr_t(1))
                                  ? "True"
                                  : "False");
    }
    return TValue::Nil();
}

// The number comes from TTypeKind for a published property but straight from the plugin for one of
// its own. 0 is returned when neither is found.
TValue GetPropType(Args a) {
    PropTarget t = Target(a);
    if (t.prop)
        return TValue::Integer(static_cast<int>(t.prop->Kind));
    if (t.plugin)
        return TValue::Integer(t.plugin->c_GetPropType(t.name16.c_str()));
    return TValue::Integer(0);
}

// ---- widgets and frames ----

void Walk(TGraphicsObject* AObj, std::vector<TGraphicsObject*>& AOut) {
    // Children are added before their container, so inner widgets come first and the starting
    // object last. The recursion goes as deep as the containers are nested.
    if (auto* c = dynamic_cast<TContainerObject*>(AObj))
        for (TGraphicsObject* child : c->Children())
            Walk(child, AOut);
    AOut.push_back(AObj);
}

// Builds the text of a quoted list for the script to evaluate: handles 5 and 9 give '(5 9), and no
// handles give '().
std::string HandleList(const std::vector<std::uint32_t>& AHandles) {
    std::string s = "'(";
    for (std::size_t i = 0; i < AHandles.size(); ++i)
        s += (i ? " " : "") + std::to_string(AHandles[i]);
    return s + ")";
}

TValue WidgetByID(Args a) {
    // The handle only serves to find the frame; the ID is then searched in that whole frame.
    TGraphicsObject* obj = ObjectOf(a);
    TGraphicsFrame* frame = obj ? obj->ParentFrame() : nullptr;
    const std::int64_t id = IntArg(a, 1);
    // The range test precedes the cast, so a large ID cannot wrap round to one that exists.
    if (!frame || id < 0 || id > std::numeric_limits<std::uint32_t>::max())
        return TValue::Integer(0);
    TGraphicsObject* w = frame->GetGraphicsByID(static_cast<std::uint32_t>(id));
    return TValue::Integer(w ? w->Handle() : 0);
}

TValue WidgetByName(Args a) {
    auto* w = dynamic_cast<THQBaseWidget*>(ObjectOf(a));
    // The search covers the widget's page, the page itself included, and not the whole frame.
    // Names need not be unique, so all matches are returned. No page gives nil, while no match
    // gives an empty list.
    THQBaseWidget* page = w ? w->GetPage() : nullptr;
    if (!page)
        return TValue::Nil();
    const std::string name = TextArg(a, 1);
    std::vector<TGraphicsObject*> all;
    Walk(page, all);
    std::vector<std::uint32_t> found;
    for (TGraphicsObject* o : all)
        if (o->Name() == name)
            found.push_back(o->Handle());
    return TValue::String(HandleList(found));
}

TValue AssocWidget(Args a) {
    auto* w = dynamic_cast<THQBaseWidget*>(ObjectOf(a));
    if (!w)
        return TValue::String("");
    // Each handle is followed by a space, so 5 and 9 give '(5 9 ), still a list of two. Null
    // entries are skipped.
    std::string s = "'(";
    if (const auto list = w->GetAssocWidget(TextArg(a, 1)))
        for (THQBaseWidget* x : *list)
            if (x)
                s += std::to_string(x->Handle()) + " ";
    return TValue::String(s + ")");
}

TValue FrameID(Args a) {
    TGraphicsObject* obj = ObjectOf(a);
    // The cast from a null parent frame is null too, so one test covers both a missing frame and
    // one without the script interface.
    auto* frame = obj ? dynamic_cast<IScriptBridgeFrame*>(obj->ParentFrame()) : nullptr;
    if (!frame)
        return TValue::String("");
    return TValue::String(frame->ScriptFrameName() + "_" + frame->ScriptFrameGUID());
}

TValue GotoTechAnalyze(Args a) {
    // The handle here is one from ScriptFrames, not a widget handle. Script arguments 1 and 2 are
    // passed on in swapped order.
    if (IScriptBridgeFrame* frame = ScriptFrames().Find(HandleArg(a, 0)))
        frame->GotoTechAnalyzePage(TextArg(a, 2), TextArg(a, 1), "");
    return TValue::Integer(0);
}

// ---- application facts ----

TValue ServerByAlias(const TScriptBridgeServices& s, Args a) {
    // Each step allows for the previous one being null. The session pointer stays in scope while
    // the item, a plain pointer, is read.
    ZrPtr<IZrContext> ctx = s.Context ? s.Context() : nullptr;
    ZrPtr<IZrSession> session = ctx ? ctx->GetSession() : nullptr;
    const TZrServerItem* item = session ? session->GetServerByAlias(TextArg(a, 0)) : nullptr;
    if (!item)
        return TValue::Nil();
    using quotedata::ScriptString;
    // A list of five in fixed order: alias, ID, address, port, description. Scripts pick the
    // fields by position.
    return TValue::String("'(" + ScriptString(item->FServerAlias) + " " + std::to_string(item->FServerID) + " " +
                          ScriptString(item->FServerAddress) + " " + std::to_string(item->FServerPort) + " " +
                          ScriptString(item->FDescription) + ")");
}

TValue LoginUserType(const TScriptBridgeServices& s) {
    ZrPtr<IZrContext> ctx = s.Context ? s.Context() : nullptr;
    ZrPtr<IZrUser> user = ctx ? ctx->GetUser() : nullptr;
    // A user can only have come from a context, so ctx needs no further test below. The role is
    // compared without regard to case.
    if (!user || !text::asciiEqualNoCase(user->GetRole(), "Plovan"))
        return TValue::Nil();
    ZrPtr<IZrCache> cache = ctx->GetCache();
    // The cached object is asked for the interface; a missing cache or interface ends in nil.
    ZrPtr<IPlovanUser> plovan = cache ? zrQuery<IPlovanUser>(cache->GetObject("IPlovanUser")) : nullptr;
    return plovan ? TValue::String(plovan->GetLoginUserType()) : TValue::Nil();
}

TValue MainContract(const TScriptBridgeServices& s) {
    // An unset callback is treated like an empty code, and both give nil.
    const std::string code = s.MainContractCode ? s.MainContractCode() : std::string();
    return code.empty() ? TValue::Nil() : TValue::String(code);
}

// The file must lie inside the layout folder: a script names a file, never
// a place.
TValue LoadFile(const TScriptBridgeServices& s, Args a) {
    const std::string name = TextArg(a, 0);
    if (!s.Library || s.LayoutFolder.empty() || name.empty())
        return TValue::String("");
    // Refuses control characters, drive or stream colons and backslashes, which leaves the forward
    // slash as the only separator.
    for (unsigned char c : name)
        if (c < 0x20 || c == ':' || c == '\\')
            return TValue::String("");
    const std::filesystem::path rel(name);
    if (rel.is_absolute() || rel.has_root_path())
        return TValue::String("");
    // Compares whole path components, so a name such as "a..b" passes, while "a/../b" is refused
    // even though it would stay in the folder.
    for (const auto& part : rel)
        if (part == "..")
            return TValue::String("");
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::weakly_canonical(s.LayoutFolder, ec);
    const std::filesystem::path file = std::filesystem::weakly_canonical(s.LayoutFolder / (name + ".hqs"), ec);
    // Both paths have been resolved, links included, before this comparison. Going by components
    // matters: a neighbouring folder "layout2" begins with the text "layout" but is a different
    // component, so r stops before the end of root.
    const auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (ec || r != root.end())
        return TValue::String("");
    std::string base = file.string();
    base.resize(base.size() - 4);  // without ".hqs"
    return TValue::String(quotedata::EvalQuoteScriptFile(*s.Library, base));
}

}  // namespace

std::uint32_t TScriptFrameTable::Add(IScriptBridgeFrame* AFrame) {
    FrameTableState& st = frameState();
    // Handles count upwards and start again just above the base after wrapping, skipping those in
    // use. The first one is 0x40000001. A removed handle is not given out again before the counter
    // wraps, so an old number in a script finds nothing rather than another frame.
    do {
        if (++st.last == 0 || st.last < kFrameHandleBase)
            st.last = kFrameHandleBase + 1;
    } while (st.map.count(st.last));
    st.map[st.last] = AFrame;
    return st.last;
}

// Removing a handle that is not in the table does nothing.
void TScriptFrameTable::Remove(std::uint32_t AHandle) { frameState().map.erase(AHandle); }

IScriptBridgeFrame* TScriptFrameTable::Find(std::uint32_t AHandle) const {
    const auto& m = frameState().map;
    const auto it = m.find(AHandle);
    return it == m.end() ? nullptr : it->second;
}

// Searches the whole table. 0 can stand for "not found" because Add never gives it out.
std::uint32_t TScriptFrameTable::HandleOf(const IScriptBridgeFrame* AFrame) const {
    for (const auto& [h, f] : frameState().map)
        if (f == AFrame)
            return h;
    return 0;
}

TScriptFrameTable& ScriptFrames() {
    static TScriptFrameTable table;
    return table;
}

int RegisterScriptFunctions(skrivo::TEngine& AEngine, TScriptBridgeServices AServices) {
    // Runs before the imports, so that MAIN is the current context when the names are bound.
    AEngine.Eval("(context 'MAIN)");
    // One constant copy shared by the four lambdas below; it lives as long as the engine keeps any
    // of them.
    auto s = std::make_shared<const TScriptBridgeServices>(std::move(AServices));
    // Entries pair with kScriptFunctionNames by position. The static_assert compares only the
    // lengths, so two swapped entries would compile and answer to each other's names.
    const skrivo::TNative fns[] = {
        InvokeProc,
        InvokeDword,
        InvokeString,
        InvokeDouble,
        SetStringProp,
        SetEnumerableProp,
        SetIntegerProp,
        SetDoubleProp,
        GetStringProp,
        GetIntegerProp,
        GetDoubleProp,
        GetEnumerableProp,
        GetPropType,
        ProcResultType,
        [s](Args a) { return LoadFile(*s, a); },
        [s](Args a) { return ServerByAlias(*s, a); },
        AssocWidget,
        [s](Args) { return LoginUserType(*s); },
        [s](Args) { return MainContract(*s); },
        WidgetByID,
        FrameID,
        GotoTechAnalyze,
        WidgetByName,
    };
    static_assert(std::size(fns) == std::size(kScriptFunctionNames));
    // Counts the functions the engine accepted; a result below the length of the table tells the
    // caller that some were refused.
    int n = 0;
    for (std::size_t i = 0; i < std::size(fns); ++i)
        n += AEngine.ImportFunc(kScriptFunctionNames[i], fns[i]) ? 1 : 0;
    return n;
}

}  // namespace widgets
