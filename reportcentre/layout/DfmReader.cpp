/*
 * Turns the text form of a form layout into a tree of objects, properties and values, and prepares
 * and checks such layouts. DfmLexer cuts the text into tokens, and DfmParser descends recursively
 * over them with one token of lookahead; malformed text ends in an EDfmError that carries the
 * line. PrepareLayoutText works a step earlier, on raw bytes: it converts them to UTF-8, swaps the
 * root's class and drops event lines, so that its result can go to ReadDfmText. CheckLayoutClasses
 * walks a finished tree against kLayoutClasses; ReadDfmText does not call it, so a caller who
 * wants that check has to make it.
 */
#include "reportcentre/layout/DfmReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/text/Text.h"

namespace reportcentre::layout {

// The line goes into the message as a prefix and is also kept in FLine, so a handler can use the
// number without parsing the text.
EDfmError::EDfmError(int ALine, const std::string& AMessage)
    : EReadError("line " + std::to_string(ALine) + ": " + AMessage), FLine(ALine) {}

namespace {

// The size is written out and must match the entries: one too many does not compile, while one too
// few leaves a null pointer at the end that IsLayoutClass would pass on as a name.
constexpr std::array<const char*, 53> kLayoutClasses = {
    "TForm",         "TGroupBox",        "TPanel",          "TScrollBox",    "TLabel",        "TButton",
    "TBitBtn",       "TSpeedButton",     "TStringGrid",     "TImage",        "TBevel",        "TStaticText",
    "TTabControl",   "TPageControl",     "TTabSheet",       "TDBNavigator",  "TDBText",       "TDBEdit",
    "TDBMemo",       "TWebBrowser",      "TMemo",           "TSplitter",     "TCheckBox",     "TEdit",
    "TListBox",      "TComboBox",        "TDateTimePicker", "TTreeView",     "TListView",     "TFrame",
    "TZrReportGrid", "TZrURCReportGrid", "TURCScript",      "TSpinEdit",     "TChart",        "TLineSeries",
    "TBarSeries",    "TPieSeries",       "TRzSizePanel",    "TCheckListBox", "TRzPanel",      "TRzCheckList",
    "TZMChart",      "TRzGroupBox",      "TRzSpinEdit",     "TRzButton",     "TZrURCF9Grid",  "TRzBitBtn",
    "TTimer",        "TProgressBar",     "TRzNumericEdit",  "TRzEdit",       "TRzButtonEdit",
};

// Expects a code up to 0x10FFFF that is not a surrogate; ReadStringSegments filters both before it
// calls. Each following byte carries six bits, so 0x4E2D takes the three-byte branch and becomes
// E4 B8 AD.
void AppendUtf8(std::string& AOut, std::uint32_t ACode) {
    if (ACode < 0x80) {
        AOut += static_cast<char>(ACode);
    } else if (ACode < 0x800) {
        AOut += static_cast<char>(0xC0 | (ACode >> 6));
        AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    } else if (ACode < 0x10000) {
        AOut += static_cast<char>(0xE0 | (ACode >> 12));
        AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
        AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    } else {
        AOut += static_cast<char>(0xF0 | (ACode >> 18));
        AOut += static_cast<char>(0x80 | ((ACode >> 12) & 0x3F));
        AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
        AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    }
}

enum class TokKind { End, Ident, Integer, Float, String, Symbol };

// An End token has an empty Text, while a Symbol has exactly one character there, so Kind must be
// tested before Text[0] is read.
struct Token {
    TokKind Kind = TokKind::End;
    std::string Text;  // identifier, string value (UTF-8), symbol, number as written
    // The line the token starts on, which is what the parser reports in its errors.
    int Line = 1;
};

// The cast matters: bytes of multi-byte characters are negative where char is signed, and
// std::isalpha is undefined for those.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// The dot belongs to the identifier, so a dotted property name such as Font.Height arrives as one
// token; ReadProperty checks where the dots stand.
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// One pass over the text, token by token; binary blocks are read raw.
class DfmLexer {
public:
    // Keeps only a view, so the text must outlive the lexer.
    explicit DfmLexer(std::string_view AText) : FText(AText) {}

