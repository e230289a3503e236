#pragma once

// Stand-in for the outside page-script library: an evaluator of the
// list-shaped script language as far as the quote pages use it. Texts are
// UTF-8; strings are byte strings.
//
//   numbers      12  -3  1.5  2e3
//   strings      "tab\x09quote\x22"   (\xHH, \n, \r, \t, \\ and \" escapes)
//   symbols      OnClick  x  MAIN
//   quoted data  'x  '(10 10 50 40)
//   contexts     (context 'F) switches to context F (made on first use),
//                (context MAIN) back; a symbol is looked up in the current
//                context, then in MAIN
//   definitions  (define x 5)  (define (f a b) (+ a b))
//   forms        (if c then else)  (quote x)
//   functions    + - * /  < > = <= >= !=  length  symbols  load  save
//                and the natives a host registers with importFunc
//
// (save "P" 'C ...) writes the contexts as script text that (load "P")
// evaluates to restore them. A text that cannot be read or evaluated (an
// unbalanced list, a bad escape, nesting deeper than the limits, an unknown
// function) gives an error answer; nothing the text says crashes the engine.
//
// An engine belongs to the thread that made it (in practice the main thread).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace skrivo {

// What the reader and the evaluator throw; TEngine turns it into an error answer.
class EScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TValue;
using TNative = std::function<TValue(std::span<const TValue> args)>;
struct TLambda;
struct TNativeEntry;

class TValue {
public:
    enum class TKind : std::uint8_t { Nil, True, Integer, Float, String, Symbol, List, Context, Lambda, Native };

    TValue() = default;
    static TValue Nil() { return TValue(); }
    static TValue True();
    static TValue Boolean(bool b) { return b ? True() : Nil(); }
    static TValue Integer(std::int64_t v);
    static TValue Float(double v);
    static TValue String(std::string s);
    static TValue Symbol(std::string name);
    static TValue List(std::vector<TValue> items);
    static TValue Context(std::string name);

    TKind Kind() const { return kind_; }
    bool IsNil() const { return kind_ == TKind::Nil; }
    bool IsNumber() const { return kind_ == TKind::Integer || kind_ == TKind::Float; }
    // Nil and the empty list are false; everything else is true.
    bool IsTrue() const;

    std::int64_t AsInteger() const { return kind_ == TKind::Float ? std::int64_t(real_) : integer_; }
    double AsFloat() const { return kind_ == TKind::Float ? real_ : double(integer_); }
    // The bytes of a string, the name of a symbol or context.
    const std::string& Text() const { return text_; }
    // The items of a list (empty for anything else).
    std::span<const TValue> Items() const;
    // The function of a lambda, null for anything else.
    const TLambda* AsLambda() const { return lambda_.get(); }

    // Same kind and same contents (lists item by item).
    friend bool operator==(const TValue& a, const TValue& b);

private:
    friend class TEngine;
    // A string, symbol or context.
    static TValue Named(TKind kind, std::string text);

    TKind kind_ = TKind::Nil;
    std::int64_t integer_ = 0;
    double real_ = 0;
    std::string text_;
    std::shared_ptr<const std::vector<TValue>> items_;
    std::shared_ptr<const TLambda> lambda_;
    std::shared_ptr<const TNativeEntry> native_;
};

// A function defined by a script: it runs in the context it was defined in.
struct TLambda {
    std::vector<std::string> params;
    std::vector<TValue> body;
    std::string context;
};

// The reader's limit of nested lists and quotes, and the evaluator's of
// nested calls.
inline constexpr int kMaxNesting = 200;

// Reads every expression of a text; throws EScriptError.
std::vector<TValue> Read(std::string_view text);
// The text that reads back as the value (strings quoted and escaped).
std::string Print(const TValue& v);
// The answer form: a string as its bare bytes, everything else as Print.
std::string Display(const TValue& v);

class TEngine {
public:
    struct TResult {
        bool ok = true;
        std::string text;  // the last value's display text, or "ERR: " and the reason
    };

    TEngine();
    ~TEngine();
    TEngine(const TEngine&) = delete;
    TEngine& operator=(const TEngine&) = delete;

    // Evaluates every expression of the text in order; the answer is the
    // last one's value. What ran before an error stays done.
    TResult Eval(std::string_view text);
    // The same, answering the text only; it stays valid until the next call.
    const char* EvalStr(const char* text);

    // Makes `fn` callable as `name` from every context (a definition of the
    // name in a context shadows it there); false for a built-in name. A
    // native may throw: the evaluation then answers an error naming it.
    bool ImportFunc(std::string_view name, TNative fn);

    // The current context's name.
    std::string CurrentContext() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> d_;
    std::string answer_;
};

// The program's one engine: the library owns it, as the script library
// keeps its state for the whole process.
TEngine& ProcessEngine();

}  // namespace skrivo

// The library's entry points, on the process engine.
const char* HQEvalStr(const char* utf8);
// Registers a native: 1, or 0 for a built-in name. The third argument is
// unused (callers pass 0).
int importFunc(const char* name, skrivo::TNative fn, int flags);
