// The evaluator of the script language: contexts of symbols, definitions,
// the built-in forms and functions, natives, and saving contexts as text.

#include "outside/Skrivo/Skrivo.h"

#include "platform/file/AtomicFile.h"
#include "platform/thread/ThreadAffinity.h"

#include <cmath>
#include <filesystem>
#include <new>
#include <utility>

namespace skrivo {

// A host function with the name it was imported under; callNative puts that name in front of the
// errors the function raises.
struct TNativeEntry {
    std::string name;
    TNative fn;
};

// ---- values -------------------------------------------------------------------

TValue TValue::True() {
    TValue v;
    v.kind_ = TKind::True;
    return v;
}

TValue TValue::Integer(std::int64_t i) {
    TValue v;
    v.kind_ = TKind::Integer;
    v.integer_ = i;
    return v;
}

TValue TValue::Float(double d) {
    TValue v;
    v.kind_ = TKind::Float;
    v.real_ = d;
    return v;
}

TValue TValue::Named(TKind kind, std::string text) {
    TValue v;
    v.kind_ = kind;
    v.text_ = std::move(text);
    return v;
}

TValue TValue::String(std::string s) { return Named(TKind::String, std::move(s)); }

TValue TValue::Symbol(std::string name) { return Named(TKind::Symbol, std::move(name)); }

TValue TValue::Context(std::string name) { return Named(TKind::Context, std::move(name)); }

TValue TValue::List(std::vector<TValue> items) {
    TValue v;
    v.kind_ = TKind::List;
    v.items_ = std::make_shared<const std::vector<TValue>>(std::move(items));
    return v;
}

// Only nil and the empty list count as false: 0, 0.0 and the empty string are true, so (if 0 1 2)
// gives 1.
bool TValue::IsTrue() const { return kind_ != TKind::Nil && !(kind_ == TKind::List && Items().empty()); }

// The span points into the list's own storage and lasts only while some value holds that list.
// Another kind gives an empty span, so Kind() has to tell it from an empty list.
std::span<const TValue> TValue::Items() const {
    if (kind_ != TKind::List || !items_)
        return {};
    return *items_;
}

// The kinds must match first: Integer 1 and Float 1.0 differ here, though the script's = finds
// them equal through same(). Items of lists are compared by this stricter rule, so (= '(1) '(1.0))
// is nil.
bool operator==(const TValue& a, const TValue& b) {
    if (a.kind_ != b.kind_)
        return false;
    switch (a.kind_) {
        case TValue::TKind::Nil:
        case TValue::TKind::True:
            return true;
        case TValue::TKind::Integer:
            return a.integer_ == b.integer_;
        case TValue::TKind::Float:
            return a.real_ == b.real_;
        case TValue::TKind::String:
        case TValue::TKind::Symbol:
        case TValue::TKind::Context:
            return a.text_ == b.text_;
        case TValue::TKind::List: {
            const auto x = a.Items();
            const auto y = b.Items();
            if (x.size() != y.size())
                return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!(x[i] == y[i]))
                    return false;
            return true;
        }
        // Functions are equal by identity: two definitions with the same text differ.
        case TValue::TKind::Lambda:
            return a.lambda_ == b.lambda_;
        case TValue::TKind::Native:
            return a.native_ == b.native_;
    }
    return false;
}

// ---- the engine ---------------------------------------------------------------

namespace {

constexpr const char* kMain = "MAIN";
// A file that `load` reads is script text; anything larger is refused.
constexpr std::size_t kMaxScriptFile = 16u << 20;

using TKind = TValue::TKind;

const std::string& symbolName(const TValue& v, const char* what) {
    if (v.Kind() != TKind::Symbol)
        throw EScriptError(std::string(what) + " expects a symbol, not " + Print(v));
    return v.Text();
}

// The name of the context that a symbol or context value names.
const std::string& contextName(const TValue& v, const char* what) {
    if (v.Kind() != TKind::Symbol && v.Kind() != TKind::Context)
        throw EScriptError(std::string(what) + " expects a context, not " + Print(v));
    return v.Text();
}

void needArgs(std::span<const TValue> args, std::size_t min, std::size_t max, const char* name) {
    if (args.size() < min || args.size() > max)
        throw EScriptError(std::string(name) + ": wrong number of arguments");
}

}  // namespace