    // Chooses the token kind from the first character alone, apart from a sign, which needs a
    // second one. At the end of the text it returns End, and does so again on every further call.
    Token Next() {
        SkipBlanks();
        Token t;
        t.Line = FLine;
        if (FPos >= FText.size())
            return t;
        const char c = FText[FPos];
        if (IsIdentStart(c)) {
            const std::size_t start = FPos;
            while (FPos < FText.size() && IsIdentChar(FText[FPos]))
                ++FPos;
            t.Kind = TokKind::Ident;
            t.Text = std::string(FText.substr(start, FPos - start));
            return t;
        }
        if (c == '\'' || c == '#') {
            t.Kind = TokKind::String;
            t.Text = ReadStringSegments();
            return t;
        }
        // A sign starts a number only when a digit, "$" or "." follows directly. Otherwise it
        // falls through to Symbol, which is how the "+" between two string pieces reaches
        // ReadStringValue.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
            ((c == '-' || c == '+') && FPos + 1 < FText.size() &&
             (std::isdigit(static_cast<unsigned char>(FText[FPos + 1])) || FText[FPos + 1] == '$' ||
              FText[FPos + 1] == '.'))) {
            return ReadNumber(t);
        }
        // Any other character becomes a symbol of its own, even one the grammar does not know; the
        // parser rejects it where it does not fit, with a better message than the lexer could
        // give.
        t.Kind = TokKind::Symbol;
        t.Text = std::string(1, c);
        ++FPos;
        return t;
    }

    // The hex digits up to "}" as bytes (the "{" already read).
    std::string ReadBinary(int AStartLine) {
        // Digits pair up across blanks and line breaks, so "0A F" and "F" on the next line give
        // the two bytes 0A and FF. The -1 in high means that no first digit is waiting; 0 could
        // not serve, being a valid digit.
        std::string bytes;
        int high = -1;
        while (true) {
            // Reports the line of the opening brace, since the end of the text says nothing about
            // which block was left open.
            if (FPos >= FText.size())
                throw EDfmError(AStartLine, "binary data without its closing \"}\"");
            const char c = FText[FPos++];
            if (c == '}')
                break;
            if (c == '\n') {
                ++FLine;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r')
                continue;
            const int v = platform::text::hexDigitValue(c);
            if (v < 0)
                throw EDfmError(FLine, std::string("binary data holds \"") + c + "\"");
            if (high < 0) {
                high = v;
            } else {
                bytes += static_cast<char>(high * 16 + v);
                high = -1;
            }
        }
        if (high >= 0)
            throw EDfmError(FLine, "binary data with an odd number of digits");
        return bytes;
    }

    int Line() const { return FLine; }

private:
    void SkipBlanks() {
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\n') {
                ++FLine;
                ++FPos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++FPos;
            } else {
                break;
            }
        }
    }

