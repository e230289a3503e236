#pragma once

// The command texts the bond service parses: "report name=" and a report
// name, then blank-separated pairs of a key, "=" and a value, and requests
// nested in "[" and "]". Every bond module builds them here, so that a value
// can never add, split or end a pair or a nested request: a value holding a
// blank, "=", a quote, a bracket or a control character is refused and
// never sent.

#include <string>
#include <string_view>

namespace bond::base {

// Whether a value may stand after "key=" as it is. Empty values may.
bool IsSafeB1CommandValue(std::string_view AValue);
// Whether a text may stand as one item of a list value ("a,b" or "1;2"):
// a safe value without "," or ";".
bool IsSafeB1ListItem(std::string_view AValue);

class TZrB1CommandText {
public:
    // A command that begins as given ("report name=BestQuoteReport3").
    explicit TZrB1CommandText(std::string ABegin) : FText(std::move(ABegin)) {}
    // The command of a report: "report name=" + the name.
    static TZrB1CommandText Report(std::string_view AReportName);

    // Appends " key=value"; false, and nothing appended, for a value that is
    // not safe (the caller treats a code so refused as unknown, and gives a
    // number its fallback).
    bool Add(std::string_view AKey, std::string_view AValue);
    // " key=value" with a number's shortest decimal text.
    void AddNumber(std::string_view AKey, double AValue);
    void AddNumber(std::string_view AKey, long long AValue);
    // Whether any Add refused its value.
    bool AnyRefused() const { return FRefused; }

    const std::string& Text() const { return FText; }

private:
    std::string FText;
    bool FRefused = false;
};

}  // namespace bond::base