// The state of one engine and the functions that work on it. eval() is the centre: it looks
// symbols up with find(), hands built-ins their arguments and runs functions through callLambda(),
// which comes back to eval(), or callNative(). Calls and loads change current, frames and depth,
// and guards put these back even when an exception passes through.
struct TEngine::TImpl {
    using TSymbols = std::map<std::string, TValue>;
    using TBuiltin = TValue (TImpl::*)(std::span<const TValue> args);

    // name -> (built-in, arguments evaluated first)
    std::map<std::string, std::pair<TBuiltin, bool>> builtins;
    // Sorted by name, so that symbols and save give the entries in a fixed order.
    std::map<std::string, TSymbols> contexts;
    std::string current = kMain;
    // The parameters of the function calls under way, innermost last.
    std::vector<TSymbols> frames;
    int depth = 0;
    platform::ThreadAffinity thread;

    TImpl() {
        // MAIN holds an entry for each context, itself included. That lets (context MAIN) work
        // without a quote and makes bind() refuse to redefine MAIN.
        contexts[kMain][kMain] = TValue::Context(kMain);
        builtins = {
            {"quote", {&TImpl::fnQuote, false}},   {"if", {&TImpl::fnIf, false}},
            {"define", {&TImpl::fnDefine, false}}, {"context", {&TImpl::fnContext, true}},
            {"+", {&TImpl::fnAdd, true}},          {"-", {&TImpl::fnSub, true}},
            {"*", {&TImpl::fnMul, true}},          {"/", {&TImpl::fnDiv, true}},
            {"<", {&TImpl::fnLess, true}},         {">", {&TImpl::fnGreater, true}},
            {"<=", {&TImpl::fnLessEq, true}},      {">=", {&TImpl::fnGreaterEq, true}},
            {"=", {&TImpl::fnEqual, true}},        {"!=", {&TImpl::fnNotEqual, true}},
            {"length", {&TImpl::fnLength, true}},  {"symbols", {&TImpl::fnSymbols, true}},
            {"load", {&TImpl::fnLoad, true}},      {"save", {&TImpl::fnSave, true}},
        };
    }

    // Counts one level of nesting for the lifetime of the guard.
    struct DepthGuard {
        explicit DepthGuard(int& d) : d_(d) {
            if (++d_ > kMaxNesting) {
                // A constructor that throws gets no destructor call, so the count is taken back by
                // hand; otherwise each refusal would lose one level for good.
                --d_;
                throw EScriptError("nesting too deep");
            }
        }
        ~DepthGuard() { --d_; }
        int& d_;
    };

    // Restores the current context when a call or a load ends.
    struct ContextGuard {
        explicit ContextGuard(std::string& c) : c_(c), saved_(c) {}
        ~ContextGuard() { c_ = std::move(saved_); }
        std::string& c_;
        std::string saved_;
    };

    // Lookup order: the parameters of the innermost call, then the current context, then MAIN.
    // Frames further out are not searched, so a function does not see its caller's parameters. The
    // pointer leads into a map; eval() copies the value at once, before a later define can
    // overwrite it.
    const TValue* find(const std::string& name) const {
        if (!frames.empty()) {
            const auto it = frames.back().find(name);
            if (it != frames.back().end())
                return &it->second;
        }
        const auto lookIn = [&](const std::string& ctx) -> const TValue* {
            const auto c = contexts.find(ctx);
            if (c == contexts.end())
                return nullptr;
            const auto it = c->second.find(name);
            return it == c->second.end() ? nullptr : &it->second;
        };
        if (const TValue* v = lookIn(current))
            return v;
        return current == kMain ? nullptr : lookIn(kMain);
    }