    // 'quoted' pieces ('' for a quote) and #code characters, side by side.
    std::string ReadStringSegments() {
        // Pieces must touch: 'a'#13#10'b' is one token of four characters, while a blank between
        // pieces ends the token. Quoted bytes are copied unchanged, so the result is UTF-8 only if
        // the text is.
        std::string out;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\'') {
                ++FPos;
                while (true) {
                    // A quoted piece cannot span lines; long strings are continued with "+".
                    // Stopping at the line break reports a missing quote where it happened instead
                    // of swallowing the following properties.
                    if (FPos >= FText.size() || FText[FPos] == '\n')
                        throw EDfmError(FLine, "a string without its closing quote");
                    if (FText[FPos] == '\'') {
                        // A doubled quote has to be tested before the closing one: 'It''s' gives
                        // It's, and in '' the second quote has no third behind it, so the string
                        // is empty.
                        if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                            out += '\'';
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    out += FText[FPos++];
                }
            } else if (c == '#') {
                ++FPos;
                std::uint32_t code = 0;
                std::size_t digits = 0;
                const bool hex = FPos < FText.size() && FText[FPos] == '$';
                if (hex)
                    ++FPos;
                while (FPos < FText.size()) {
                    const int v =
                        hex ? platform::text::hexDigitValue(FText[FPos])
                            : (std::isdigit(static_cast<unsigned char>(FText[FPos])) ? FText[FPos] - '0' : -1);
                    if (v < 0)
                        break;
                    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
                    // Tested after every digit, not once at the end, so that a long run of digits
                    // cannot wrap the 32-bit code round to an acceptable value.
                    if (code > 0x10FFFF)
                        throw EDfmError(FLine, "a character code out of range");
                    ++FPos;
                    ++digits;
                }
                if (digits == 0)
                    throw EDfmError(FLine, "\"#\" without a character code");
                // A surrogate pair written as two codes joins into one character.
                if (code >= 0xD800 && code <= 0xDBFF) {
                    FPendingHigh = code;
                    continue;
                }
                if (code >= 0xDC00 && code <= 0xDFFF && FPendingHigh) {
                    // Each half gives ten bits above 0x10000. For #55357#56832 (0xD83D, 0xDE00)
                    // that is 0x10000 + 0xF400 + 0x200 = 0x1F600, written as one four-byte
                    // character.
                    code = 0x10000 + ((FPendingHigh - 0xD800) << 10) + (code - 0xDC00);
                    FPendingHigh = 0;
                } else if (code >= 0xD800 && code <= 0xDFFF) {
                    // A low half with no high half before it becomes the replacement character, as
                    // UTF-8 has no form for a surrogate.
                    code = 0xFFFD;
                }
                AppendUtf8(out, code);
            } else {
                break;
            }
            if (FPendingHigh && (FPos >= FText.size() || FText[FPos] != '#')) {
                AppendUtf8(out, 0xFFFD);
                FPendingHigh = 0;
            }
        }
        return out;
    }

    // Only finds where the number ends and whether it is an integer or a float; NumberValue judges
    // it later. A lone "$" or a number with two dots therefore passes here as a token and is
    // rejected there.
    Token ReadNumber(Token& t) {
        const std::size_t start = FPos;
        if (FText[FPos] == '-' || FText[FPos] == '+')
            ++FPos;
        if (FPos < FText.size() && FText[FPos] == '$') {
            ++FPos;
            while (FPos < FText.size() && platform::text::hexDigitValue(FText[FPos]) >= 0)
                ++FPos;
            t.Kind = TokKind::Integer;
            t.Text = std::string(FText.substr(start, FPos - start));
            return t;
        }
        bool isFloat = false;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                ++FPos;
            } else if (c == '.' || c == 'e' || c == 'E') {
                isFloat = true;
                ++FPos;
                // A sign belongs to the number only right behind the exponent letter, as in 1e-5.
                if ((c == 'e' || c == 'E') && FPos < FText.size() && (FText[FPos] == '-' || FText[FPos] == '+'))
                    ++FPos;
            } else {
                break;
            }
        }
        t.Kind = isFloat ? TokKind::Float : TokKind::Integer;
        t.Text = std::string(FText.substr(start, FPos - start));
        // The stream's type suffixes (single, currency, date) read as floats.
        if (FPos < FText.size() && std::strchr("sScCdD", FText[FPos]) && FText[FPos] != '\0' &&
            (FPos + 1 >= FText.size() || !IsIdentChar(FText[FPos + 1]))) {
            // The suffix is consumed but left out of Text, so 1.5s becomes a Float with the text
            // 1.5. A letter with more identifier characters behind it is no suffix and stays for
            // the next token.
            ++FPos;
            t.Kind = TokKind::Float;
        }
        return t;
    }

    std::string_view FText;
    std::size_t FPos = 0;
    // Raised in SkipBlanks and ReadBinary, the two places that step over a line break. Code that
    // learns to pass one elsewhere must count it too, or later errors name the wrong line.
    int FLine = 1;
    std::uint32_t FPendingHigh = 0;
};

class DfmParser {
public:
    // Reads the first token at once, since every Read method expects FTok to hold the first token
    // of its construct and leaves it on the first one behind it. An error in that token is thrown
    // from the constructor.
    DfmParser(std::string_view AText, const TDfmLimits& ALimits) : FLex(AText), FLimits(ALimits) { Advance(); }

    // A layout is exactly one root object, so anything but blanks after its "end" is an error.
    TDfmObject ReadRoot() {
        TDfmObject root = ReadObject(0);
        if (FTok.Kind != TokKind::End)
            throw EDfmError(FTok.Line, "text after the end of the layout: \"" + FTok.Text + "\"");
        return root;
    }

private:
    void Advance() { FTok = FLex.Next(); }

    // Keywords are plain identifiers to the lexer and are compared without regard to case, so End
    // closes an object as end does.
    bool IsWord(std::string_view AWord) const {
        return FTok.Kind == TokKind::Ident && platform::text::asciiEqualNoCase(FTok.Text, AWord);
    }
    bool IsSymbol(char c) const { return FTok.Kind == TokKind::Symbol && FTok.Text[0] == c; }

    void ExpectSymbol(char c, std::string_view AWhat) {
        if (!IsSymbol(c))
            throw EDfmError(FTok.Line,
                            "\"" + std::string(1, c) + "\" expected " + std::string(AWhat) + ", found " + Describe());
        Advance();
    }

