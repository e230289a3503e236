/*
 * Splits a custom link into display text, protocol, key and value pairs, and a URL with its macros
 * filled in. Parse resets the result and feeds the text to LinkParseState one character at a time;
 * the flags there decide what a character means, while Token, Key and Value gather text until a
 * delimiter files it. A syntax error stops the loop and leaves in the result what was gathered up
 * to then. Macro values are fetched during the parse, so the URL holds the values of that moment.
 */
#include "reportcentre/layout/URCCustomDT.h"

#include <array>

#include "platform/text/Text.h"

namespace reportcentre::layout {

namespace {

// The position in this array is cast to TZrURCProtcol, so the order must follow the enum: "cmd" at
// 3 becomes upCmd. Letter case counts.
constexpr std::array<const char*, 6> kProtocolNames = {"dialog", "http", "ie", "cmd", "link", "page"};
constexpr const char* kSyntaxError = "Invalid Syntx for string ";

// The parse's running state: one character at a time, as the link grammar
// has no look-ahead.
struct LinkParseState {
    LinkParseState(TZrURCParseResult& AResult, const TZrURCCustomDTParser::TZrURCMacroGetter& AGetter)
        : Result(AResult), Getter(AGetter) {}
    TZrURCParseResult& Result;
    const TZrURCCustomDTParser::TZrURCMacroGetter& Getter;
    bool InDisplay = true;
    bool AfterDisplay = false;
    bool InQuery = false;
    bool InValue = false;
    bool InMacro = false;
    std::string Token;
    std::string Key;
    std::string Value;

    // Url takes neither display text nor macro names; ResolveMacro puts the macro's value where
    // the brackets stood.
    void Append(char c) {
        if (!InDisplay && !InMacro)
            Result.Url += c;
    }
    // Files a pair only once "=" has been seen, so "?a&" adds nothing.
    void StorePair(std::vector<TZrURCKeyValuePair>& AList) {
        if (InValue) {
            AList.push_back({Key, Value});
            Key.clear();
            Value.clear();
            Token.clear();
        }
        InValue = false;
    }
    // Inside brackets Key holds the macro's name, so the getter has to be asked before StorePair
    // may clear it.
    void ResolveMacro() {
        if (Getter)
            Result.Url += Getter(Key);
        StorePair(Result.MacroList);
        InMacro = false;
    }
    void Fail(std::string_view AQuoted) {
        Result.IsSyntxError = true;
        Result.ErrorMsg = kSyntaxError + std::string(AQuoted);
    }
    // False on a syntax error.
    bool Step(char c) {
        switch (c) {
            case ';':
                if (!InDisplay) {
                    Fail(Result.InputText);
                    return false;
                }
                Result.DisplayText = Token;
                Token.clear();
                InDisplay = false;
                AfterDisplay = true;
                return true;
            case '/':
                if (Token.size() >= 3 && Token.ends_with(":/")) {
                    const std::string name = Token.substr(0, Token.size() - 2);
                    std::size_t i = 0;
                    while (i < kProtocolNames.size() && name != kProtocolNames[i])
                        ++i;
                    if (i == kProtocolNames.size()) {
                        Fail(name);
                        return false;
                    }
                    Result.Protcol = static_cast<TZrURCProtcol>(i);
                    Token.clear();
                } else {
                    Token += '/';
                }
                Append(c);
                return true;
            case '?':
                InQuery = true;
                Token.clear();
                Append(c);
                return true;
            case '=':
                if (!InQuery) {
                    Fail(Result.InputText);
                    return false;
                }
                InValue = true;
                Token.clear();
                Append(c);
                return true;
            case '&':
                if (!InQuery) {
                    Fail(Result.InputText);
                    return false;
                }
                StorePair(Result.ParamList);
                Append(c);
                return true;
            case '[':
                if (!AfterDisplay || InMacro) {
                    Fail(Result.InputText);
                    return false;
                }
                InMacro = true;
                return true;
            case ']':
                if (!InMacro) {
                    Fail(Result.InputText);
                    return false;
                }
                ResolveMacro();
                return true;
            default:
                Token += c;
                // The macro test comes first because a macro may stand inside a query, where its
                // name must not be taken for a value.
                if (InMacro)
                    Key = Token;
                else if (InQuery && InValue)
                    Value = Token;
                else if (InQuery)
                    Key = Token;
                Append(c);
                return true;
        }
    }
};

}  // namespace

// The value comes back lower-cased too, so "AbC" reads "abc". An absent key and an empty value
// both give an empty string.
std::string TZrURCParseResult::KeyValuePairValue(std::string_view AKeyName) const {
    const std::string key = platform::text::asciiLower(AKeyName);
    for (const TZrURCKeyValuePair& pair : ParamList)
        if (pair.Name == key)
            return platform::text::asciiLower(pair.Value);
    return {};
}

void TZrURCCustomDTParser::Parse(std::string_view AText, TZrURCParseResult& AResult) const {
    AResult = TZrURCParseResult();
    AResult.InputText = std::string(AText);
    LinkParseState state(AResult, FOnMacroGetter);
    for (char c : AText)
        if (!state.Step(c))
            break;
    // A macro still open when the loop ends is resolved as if its bracket had closed.
    if (!state.Key.empty() && state.InMacro)
        state.ResolveMacro();
}

}  // namespace reportcentre::layout