    // An unknown symbol gives nil without an error, a list with items is a call, and the other
    // values give themselves. Built-ins are found by the head's name before any symbol and are no
    // values, so + alone evaluates to nil, and a parameter called length cannot replace the
    // built-in in a call.
    TValue eval(const TValue& e) {
        switch (e.Kind()) {
            case TKind::Symbol: {
                if (e.Text() == "nil")
                    return TValue::Nil();
                if (e.Text() == "true")
                    return TValue::True();
                const TValue* v = find(e.Text());
                return v ? *v : TValue::Nil();
            }
            case TKind::List:
                break;
            default:
                return e;
        }
        const auto items = e.Items();
        if (items.empty())
            return e;
        // Each open call takes one level, for nested expressions, recursive functions and a file
        // that loads itself alike, so runaway recursion ends in a script error at kMaxNesting.
        DepthGuard depthGuard(depth);
        const TValue& head = items[0];
        const auto rest = items.subspan(1);
        if (head.Kind() == TKind::Symbol) {
            const auto b = builtins.find(head.Text());
            if (b != builtins.end()) {
                if (!b->second.second)
                    return (this->*b->second.first)(rest);
                const std::vector<TValue> args = evalArgs(rest);
                return (this->*b->second.first)(args);
            }
        }
        // A copy, not a reference: it keeps the function alive if its own body redefines the name
        // during the call.
        const TValue fn = eval(head);
        if (fn.Kind() == TKind::Lambda)
            return callLambda(*fn.AsLambda(), evalArgs(rest));
        if (fn.Kind() == TKind::Native)
            return callNative(*fn.native_, evalArgs(rest));
        if (head.Kind() == TKind::Symbol && fn.IsNil())
            throw EScriptError("unknown function " + head.Text());
        throw EScriptError("not a function: " + Print(head));
    }

    std::vector<TValue> evalArgs(std::span<const TValue> raw) {
        std::vector<TValue> out;
        out.reserve(raw.size());
        for (const TValue& r : raw)
            out.push_back(eval(r));
        return out;
    }

    // The caller has evaluated the arguments in its own context and frame, before either changes
    // here. Missing ones become nil and surplus ones are dropped: with parameters (a b), (f 1)
    // gives a = 1 and b = nil, and (f 1 2 3) never uses the 3.
    TValue callLambda(const TLambda& f, std::vector<TValue> args) {
        TSymbols frame;
        for (std::size_t i = 0; i < f.params.size(); ++i)
            frame[f.params[i]] = i < args.size() ? std::move(args[i]) : TValue::Nil();
        // The body runs in the context where the function was defined, so its free symbols are
        // looked up there whoever calls it.
        ContextGuard contextGuard(current);
        current = f.context;
        frames.push_back(std::move(frame));
        // Pops the frame on return and on exception alike. It is made after the push, so a push
        // that throws leaves nothing to pop.
        struct FramePop {
            std::vector<TSymbols>& f;
            ~FramePop() { f.pop_back(); }
        } pop{frames};
        TValue result;
        for (const TValue& e : f.body)
            result = eval(e);
        return result;
    }

    // A script error passes as it is; other standard exceptions gain the native's name in front.
    // The last catch matters because Eval() has no handler for a thrown value outside those types,
    // which would otherwise leave the engine.
    TValue callNative(const TNativeEntry& n, const std::vector<TValue>& args) {
        try {
            return n.fn(args);
        } catch (const EScriptError&) {
            throw;
        } catch (const std::exception& ex) {
            throw EScriptError(n.name + ": " + ex.what());
        } catch (...) {
            throw EScriptError(n.name + " failed");
        }
    }

    TSymbols& currentSymbols() { return contexts[current]; }

    // ---- special forms (arguments unevaluated) ----