    std::string Describe() const {
        if (FTok.Kind == TokKind::End)
            return "the end of the text";
        return "\"" + FTok.Text + "\"";
    }

    // Bounds the recursion, so that deeply nested text ends in an error and not in an exhausted
    // stack. The root has depth 0 and MaxDepth itself is still allowed.
    void CheckDepth(int ADepth, int ALine) const {
        if (ADepth > FLimits.MaxDepth)
            throw EDfmError(ALine, "nested deeper than " + std::to_string(FLimits.MaxDepth) + " levels");
    }

    TDfmObject ReadObject(int ADepth) {
        TDfmObject obj;
        obj.Line = FTok.Line;
        CheckDepth(ADepth, obj.Line);
        if (IsWord("object"))
            obj.FKind = TDfmObject::Kind::Object;
        else if (IsWord("inherited"))
            obj.FKind = TDfmObject::Kind::Inherited;
        else if (IsWord("inline"))
            obj.FKind = TDfmObject::Kind::Inline;
        else
            throw EDfmError(FTok.Line, "\"object\" expected, found " + Describe());
        Advance();
        if (FTok.Kind != TokKind::Ident)
            throw EDfmError(FTok.Line, "a component name expected, found " + Describe());
        // The first identifier may be a name or a class, and only a following colon decides:
        // "object Panel1: TPanel" has both, while "object TPanel" gives a class and leaves Name
        // empty.
        std::string first = FTok.Text;
        Advance();
        if (IsSymbol(':')) {
            Advance();
            if (FTok.Kind != TokKind::Ident)
                throw EDfmError(FTok.Line, "a class name expected, found " + Describe());
            obj.Name = std::move(first);
            obj.ClassName = FTok.Text;
            Advance();
        } else {
            obj.ClassName = std::move(first);
        }
        if (IsSymbol('[')) {
            Advance();
            obj.Index = ReadInteger("a child index");
            ExpectSymbol(']', "after the child index");
        }
        // Properties and children may come in any order; each list keeps the order of the text.
        // Duplicate names are not rejected.
        while (!IsWord("end")) {
            if (FTok.Kind == TokKind::End)
                throw EDfmError(obj.Line, "object \"" + obj.Name + "\" without its \"end\"");
            if (IsWord("object") || IsWord("inherited") || IsWord("inline")) {
                obj.Children.push_back(ReadObject(ADepth + 1));
            } else {
                obj.Props.push_back(ReadProperty(ADepth));
            }
        }
        // Steps over "end", so that the caller's loop sees the next sibling or its own "end".
        Advance();
        return obj;
    }

    TDfmProperty ReadProperty(int ADepth) {
        TDfmProperty p;
        p.Line = FTok.Line;
        if (FTok.Kind != TokKind::Ident)
            throw EDfmError(FTok.Line, "a property name expected, found " + Describe());
        p.Name = FTok.Text;
        // The lexer takes dots freely inside an identifier, so names such as "Font." or "A..B"
        // have to be refused here.
        if (p.Name.front() == '.' || p.Name.back() == '.' || p.Name.find("..") != std::string::npos)
            throw EDfmError(FTok.Line, "a broken property name \"" + p.Name + "\"");
        Advance();
        ExpectSymbol('=', "after the property name \"" + p.Name + "\"");
        // A value lies one level below its object, so nested lists and collections use up the same
        // depth limit as child objects.
        p.Value = ReadValue(ADepth + 1);
        return p;
    }

    std::int64_t ReadInteger(std::string_view AWhat) {
        if (FTok.Kind != TokKind::Integer)
            throw EDfmError(FTok.Line, std::string(AWhat) + " expected, found " + Describe());
        // The number must be taken before Advance, because NumberValue reads the current token and
        // does not move on.
        TDfmValue v = NumberValue();
        Advance();
        return v.Int;
    }

