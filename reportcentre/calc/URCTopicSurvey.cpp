/*
 * Holds the text rules that turn report values into signed or worded figures, and writes such
 * texts into the fields of a WordprocessingML part. The value rules share one lenient reading in
 * which a text that is no number counts as 0, so an empty report value never raises. SetDocField
 * stands apart from them: it parses the part, changes one field and serializes the result back
 * into the caller's string.
 */
#include "reportcentre/calc/URCTopicSurvey.h"

#include <cmath>
#include <pugixml.hpp>
#include <sstream>

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcFunctions.h"

namespace reportcentre::calc {

namespace {

double SurveyLenient(std::string_view AText) { return platform::text::parseDecimal(AText).value_or(0.0); }

std::string SurveyTwoDecimals(double AValue) { return core::format::FormatFloat("0.00", AValue); }

bool CodeHolds(std::string_view ACode, std::string_view AName) {
    return platform::text::asciiUpper(ACode).find(platform::text::asciiUpper(AName)) != std::string::npos;
}

// The runs that show a complex field's result: between its "separate" and
// its "end" characters.
void ReplaceResultRuns(pugi::xml_node AFrom, const std::string& AText) {
    bool inResult = false, written = false;
    for (pugi::xml_node run = AFrom; run; run = run.next_sibling()) {
        const pugi::xml_node mark = run.child("w:fldChar");
        const std::string kind = mark.attribute("w:fldCharType").as_string();
        if (kind == "separate") {
            inResult = true;
            continue;
        }
        if (kind == "end")
            return;
        if (!inResult)
            continue;
        // The first text element takes the whole text and the others are emptied, so the result
        // keeps the first run's formatting and no remnant of the old text is left behind it.
        for (pugi::xml_node t = run.child("w:t"); t; t = t.next_sibling("w:t")) {
            t.text().set(written ? "" : AText.c_str());
            written = true;
        }
    }
}

}  // namespace

std::string SurveyNumberText(std::string_view AValue) {
    std::string out;
    for (char c : AValue)
        if (c != ',')
            out += c;
    return out;
}

std::string AddPlusSign(std::string_view AText) {
    return SurveyLenient(AText) > 0 ? "+" + std::string(AText) : std::string(AText);
}

std::string GeneralNumberText(double AValue) { return core::format::FloatToStr(AValue); }

std::string SignRuleText(std::string_view AValue, bool AWithWord, bool AChinese) {
    // Commas go first, because the sign test needs a readable number. "1,234.5" becomes "+1234.5"
    // and then 上涨+1234.5, while "-2.50" is rebuilt from its magnitude as 下跌2.5.
    const std::string s = AddPlusSign(SurveyNumberText(AValue));
    // Reads the signed text back, so parseDecimal has to accept a leading "+"; otherwise a rise
    // would be treated as 0.
    const double x = SurveyLenient(s);
    if (x > 0)
        return (AWithWord ? std::string(AChinese ? "上涨" : "Up") : std::string()) + s;
    if (x < 0)
        return (AWithWord ? std::string(AChinese ? "下跌" : "Down") : std::string()) + GeneralNumberText(std::fabs(x));
    return s;
}

std::string DirectionText(std::string_view AValue) {
    return SurveyLenient(AddPlusSign(SurveyNumberText(AValue))) > 0 ? "上涨" : "下跌";
}

std::string NetGroupText(double ASum) {
    // A sum of -12345678 gives 净卖出1234.57; a sum of 0 falls to the selling side as 净卖出0.00.
    return (ASum > 0 ? "净买入" : "净卖出") + SurveyTwoDecimals(std::fabs(ASum) / 10000);
}

std::string RiseFallText(double AValue, std::string_view AUp, std::string_view ADown, bool ATwoDecimals) {
    const double magnitude = std::fabs(AValue);
    return std::string(AValue > 0 ? AUp : ADown) +
           (ATwoDecimals ? SurveyTwoDecimals(magnitude) : GeneralNumberText(magnitude));
}

std::optional<std::string> PairRuleText(std::string_view AValue, std::string_view AUp, std::string_view ADown) {
    const double x = SurveyLenient(AddPlusSign(SurveyNumberText(AValue)));
    // An unreadable value arrives here as 0 as well, so it is skipped in the same way as no
    // change.
    if (x == 0)
        return std::nullopt;
    return RiseFallText(x, AUp, ADown, false);
}

TBulletinIndexCells BulletinIndexCells(std::string_view AClose, std::string_view APrevious) {
    const double close = SurveyLenient(AClose), previous = SurveyLenient(APrevious);
    // With a close of 3050 after 3000 the change is "+50" and the percentage 50 * 100 / 3000,
    // shown as "+1.67". A fall needs no prefix, as the number has its own minus.
    const double change = close - previous;
    TBulletinIndexCells cells;
    cells.Close = std::string(AClose);
    cells.Change = (change > 0 ? "+" : "") + GeneralNumberText(change);
    // No previous close: the percentage has no value; "-" stands for it.
    if (previous == 0) {
        cells.Percent = "-";
    } else {
        const double percent = change * 100 / previous;
        cells.Percent = (percent > 0 ? "+" : "") + SurveyTwoDecimals(percent);
    }
    return cells;
}

std::string SurveyDocumentName(std::string_view ATitle, int AYmd) {
    char date[16];
    // Zero padding keeps the date part at eight digits, and 16 bytes hold any int.
    std::snprintf(date, sizeof date, "%08d", AYmd);
    return std::string(ATitle) + date + ".docx";
}

bool SetDocField(std::string& ADocumentXml, std::string_view AName, std::string_view AText) {
    pugi::xml_document doc;
    // parse_ws_pcdata keeps text made of blanks alone; without it, spaces standing in runs of
    // their own would vanish from the saved document.
    if (!doc.load_buffer(ADocumentXml.data(), ADocumentXml.size(), pugi::parse_default | pugi::parse_ws_pcdata))
        return false;
    // Word displays what follows the macro name in a MACROBUTTON code, so the text goes into the
    // code as well as into the result runs. The name stays in it, and a later call can find the
    // field again.
    const std::string code = "MACROBUTTON " + std::string(AName) + " " + std::string(AText);
    bool done = false;
    // Fields in document order: simple fields carry their code in an
    // attribute, complex ones in instruction runs.
    for (pugi::xpath_node hit : doc.select_nodes("//w:fldSimple | //w:instrText")) {
        pugi::xml_node node = hit.node();
        if (std::string_view(node.name()) == "w:fldSimple") {
            if (!CodeHolds(node.attribute("w:instr").as_string(), AName))
                continue;
            node.attribute("w:instr").set_value(code.c_str());
            bool written = false;
            for (pugi::xpath_node t : node.select_nodes(".//w:t")) {
                t.node().text().set(written ? "" : std::string(AText).c_str());
                written = true;
            }
        } else {
            // The name has to stand whole within one instruction run; a code split over several
            // runs is not joined before the search.
            if (!CodeHolds(node.text().as_string(), AName))
                continue;
            node.text().set(code.c_str());
            ReplaceResultRuns(node.parent(), std::string(AText));
        }
        done = true;
        break;
    }
    // ADocumentXml has not been touched up to here, so a miss returns it unchanged.
    if (!done)
        return false;
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    ADocumentXml = out.str();
    return true;
}

}  // namespace reportcentre::calc