    TValue fnQuote(std::span<const TValue> a) {
        needArgs(a, 1, 1, "quote");
        return a[0];
    }

    TValue fnIf(std::span<const TValue> a) {
        needArgs(a, 2, 3, "if");
        // The arguments come in raw so that only the chosen branch runs: (if nil (define x 1))
        // leaves x alone and gives nil.
        if (eval(a[0]).IsTrue())
            return eval(a[1]);
        return a.size() == 3 ? eval(a[2]) : TValue::Nil();
    }

    TValue fnDefine(std::span<const TValue> a) {
        if (a.empty())
            throw EScriptError("define: wrong number of arguments");
        // The signature form. The body is stored unevaluated together with the context of this
        // moment. Parameters of an enclosing call are not captured, as lookup knows only the
        // innermost frame.
        if (a[0].Kind() == TKind::List) {
            // (define (name params...) body...)
            const auto sig = a[0].Items();
            if (sig.empty())
                throw EScriptError("define: empty signature");
            const std::string& name = symbolName(sig[0], "define");
            auto f = std::make_shared<TLambda>();
            for (const TValue& p : sig.subspan(1))
                f->params.push_back(symbolName(p, "define"));
            f->body.assign(a.begin() + 1, a.end());
            f->context = current;
            TValue v;
            v.kind_ = TKind::Lambda;
            v.lambda_ = std::move(f);
            return bind(name, std::move(v));
        }
        needArgs(a, 2, 2, "define");
        const std::string& name = symbolName(a[0], "define");
        return bind(name, eval(a[1]));
    }

    // Binds in the current context, also inside a function, where a parameter of the same name
    // goes on hiding the new symbol until the call ends. Context names are checked in MAIN
    // whatever the current context, since a symbol of that name would hide the context.
    TValue bind(const std::string& name, TValue v) {
        if (builtins.count(name) || name == "nil" || name == "true")
            throw EScriptError("cannot redefine " + name);
        const auto& main = contexts[kMain];
        const auto it = main.find(name);
        if (it != main.end() && it->second.Kind() == TKind::Context)
            throw EScriptError("cannot redefine context " + name);
        currentSymbols()[name] = v;
        return v;
    }

    // ---- functions (arguments evaluated) ----

    TValue fnContext(std::span<const TValue> a) {
        // A new context needs a quote, (context 'Foo), since Foo alone would evaluate to nil;
        // afterwards (context Foo) works too, as MAIN then maps Foo to a context value. Inside a
        // function or a loaded file the switch lasts until that ends; at top level it stays for
        // later Eval() calls.
        needArgs(a, 0, 1, "context");
        if (a.empty())
            return TValue::Context(current);
        const std::string name = contextName(a[0], "context");
        if (name.empty() || name == "nil" || name == "true" || builtins.count(name))
            throw EScriptError("context: bad name " + Print(a[0]));
        auto& main = contexts[kMain];
        const auto it = main.find(name);
        if (it != main.end() && it->second.Kind() != TKind::Context)
            throw EScriptError(name + " is not a context");
        main[name] = TValue::Context(name);
        contexts[name];
        current = name;
        return TValue::Context(name);
    }

    enum class Op { Add, Sub, Mul, Div };

