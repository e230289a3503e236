#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Custom links of report cells and catalogue entries: "display;protocol://
// link?key=value&...", with [macro] names filled in at the moment of use.
// Qt-free.
namespace reportcentre::layout {

enum TZrURCProtcol { upDialog, upHttp, upIE, upCmd, upLink, upPage };

struct TZrURCKeyValuePair {
    std::string Name;
    std::string Value;
};

struct TZrURCParseResult {
    std::string DisplayText;
    TZrURCProtcol Protcol = upDialog;
    std::vector<TZrURCKeyValuePair> ParamList;
    std::vector<TZrURCKeyValuePair> MacroList;
    std::string InputText;
    std::string Url;
    bool IsSyntxError = false;
    std::string ErrorMsg;

    // The lower-cased value of the first pair named like the lower-cased key.
    std::string KeyValuePairValue(std::string_view AKeyName) const;
};

class TZrURCCustomDTParser {
public:
    // The value of a macro; without a getter macros read empty.
    using TZrURCMacroGetter = std::function<std::string(const std::string& AMacro)>;

    void SetOnMacroGetter(TZrURCMacroGetter AGetter) { FOnMacroGetter = std::move(AGetter); }
    // Empties the result and parses the text into it; a syntax error is
    // reported in the result, never raised.
    void Parse(std::string_view AText, TZrURCParseResult& AResult) const;

private:
    TZrURCMacroGetter FOnMacroGetter;
};

}  // namespace reportcentre::layout