    TDfmValue NumberValue() const {
        TDfmValue v;
        v.Line = FTok.Line;
        const std::string& s = FTok.Text;
        if (FTok.Kind == TokKind::Integer) {
            v.FKind = TDfmValue::Kind::Integer;
            const bool negative = s[0] == '-';
            std::string_view digits(s);
            // The sign is taken off first and applied at the end, so that it works for hex too:
            // -$10 is read as 16 and returned as -16.
            if (s[0] == '-' || s[0] == '+')
                digits.remove_prefix(1);
            std::optional<std::int64_t> n;
            if (!digits.empty() && digits[0] == '$') {
                digits.remove_prefix(1);
                // Sixteen hex digits fill the 64 bits, and more would push the leading ones out.
                // The full range is taken as a bit pattern, so $FFFFFFFFFFFFFFFF reads as -1.
                if (digits.empty() || digits.size() > 16)
                    throw EDfmError(v.Line, "a broken number \"" + s + "\"");
                std::uint64_t u = 0;
                for (char c : digits)
                    u = u * 16 + static_cast<std::uint64_t>(platform::text::hexDigitValue(c));
                n = static_cast<std::int64_t>(u);
            } else {
                n = platform::text::parseInt64(digits);
            }
            if (!n)
                throw EDfmError(v.Line, "a broken number \"" + s + "\"");
            v.Int = negative ? -*n : *n;
        } else {
            v.FKind = TDfmValue::Kind::Float;
            const std::optional<double> f = platform::text::parseDecimal(s);
            if (!f)
                throw EDfmError(v.Line, "a broken number \"" + s + "\"");
            v.Float = *f;
        }
        return v;
    }

    // A string, with pieces joined by "+" across lines.
    std::string ReadStringValue() {
        // Starts on a String token. A "+" promises another piece, so anything else after it is an
        // error and not the end of the value.
        std::string out = FTok.Text;
        Advance();
        while (IsSymbol('+')) {
            Advance();
            if (FTok.Kind != TokKind::String)
                throw EDfmError(FTok.Line, "a string expected after \"+\", found " + Describe());
            out += FTok.Text;
            Advance();
        }
        return out;
    }

    TDfmValue ReadValue(int ADepth) {
        TDfmValue v;
        v.Line = FTok.Line;
        CheckDepth(ADepth, v.Line);
        switch (FTok.Kind) {
            case TokKind::Integer:
            case TokKind::Float:
                v = NumberValue();
                Advance();
                return v;
            case TokKind::String:
                v.FKind = TDfmValue::Kind::String;
                v.Text = ReadStringValue();
                return v;
            case TokKind::Ident:
                v.FKind = TDfmValue::Kind::Ident;
                v.Text = FTok.Text;
                Advance();
                return v;
            case TokKind::End:
                throw EDfmError(FTok.Line, "a value expected, found the end of the text");
            case TokKind::Symbol:
                break;
        }
        // Only symbols get here; the bracket tells the kind of value. The branches below loop
        // until the matching bracket and then step over it.
        const char c = FTok.Text[0];
        if (c == '[') {
            v.FKind = TDfmValue::Kind::Set;
            Advance();
            while (!IsSymbol(']')) {
                if (FTok.Kind != TokKind::Ident && FTok.Kind != TokKind::Integer)
                    throw EDfmError(FTok.Line, "a set member expected, found " + Describe());
                // Members are kept as written, numbers included. An empty set is accepted, and so
                // is a comma directly before the closing bracket.
                v.Set.push_back(FTok.Text);
                Advance();
                if (IsSymbol(','))
                    Advance();
                else if (!IsSymbol(']'))
                    throw EDfmError(FTok.Line, "\",\" or \"]\" expected in a set, found " + Describe());
            }
            Advance();
            return v;
        }
        if (c == '(') {
            v.FKind = TDfmValue::Kind::List;
            Advance();
            while (!IsSymbol(')')) {
                if (FTok.Kind == TokKind::End)
                    throw EDfmError(v.Line, "a list without its closing \")\"");
                // Items follow each other without commas and may be of any value kind, lists
                // included. A comma would be read as the start of a value and refused.
                v.Items.push_back(ReadValue(ADepth + 1));
            }
            Advance();
            return v;
        }
        if (c == '<') {
            v.FKind = TDfmValue::Kind::Collection;
            Advance();
            while (!IsSymbol('>')) {
                TDfmCollectionItem item;
                item.Line = FTok.Line;
                // The index in brackets before "item" is optional.
                if (IsSymbol('[')) {
                    Advance();
                    item.Index = ReadInteger("an item index");
                    ExpectSymbol(']', "after the item index");
                }
                if (!IsWord("item"))
                    throw EDfmError(FTok.Line, "\"item\" expected in a collection, found " + Describe());
                Advance();
                while (!IsWord("end")) {
                    if (FTok.Kind == TokKind::End)
                        throw EDfmError(item.Line, "a collection item without its \"end\"");
                    // An item holds properties only; a nested "object" would be taken for a
                    // property name and fail at the missing "=".
                    item.Props.push_back(ReadProperty(ADepth + 1));
                }
                Advance();
                v.Collection.push_back(std::move(item));
            }
            Advance();
            return v;
        }
        if (c == '{') {
            v.FKind = TDfmValue::Kind::Binary;
            // FTok is the "{" and the lexer stands right behind it, so the raw read must come
            // before any Advance; otherwise the first digits would already be gone as a token. The
            // Advance afterwards fetches what follows the "}".
            v.Text = FLex.ReadBinary(v.Line);
            Advance();
            return v;
        }
        throw EDfmError(FTok.Line, "a value expected, found " + Describe());
    }