    // One float among the arguments makes the whole calculation a float one: (/ 7 2) is 3, cut
    // towards zero, while (/ 7 2.0) is 3.5. Sub and Div start from the first argument, so (- 10 3
    // 2) is 5; a lone (- 5) starts from 0 and gives -5. With no arguments (+) is 0 and (*) is 1.
    TValue arith(Op op, std::span<const TValue> a) {
        for (const TValue& v : a)
            if (!v.IsNumber())
                throw EScriptError("not a number: " + Print(v));
        if ((op == Op::Sub && a.empty()) || (op == Op::Div && a.size() < 2))
            throw EScriptError("wrong number of arguments");
        bool allInt = true;
        for (const TValue& v : a)
            allInt = allInt && v.Kind() == TKind::Integer;
        if (allInt) {
            std::int64_t acc = op == Op::Mul ? 1 : 0;
            std::size_t first = 0;
            if ((op == Op::Sub || op == Op::Div) && a.size() > 1) {
                acc = a[0].AsInteger();
                first = 1;
            }
            for (std::size_t i = first; i < a.size(); ++i) {
                const std::int64_t x = a[i].AsInteger();
                bool overflow = false;
                switch (op) {
                    case Op::Add:
                        overflow = __builtin_add_overflow(acc, x, &acc);
                        break;
                    case Op::Sub:
                        overflow = __builtin_sub_overflow(acc, x, &acc);
                        break;
                    case Op::Mul:
                        overflow = __builtin_mul_overflow(acc, x, &acc);
                        break;
                    case Op::Div:
                        if (x == 0)
                            throw EScriptError("division by zero");
                        // The one quotient that does not fit: INT64_MIN / -1 is 2^63, one above
                        // the largest value, and undefined in C++.
                        if (x == -1 && acc == INT64_MIN)
                            overflow = true;
                        else
                            acc /= x;
                        break;
                }
                if (overflow)
                    throw EScriptError("integer overflow");
            }
            return TValue::Integer(acc);
        }
        double acc = op == Op::Mul ? 1 : 0;
        std::size_t first = 0;
        if ((op == Op::Sub || op == Op::Div) && a.size() > 1) {
            acc = a[0].AsFloat();
            first = 1;
        }
        for (std::size_t i = first; i < a.size(); ++i) {
            const double x = a[i].AsFloat();
            switch (op) {
                case Op::Add:
                    acc += x;
                    break;
                case Op::Sub:
                    acc -= x;
                    break;
                case Op::Mul:
                    acc *= x;
                    break;
                case Op::Div:
                    if (x == 0)
                        throw EScriptError("division by zero");
                    acc /= x;
                    break;
            }
        }
        // Once acc is infinite or NaN no further step makes it finite again, so one check at the
        // end is enough.
        if (!std::isfinite(acc))
            throw EScriptError("float overflow");
        return TValue::Float(acc);
    }

    TValue fnAdd(std::span<const TValue> a) { return arith(Op::Add, a); }
    TValue fnSub(std::span<const TValue> a) { return arith(Op::Sub, a); }
    TValue fnMul(std::span<const TValue> a) { return arith(Op::Mul, a); }
    TValue fnDiv(std::span<const TValue> a) { return arith(Op::Div, a); }

    // <0, 0, >0 for numbers (by value) and for strings (by bytes).
    static int order(const TValue& x, const TValue& y) {
        // Two integers are compared as integers, since large ones lose digits as doubles: 2^53 and
        // 2^53 + 1 would come out equal.
        if (x.IsNumber() && y.IsNumber()) {
            if (x.Kind() == TKind::Integer && y.Kind() == TKind::Integer)
                return x.AsInteger() < y.AsInteger() ? -1 : x.AsInteger() > y.AsInteger() ? 1 : 0;
            return x.AsFloat() < y.AsFloat() ? -1 : x.AsFloat() > y.AsFloat() ? 1 : 0;
        }
        if (x.Kind() == TKind::String && y.Kind() == TKind::String)
            return x.Text().compare(y.Text()) < 0 ? -1 : x.Text() == y.Text() ? 0 : 1;
        throw EScriptError("cannot compare " + Print(x) + " and " + Print(y));
    }

    // Numbers go by value, all else by ==: (= 1 1.0) is true, and values of different kinds are
    // unequal rather than an error, unlike with <.
    static bool same(const TValue& x, const TValue& y) {
        if (x.IsNumber() && y.IsNumber())
            return order(x, y) == 0;
        return x == y;
    }

