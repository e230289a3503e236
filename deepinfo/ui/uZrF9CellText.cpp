/*
 * Turns data cells into the texts a grid shows, in two steps that must run in this order.
 * F9NodeText rewrites the cell itself (display text, empty date, link attribute), then F9DrawnText
 * reads that cell without changing it and formats the value by the column's type. F9NumberOf
 * decides what counts as a number, and F9ColumnCaption builds a heading from name, field plan,
 * unit and indent. The one thing kept between calls is a shared empty cell.
 */
#include "deepinfo/ui/uZrF9CellText.h"

#include <cmath>
#include <variant>

#include "core/format/ZrFormat.h"

namespace deepinfo::ui {

namespace {

using data::TZrValue;

// "###,##0" with the decimals the second character of "prec" names.
std::string numberPattern(const data::TZrDataCell& ACell, bool AFloat) {
    // Without "prec" a float gets two decimals and an integer none. A "prec" of one character, or
    // whose second character is not 1 to 9, drops the decimals for both: "x3" gives "###,##0.000",
    // "x0" gives "###,##0".
    const std::string prec = ACell.FAttributes.ValueByName("prec");
    if (prec.size() >= 2 && prec[1] >= '1' && prec[1] <= '9')
        return "###,##0." + std::string(std::size_t(prec[1] - '0'), '0');
    if (!prec.empty() || !AFloat)
        return "###,##0";
    return "###,##0.00";
}

}  // namespace

// Booleans, dates and null are no numbers here and give false. A text counts when ParseF9Double
// accepts it, so a numeric string in an integer column is drawn as a number instead of "--".
bool F9NumberOf(const TZrValue& AValue, double& AOut) {
    if (const auto* d = std::get_if<double>(&AValue))
        return AOut = *d, true;
    if (const auto* i = std::get_if<std::int64_t>(&AValue))
        return AOut = double(*i), true;
    if (const auto* i = std::get_if<std::int32_t>(&AValue))
        return AOut = double(*i), true;
    if (const auto* s = std::get_if<std::string>(&AValue))
        return data::ParseF9Double(*s, AOut);
    return false;
}

std::string F9NodeText(data::TZrDataCell& ACell, const data::TZrDataColumn& AColumn) {
    std::string text;
    if (AColumn.FDataType == data::dtTable) {
        // F9DrawnText shows FDisplayText for tables, so the text has to be stored in the cell, not
        // just returned. A display text of nothing but spaces counts as blank.
        if (!data::IsUnassigned(ACell.FValue) && ACell.FDisplayText.find_first_not_of(' ') == std::string::npos)
            ACell.FDisplayText = "点击浏览";
        text = ACell.FDisplayText;
    } else if (!data::IsUnassigned(ACell.FValue)) {
        text = data::ValueToText(ACell.FValue);
        if (AColumn.FDataType == data::dtDate && text == "1900-01-01") {
            // The value itself becomes a string, so a later call finds "- -" instead of a date,
            // and F9DrawnText turns it into an empty text.
            ACell.FValue = std::string("- -");
            text = "- -";
        }
    }
    if (AColumn.Name() == "公司网站")
        ACell.FAttributes.Add("link", "HTTP://" + text);
    else if (AColumn.Name() == "电子邮件")
        ACell.FAttributes.Add("link", "MAILTO:" + text);
    return text;
}

bool F9ColumnLinksItsCells(const data::TZrDataColumn& AColumn) {
    return AColumn.Name() == "公司网站" || AColumn.Name() == "电子邮件";
}

const data::TZrDataCell& F9EmptyCell() {
    static const data::TZrDataCell empty;
    return empty;
}

std::string F9DrawnText(const data::TZrDataCell* ACell, data::TZrSecDataType AType,
                        const data::TZrCurrencySetting& ASetting, data::TZrReportStyle AStyle) {
    if (!ACell)
        return {};
    const TZrValue value = ACell->GetValue(AStyle);
    double v = 0;
    switch (AType) {
        case data::dtBoolean:
            if (const auto* b = std::get_if<bool>(&value))
                return *b ? "是" : "否";
            return {};
        case data::dtInteger:
            if (!F9NumberOf(value, v))
                return "--";
            return core::format::FormatFloat(numberPattern(*ACell, false), v);
        case data::dtFloat:
            if (!F9NumberOf(value, v))
                return "--";
            return core::format::FormatFloat(numberPattern(*ACell, true), v);
        case data::dtCurrency:
            if (!F9NumberOf(value, v))
                return "--";
            // With a factor of 1 and a unit of 10000, 12345678 becomes 1234.5678 and is drawn as
            // "1,234.57". A zero divisor is skipped, and styles other than rpNormal are not
            // scaled.
            if (AStyle == data::rpNormal) {
                if (ASetting.FFactor != 0)
                    v /= ASetting.FFactor;
                if (ASetting.FUnit != 0)
                    v /= ASetting.FUnit;
            }
            return core::format::FormatFloat(numberPattern(*ACell, true), v);
        case data::dtDate: {
            const std::string text = data::ValueToText(value);
            return text == "1900-01-01" || text == "- -" ? std::string() : text;
        }
        case data::dtQuarter:
            return data::ReportPeriodToText(data::ValueToText(value), false);
        case data::dtTable:
        case data::dtHref:
            return ACell->FDisplayText.empty() ? data::ValueToText(value) : ACell->FDisplayText;
        default:
            return data::ValueToText(value);
    }
}

std::string F9ColumnCaption(const data::TZrDataColumn& AColumn, const data::TZrCurrencySetting& ASetting,
                            const data::TZrFieldPlan* APlan, bool AChinese) {
    std::string caption = AColumn.Name();
    // The fixed name is set before the plan lookup, so for these columns the plan is asked for
    // "日期" or "报告期" and not for the column's own name.
    if (AColumn.FSource == data::cstAttribute) {
        if (AColumn.FDataType == data::dtDate)
            caption = "日期";
        else if (AColumn.FDataType == data::dtQuarter)
            caption = "报告期";
    }
    if (const data::TZrField* field = APlan ? APlan->FieldByName(caption) : nullptr) {
        caption = AChinese ? field->NameCN() : field->NameEN();
        for (int i = 0; i < field->FIndent && i < 16; ++i)
            caption = "　" + caption;
    }
    std::string unit;
    if (AColumn.FDataType == data::dtCurrency)
        unit = ASetting.FUnitDesc + ASetting.FDesCurrencyDesc;
    else
        unit = AColumn.FAttributes.Exists("unitCaption") ? AColumn.FAttributes.ValueByName("unitCaption")
                                                         : AColumn.FAttributes.ValueByName("unit");
    if (!unit.empty())
        caption += "(" + unit + ")";
    int indent = 0;
    // One character that is no digit voids the whole indent: "2" gives two spaces, "2a" none. The
    // loop below stops at 16 spaces.
    for (char c : AColumn.FAttributes.ValueByName("indent"))
        if (c >= '0' && c <= '9')
            indent = indent * 10 + (c - '0');
        else {
            indent = 0;
            break;
        }
    std::string out;
    for (int i = 0; i < indent && i < 16; ++i)
        out += "　";
    return out + caption;
}

}  // namespace deepinfo::ui
