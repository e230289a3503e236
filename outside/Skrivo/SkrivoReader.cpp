// The reader and printer of the script language: text to values and back.
// The reader never looks past the end of its input and stops at the first
// fault with an error naming it and its byte offset.

#include "outside/Skrivo/Skrivo.h"

#include "platform/text/Text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace skrivo {

namespace {

bool isBlank(unsigned char c) { return c <= ' ' || c == 0x7F; }

bool isDelimiter(unsigned char c) { return isBlank(c) || c == '(' || c == ')' || c == '\'' || c == '"' || c == ';'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// [+-]digits, or [+-]digits.digits*[e[+-]digits], or [+-]digits e[+-]digits.
enum class NumberShape { None, Integer, Float };

NumberShape shapeOf(std::string_view s) {
    std::size_t i = 0;
    const auto sign = [&] {
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
    };
    // The number of digits skipped.
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        return i - from;
    };
    sign();
    if (digits() == 0)
        return NumberShape::None;
    bool isFloat = false;
    if (i < s.size() && s[i] == '.') {
        isFloat = true;
        ++i;
        digits();
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        isFloat = true;
        ++i;
        sign();
        if (digits() == 0)
            return NumberShape::None;
    }
    if (i != s.size())
        return NumberShape::None;
    return isFloat ? NumberShape::Float : NumberShape::Integer;
}

class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    std::vector<TValue> readAll() {
        std::vector<TValue> out;
        for (;;) {
            skipBlanks();
            if (pos_ >= s_.size())
                return out;
            if (s_[pos_] == ')')
                fail("unexpected )");
            out.push_back(readDatum(0));
        }
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw EScriptError(what + " at byte " + std::to_string(pos_));
    }

    void skipBlanks() {
        while (pos_ < s_.size()) {
            const unsigned char c = static_cast<unsigned char>(s_[pos_]);
            if (c == ';') {
                while (pos_ < s_.size() && s_[pos_] != '\n')
                    ++pos_;
            } else if (isBlank(c)) {
                ++pos_;
            } else {
                return;
            }
        }
    }

    TValue readDatum(int depth) {
        if (depth >= kMaxNesting)
            fail("nesting too deep");
        skipBlanks();
        if (pos_ >= s_.size())
            fail("unexpected end of text");
        const char c = s_[pos_];
        if (c == '(') {
            ++pos_;
            std::vector<TValue> items;
            for (;;) {
                skipBlanks();
                if (pos_ >= s_.size())
                    fail("missing )");
                if (s_[pos_] == ')') {
                    ++pos_;
                    return TValue::List(std::move(items));
                }
                items.push_back(readDatum(depth + 1));
            }
        }
        if (c == ')')
            fail("unexpected )");
        if (c == '\'') {
            ++pos_;
            return TValue::List({TValue::Symbol("quote"), readDatum(depth + 1)});
        }
        if (c == '"')
            return readString();
        return readAtom();
    }

    TValue readString() {
        ++pos_;  // the opening quote
        std::string out;
        for (;;) {
            if (pos_ >= s_.size())
                fail("unterminated string");
            const char c = s_[pos_++];
            if (c == '"')
                return TValue::String(std::move(out));
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size())
                fail("unterminated string");
            const char e = s_[pos_++];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case '\\':
                case '"':
                    out += e;
                    break;
                case 'x': {
                    const int hi = pos_ < s_.size() ? platform::text::hexDigitValue(s_[pos_]) : -1;
                    const int lo = pos_ + 1 < s_.size() ? platform::text::hexDigitValue(s_[pos_ + 1]) : -1;
                    if (hi < 0 || lo < 0)
                        fail("bad \\x escape");
                    out += static_cast<char>(hi * 16 + lo);
                    pos_ += 2;
                    break;
                }
                default:
                    --pos_;
                    fail(std::string("bad escape \\") + e);
            }
        }
    }

    TValue readAtom() {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && !isDelimiter(static_cast<unsigned char>(s_[pos_])))
            ++pos_;
        const std::string_view atom = s_.substr(start, pos_ - start);
        switch (shapeOf(atom)) {
            case NumberShape::Integer: {
                // from_chars takes no leading '+'.
                const std::string_view digits = atom[0] == '+' ? atom.substr(1) : atom;
                std::int64_t v = 0;
                const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
                if (r.ec != std::errc() || r.ptr != digits.data() + digits.size())
                    fail("number out of range");
                return TValue::Integer(v);
            }
            case NumberShape::Float: {
                const std::string_view digits = atom[0] == '+' ? atom.substr(1) : atom;
                double v = 0;
                const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
                if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || !std::isfinite(v))
                    fail("number out of range");
                return TValue::Float(v);
            }
            case NumberShape::None:
                break;
        }
        return TValue::Symbol(std::string(atom));
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

void printString(std::string& out, const std::string& s) {
    out += '"';
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    out += '"';
}

void printFloat(std::string& out, double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string text(buf, r.ptr);
    // Keep a float a float when it reads back.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    out += text;
}

void print(std::string& out, const TValue& v, int depth);

void printItems(std::string& out, std::span<const TValue> items, int depth) {
    out += '(';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += ' ';
        print(out, items[i], depth + 1);
    }
    out += ')';
}

void print(std::string& out, const TValue& v, int depth) {
    if (depth > 4 * kMaxNesting) {
        out += "...";
        return;
    }
    switch (v.Kind()) {
        case TValue::TKind::Nil:
            out += "nil";
            break;
        case TValue::TKind::True:
            out += "true";
            break;
        case TValue::TKind::Integer:
            out += std::to_string(v.AsInteger());
            break;
        case TValue::TKind::Float:
            printFloat(out, v.AsFloat());
            break;
        case TValue::TKind::String:
            printString(out, v.Text());
            break;
        case TValue::TKind::Symbol:
        case TValue::TKind::Context:
            out += v.Text();
            break;
        case TValue::TKind::List: {
            const auto items = v.Items();
            // (quote x) reads from 'x and prints back so.
            if (items.size() == 2 && items[0].Kind() == TValue::TKind::Symbol && items[0].Text() == "quote") {
                out += '\'';
                print(out, items[1], depth + 1);
            } else {
                printItems(out, items, depth);
            }
            break;
        }
        case TValue::TKind::Lambda: {
            const TLambda& f = *v.AsLambda();
            out += "(lambda (";
            for (std::size_t i = 0; i < f.params.size(); ++i)
                out += (i ? " " : "") + f.params[i];
            out += ')';
            for (const TValue& e : f.body) {
                out += ' ';
                print(out, e, depth + 1);
            }
            out += ')';
            break;
        }
        case TValue::TKind::Native:
            out += "(native)";
            break;
    }
}

}  // namespace

std::vector<TValue> Read(std::string_view text) { return Reader(text).readAll(); }

std::string Print(const TValue& v) {
    std::string out;
    print(out, v, 0);
    return out;
}

std::string Display(const TValue& v) { return v.Kind() == TValue::TKind::String ? v.Text() : Print(v); }

}  // namespace skrivo
