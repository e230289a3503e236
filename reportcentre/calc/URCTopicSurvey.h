#pragma once

// The topic-survey documents' rules, free of any word processor: the texts
// the report values become (number, signed, rise and fall words, group net
// buying, the index table of the bulletin), the saved document's name, and
// the filling of a template's MACROBUTTON fields in a document's main part
// (word/document.xml).

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace reportcentre::calc {

// The value with every "," removed.
std::string SurveyNumberText(std::string_view AValue);
// "+" before a text that reads as a number above 0; the text otherwise.
std::string AddPlusSign(std::string_view AText);
// The sign rule of a field: the rise word + the signed text above 0, the
// fall word + the magnitude below 0, the signed text at 0 (AWithWord false:
// the same without the words). AChinese: "上涨"/"下跌", else "Up"/"Down".
std::string SignRuleText(std::string_view AValue, bool AWithWord, bool AChinese);
// "上涨" above 0, "下跌" otherwise (every language).
std::string DirectionText(std::string_view AValue);
// The shortest decimal text of a number (15 significant digits).
std::string GeneralNumberText(double AValue);
// An investor group's net buying: "净买入" / "净卖出" + |S| / 10000, two decimals.
std::string NetGroupText(double ASum);
// AUp + the magnitude above 0, ADown + the magnitude otherwise.
std::string RiseFallText(double AValue, std::string_view AUp, std::string_view ADown, bool ATwoDecimals);
// The pair rule of the special note: nullopt at 0 (the field keeps its text).
std::optional<std::string> PairRuleText(std::string_view AValue, std::string_view AUp, std::string_view ADown);

// Table 4 of the bulletin from one sheet column: this and the previous
// period's close (rows 2 and 5). The change and the percentage; a previous
// close of 0 gives "-" for the percentage, and the run goes on.
struct TBulletinIndexCells {
    std::string Close, Change, Percent;
};
TBulletinIndexCells BulletinIndexCells(std::string_view AClose, std::string_view APrevious);

// Title + "YYYYMMDD.docx".
std::string SurveyDocumentName(std::string_view ATitle, int AYmd);

// Fills the first MACROBUTTON field whose code holds AName (Latin letters
// in any case) with AText: its code becomes "MACROBUTTON " + name + " " +
// text and it shows the text. False when no field holds the name (the
// document is left as it was) or the part is no XML.
bool SetDocField(std::string& ADocumentXml, std::string_view AName, std::string_view AText);

}  // namespace reportcentre::calc