    DfmLexer FLex;
    TDfmLimits FLimits;
    // The one token of lookahead; FLex already stands behind it.
    Token FTok;
};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The byte order mark alone decides the encoding: without it the bytes are taken as code page 936,
// even if they happen to be UTF-8. The mark itself is dropped.
std::string LayoutBytesToUtf8(std::string_view ABytes) {
    if (ABytes.substr(0, 3) == kUtf8Bom)
        return std::string(ABytes.substr(3));
    return platform::text::cp936ToUtf8(ABytes);
}

}  // namespace

// Returns the first match if a name occurs twice, nullptr if there is none. The pointer leads into
// Props, so it holds only while that list is left unchanged.
const TDfmProperty* TDfmObject::FindProp(std::string_view AName) const {
    for (const TDfmProperty& p : Props)
        if (platform::text::asciiEqualNoCase(p.Name, AName))
            return &p;
    return nullptr;
}

// Looks depth first, the object itself before its children, so an outer object wins over an inner
// one of the same name. Nameless objects never match, not even an empty AName, but their children
// are still searched.
const TDfmObject* TDfmObject::FindObject(std::string_view AName) const {
    if (!Name.empty() && platform::text::asciiEqualNoCase(Name, AName))
        return this;
    for (const TDfmObject& c : Children)
        if (const TDfmObject* found = c.FindObject(AName))
            return found;
    return nullptr;
}

// Expects UTF-8 and converts nothing; a leading byte order mark is merely skipped, though it
// counts towards the size limit. The size is checked before any parsing.
TDfmObject ReadDfmText(std::string_view AText, const TDfmLimits& ALimits) {
    if (AText.size() > ALimits.MaxTextBytes)
        throw EDfmError(1, "the layout text is larger than " + std::to_string(ALimits.MaxTextBytes) + " bytes");
    if (AText.substr(0, 3) == kUtf8Bom)
        AText.remove_prefix(3);
    return DfmParser(AText, ALimits).ReadRoot();
}

// Works on lines, not on parsed properties: a line goes when its text after the indent starts with
// "On", in exactly that case. Only that line is removed, so a property has to fit on one line to
// disappear whole.
void RemoveEventProperties(std::vector<std::string>& ALines) {
    std::erase_if(ALines,
                  [](const std::string& line) { return platform::text::trim(line, " \t\r").substr(0, 2) == "On"; });
}

std::optional<std::string> PrepareLayoutText(std::string_view ABytes, std::string_view AFrameClass) {
    std::vector<std::string> lines = platform::text::splitLines(LayoutBytesToUtf8(ABytes));
    if (lines.empty())
        return std::nullopt;
    // The first line must be a header with a name and a class, or the result is nullopt. With
    // AFrameClass "TFrame", "object Form1: TForm1" becomes "object Form1: TFrame"; whatever stood
    // behind the colon, a child index included, is replaced.
    const std::size_t colon = lines[0].find(": ");
    if (colon == std::string::npos)
        return std::nullopt;
    lines[0] = lines[0].substr(0, colon + 1) + " " + std::string(AFrameClass);
    RemoveEventProperties(lines);
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// The span refers to a constant with static lifetime, so callers may keep it.
std::span<const char* const> LayoutClassNames() { return kLayoutClasses; }

bool IsLayoutClass(std::string_view AClassName) {
    return std::any_of(kLayoutClasses.begin(), kLayoutClasses.end(),
                       [&](const char* name) { return platform::text::asciiEqualNoCase(name, AClassName); });
}

// The root's own class is not checked, only those of its descendants. A parent is tested before
// its children, so the error names the first unknown class in text order.
void CheckLayoutClasses(const TDfmObject& ARoot) {
    for (const TDfmObject& child : ARoot.Children) {
        if (!IsLayoutClass(child.ClassName))
            throw EDfmError(child.Line, "Class " + child.ClassName + " not found");
        CheckLayoutClasses(child);
    }
}

}  // namespace reportcentre::layout