    template <class Pred>
    static TValue chain(std::span<const TValue> a, const char* name, Pred pred) {
        if (a.size() < 2)
            throw EScriptError(std::string(name) + ": wrong number of arguments");
        // Only neighbours are compared, up to the first pair that fails: (< 1 3 2) fails at 3 and
        // 2, (!= 1 2 1) is true because the two 1s never meet, and (< 2 1 "a") gives nil before
        // the string is looked at.
        for (std::size_t i = 1; i < a.size(); ++i)
            if (!pred(a[i - 1], a[i]))
                return TValue::Nil();
        return TValue::True();
    }

    TValue fnLess(std::span<const TValue> a) {
        return chain(a, "<", [](const TValue& x, const TValue& y) { return order(x, y) < 0; });
    }
    TValue fnGreater(std::span<const TValue> a) {
        return chain(a, ">", [](const TValue& x, const TValue& y) { return order(x, y) > 0; });
    }
    TValue fnLessEq(std::span<const TValue> a) {
        return chain(a, "<=", [](const TValue& x, const TValue& y) { return order(x, y) <= 0; });
    }
    TValue fnGreaterEq(std::span<const TValue> a) {
        return chain(a, ">=", [](const TValue& x, const TValue& y) { return order(x, y) >= 0; });
    }
    TValue fnEqual(std::span<const TValue> a) { return chain(a, "=", same); }
    TValue fnNotEqual(std::span<const TValue> a) {
        return chain(a, "!=", [](const TValue& x, const TValue& y) { return !same(x, y); });
    }

    TValue fnLength(std::span<const TValue> a) {
        needArgs(a, 1, 1, "length");
        switch (a[0].Kind()) {
            case TKind::Nil:
                return TValue::Integer(0);
            case TKind::List:
                return TValue::Integer(std::int64_t(a[0].Items().size()));
            case TKind::String:
                // Bytes, not characters: a letter that takes two bytes in UTF-8 counts 2.
                return TValue::Integer(std::int64_t(a[0].Text().size()));
            default:
                throw EScriptError("length: not a list or string: " + Print(a[0]));
        }
    }

    TValue fnSymbols(std::span<const TValue> a) {
        needArgs(a, 0, 1, "symbols");
        const std::string name = a.empty() ? current : contextName(a[0], "symbols");
        std::vector<TValue> out;
        // With find() instead of [], asking about an unknown name does not create that context;
        // the answer is an empty list.
        const auto c = contexts.find(name);
        if (c != contexts.end())
            for (const auto& [sym, value] : c->second)
                out.push_back(TValue::Symbol(sym));
        return TValue::List(std::move(out));
    }

    TValue fnLoad(std::span<const TValue> a) {
        needArgs(a, 1, 1, "load");
        if (a[0].Kind() != TKind::String)
            throw EScriptError("load expects a file name");
        const auto text = platform::file::readFile(std::filesystem::path(a[0].Text()), kMaxScriptFile);
        if (!text)
            throw EScriptError("load: cannot read " + a[0].Text());
        ContextGuard contextGuard(current);
        // A file starts in MAIN whoever loads it, and a context it switches to ends with it; its
        // definitions stay.
        current = kMain;
        TValue result;
        for (const TValue& e : Read(*text))
            result = eval(e);
        return result;
    }

    // The text that restores a context: its name, then its definitions.
    std::string contextText(const std::string& name) {
        std::string out = "(context '" + name + ")\n";
        const auto c = contexts.find(name);
        if (c != contexts.end()) {
            for (const auto& [sym, value] : c->second) {
                switch (value.Kind()) {
                    case TKind::Native:
                    case TKind::Context:
                        continue;  // natives come from the host, contexts from their own text
                    case TKind::Lambda: {
                        const TLambda& f = *value.AsLambda();
                        out += "(define (" + sym;
                        for (const std::string& p : f.params)
                            out += " " + p;
                        out += ")";
                        for (const TValue& e : f.body)
                            out += " " + Print(e);
                        out += ")\n";
                        continue;
                    }
                    // define evaluates its second argument, so these need a quote: the list (1 2)
                    // written as '(1 2) comes back as a list, while a bare (1 2) would be taken as
                    // a call to 1.
                    case TKind::Symbol:
                    case TKind::List:
                        out += "(define " + sym + " '" + Print(value) + ")\n";
                        continue;
                    default:
                        out += "(define " + sym + " " + Print(value) + ")\n";
                }
            }
        }
        out += "(context MAIN)\n";
        return out;
    }

    TValue fnSave(std::span<const TValue> a) {
        if (a.size() < 2 || a[0].Kind() != TKind::String)
            throw EScriptError("save expects a file name and contexts");
        // All texts are gathered before the file is written, so a refused argument, even the last,
        // leaves the file on disk as it was. An unknown context is not refused but saved as an
        // empty one.
        std::string text;
        for (const TValue& c : a.subspan(1)) {
            const std::string& name = contextName(c, "save");
            if (name == kMain)
                throw EScriptError("save: MAIN cannot be saved");
            text += contextText(name);
        }
        try {
            platform::file::writeFileAtomic(std::filesystem::path(a[0].Text()), {text});
        } catch (const std::exception& ex) {
            throw EScriptError(std::string("save: ") + ex.what());
        }
        return TValue::True();
    }
};

TEngine::TEngine() : d_(std::make_unique<TImpl>()) {}

TEngine::~TEngine() = default;

// Evaluates the expressions in order and answers with the last one's value as text. Exceptions
// become an "ERR: " text, but nothing is rolled back: definitions and context switches made before
// the failing expression stay.
TEngine::TResult TEngine::Eval(std::string_view text) {
    d_->thread.check();
    TResult r;
    try {
        TValue last;
        for (const TValue& e : Read(text))
            last = d_->eval(e);
        r.text = Display(last);
    } catch (const EScriptError& e) {
        r = {false, std::string("ERR: ") + e.what()};
    } catch (const std::bad_alloc&) {
        // This handler has to stand before the one for std::exception, its base class, to get its
        // own text.
        r = {false, "ERR: out of memory"};
    } catch (const std::exception& e) {
        r = {false, std::string("ERR: ") + e.what()};
    }
    return r;
}

// The pointer stays good until the next EvalStr on this engine replaces answer_. Null counts as
// empty text, and as the result's flag is dropped, a caller can tell a failure only by the "ERR: "
// at the start.
const char* TEngine::EvalStr(const char* text) {
    answer_ = Eval(text ? std::string_view(text) : std::string_view()).text;
    return answer_.c_str();
}

// Puts the native in MAIN, where every context finds it unless a nearer symbol hides it. Another
// symbol of that name, an earlier native included, is replaced, and a script may redefine it in
// turn, for bind() protects only built-ins, nil, true and contexts.
bool TEngine::ImportFunc(std::string_view name, TNative fn) {
    d_->thread.check();
    const std::string key(name);
    if (key.empty() || d_->builtins.count(key) || key == "nil" || key == "true")
        return false;
    auto& main = d_->contexts[kMain];
    if (const auto it = main.find(key); it != main.end() && it->second.Kind() == TValue::TKind::Context)
        return false;
    TValue v;
    v.kind_ = TValue::TKind::Native;
    v.native_ = std::make_shared<const TNativeEntry>(TNativeEntry{key, std::move(fn)});
    d_->contexts[kMain][key] = std::move(v);
    return true;
}

std::string TEngine::CurrentContext() const { return d_->current; }

// Made at the first call and shared by HQEvalStr and importFunc, so functions imported through one
// are known to scripts run through the other.
TEngine& ProcessEngine() {
    static TEngine engine;
    return engine;
}

}  // namespace skrivo

const char* HQEvalStr(const char* utf8) { return skrivo::ProcessEngine().EvalStr(utf8); }

int importFunc(const char* name, skrivo::TNative fn, int) {
    return name && skrivo::ProcessEngine().ImportFunc(name, std::move(fn)) ? 1 : 0;
}
