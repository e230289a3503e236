/*
 * Computes the decisions behind the bond-analysis pages as free functions: texts and numbers go
 * in, and commands, messages, columns or chart points come out. Bond codes pass through CodeList
 * into the command builders, which answer a value they cannot send with an empty string, so an
 * empty command means that no query should run. In the comparison, bond i owns the four columns
 * from 4*i+2 on (net price, dirty price, yield, curve yield), and the same four 20 columns further
 * right hold its differences. BACompareDifferences has to fill that right half before
 * BACompareSeries reads it in difference mode. BACompareLayout and BACompareSeries compute the
 * same column numbers separately and must stay in step.
 */
#include "bond/analysis/uZrBARules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "bond/base/uZrB1CommandText.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/yieldcurve/uZrYCDataDefine.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoReport.h"

namespace bond::analysis {

namespace {

using core::format::FormatFloat;

// Five bonds with four columns each take columns 2..21, so their differences land in 22..41 and a
// full row needs 42 cells. A sixth bond would change both numbers as well as the limits of 5 in
// the loops below.
constexpr int kDiffOffset = 20;
constexpr int kRowWidth = 42;

// A short row reads as empty text instead of running past its end, so callers need not check a
// row's width first.
std::string Text(const TBARow& ARow, int ACol) {
    return ACol >= 0 && ACol < static_cast<int>(ARow.size()) ? ARow[ACol] : std::string();
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again.
std::string Replace(std::string AText, std::string_view AWhat, std::string_view AWith) {
    for (std::size_t p = AText.find(AWhat); p != std::string::npos; p = AText.find(AWhat, p + AWith.size()))
        AText.replace(p, AWhat.size(), AWith);
    return AText;
}

// Seven per UTF-16 unit plus a margin of 5, so a Chinese character counts as one unit and not as
// its three UTF-8 bytes: "净价(元)" has 5 units and gives 40.
int CaptionWidth(const std::string& ACaption) {
    return 7 * static_cast<int>(platform::text::utf16Length(ACaption)) + 5;
}

// A number cut to four decimals as "0.0000" shows it: its ten-thousandths
// are whole, so they are printed as they stand (FormatFixed for the rest).
std::string Fixed4OfCut(double ACut) {
    // Written as a negated comparison so that NaN goes this way too, along with infinities. Below
    // the limit the scaled value stays under 1e14, which fits a long long and the buffer.
    if (!(std::fabs(ACut) < 1e10))
        return core::format::FormatFixed(ACut, 4);
    // Rounded and not truncated, because a cut value times 10000 may lie a hair beside its whole
    // number. For -12.3456, n is -123456, the part before the point is 12 and f is 3456. A
    // negative zero gives n = 0 and so gets no minus sign.
    const long long n = std::llround(ACut * 10000);
    const unsigned long long a = static_cast<unsigned long long>(n < 0 ? -n : n);
    char buf[32];
    char* p = buf;
    if (n < 0)
        *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, a / 10000).ptr;
    *p++ = '.';
    const unsigned long long f = a % 10000;
    // The four digits are taken one by one to keep leading zeros: 0.05 has f = 500 and prints as
    // 0, 5, 0, 0.
    for (const unsigned long long d : {f / 1000, f / 100 % 10, f / 10 % 10, f % 10})
        *p++ = static_cast<char>('0' + d);
    return std::string(buf, p);
}

// A display text as "0.0000" shows its number: a plain decimal (digits
// without leading zeros, at most four places) is padded; anything else goes
// through FormatFixed.
std::string Fixed4OfText(std::string_view AText, double AValue) {
    const std::string_view t = platform::text::trim(AText);
    const bool negative = !t.empty() && t[0] == '-';
    const std::string_view digits = t.substr(negative ? 1 : 0);
    const std::size_t dot = digits.find('.');
    const std::string_view whole = digits.substr(0, dot);
    const std::string_view places = dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1);
    const auto allDigits = [](std::string_view v) {
        return std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Padding is right only where no rounding or rewriting is needed. "3.25", "-5" and "5."
    // qualify; ".5", "007", "1e3" and "1.23456" do not. A zero value is left out so that a text
    // such as "-0" is not padded with its sign kept.
    const bool plain = !whole.empty() && whole.size() < 16 && allDigits(whole) && allDigits(places) &&
                       places.size() <= 4 && (whole.size() == 1 || whole[0] != '0') && AValue != 0;
    if (!plain)
        return core::format::FormatFixed(AValue, 4);
    std::string out(t);
    if (dot == std::string_view::npos)
        out += '.';
    // The count cannot wrap below zero, as a plain text has at most four places. "3.25" gets two
    // zeros, "-5" first gets its point and then four.
    out.append(4 - places.size(), '0');
    return out;
}

// Comma-joined codes, or nullopt when one may not stand in a command.
std::optional<std::string> CodeList(const std::vector<std::string>& ACodes) {
    // An empty list gives an empty string, not nullopt, so callers have to test for both.
    std::string s;
    for (const std::string& code : ACodes) {
        // A comma inside a code would read as two codes in the joined list. One unfit code refuses
        // the whole list, so a query never silently covers fewer bonds than were chosen.
        if (code.empty() || code.find(',') != std::string::npos || !base::IsSafeB1CommandValue(code))
            return std::nullopt;
        if (!s.empty())
            s += ',';
        s += code;
    }
    return s;
}

std::string Ymd(int AYmd) { return std::to_string(AYmd); }

// Splits 20240229 into 2024, 2 and 29. The callers here test the number with ValidYmd first.
TDateTime DateOfYmd(int AYmd) { return core::format::EncodeDate(AYmd / 10000, AYmd / 100 % 100, AYmd % 100); }

bool ValidYmd(int AYmd) { return core::format::IsValidDate(AYmd / 10000, AYmd / 100 % 100, AYmd % 100); }

}  // namespace

// --- texts and cells -------------------------------------------------------------

std::string GetBATextBefore(std::string_view AText, std::string_view ASeparator) {
    const std::size_t p = ASeparator.empty() ? std::string_view::npos : AText.find(ASeparator);
    return p == std::string_view::npos ? std::string() : std::string(AText.substr(0, p));
}

// The separator's size counts bytes, so the full-width dash used by BARiskTitles counts as three.
// If " - " is not found in "abc", the result starts at offset 2 and is "c".
std::string GetBATextAfter(std::string_view AText, std::string_view ASeparator) {
    const std::size_t p = ASeparator.empty() ? std::string_view::npos : AText.find(ASeparator);
    if (p != std::string_view::npos)
        return std::string(AText.substr(p + ASeparator.size()));
    // Without the separator: from the position of its length on (1-based).
    const std::size_t from = ASeparator.empty() ? 0 : ASeparator.size() - 1;
    return from < AText.size() ? std::string(AText.substr(from)) : std::string();
}

// The prompt kBAPrompt has no "[", so a slot still showing it gives an empty code; BACompareBonds
// and BASensitivityBonds rely on this to skip unfilled slots.
std::string BABondCode(std::string_view AText) {
    return std::string(platform::text::trim(GetBATextBefore(AText, "[")));
}

// Drops every "]" and not just the last one. A text without "[" comes back whole as the name,
// although BABondCode finds no code in it.
std::string BABondName(std::string_view AText) {
    std::string name = GetBATextAfter(AText, "[");
    name.erase(std::remove(name.begin(), name.end(), ']'), name.end());
    return name;
}

double BACellFloat(const std::optional<double>& AValue) {
    // Not finite covers what lies beyond the largest double.
    if (!AValue || !std::isfinite(*AValue) || screener::broker::IsNullDouble(*AValue))
        return 0;
    return *AValue;
}

// --- sector tree ------------------------------------------------------------------

unsigned BASectorMask(unsigned AMask) { return (AMask & 0xFFFFFu) | (((AMask >> 21) & 1u) << 20); }

std::vector<int> BATrimmedNodes(const std::vector<TBATreeNode>& ANodes) {
    std::vector<bool> removed(ANodes.size(), false);
    for (const char* name : {"转债类", "回购类", "存款类"}) {
        // A name that occurs only inside an already removed branch is passed over, and the search
        // goes on to the next node with that text.
        for (std::size_t i = 0; i < ANodes.size(); ++i) {
            if (removed[i] || ANodes[i].Text != name)
                continue;
            removed[i] = true;
            // In tree order a node's descendants follow it directly with greater depths, so the
            // first node at the same or a lower depth ends the branch. With depths 1, 2, 3, 1, a
            // match on the first node removes the first three.
            for (std::size_t j = i + 1; j < ANodes.size() && ANodes[j].Depth > ANodes[i].Depth; ++j)
                removed[j] = true;
            break;
        }
    }
    // The indexes come out in ascending order, so deleting from the last to the first keeps the
    // remaining ones valid.
    std::vector<int> out;
    for (std::size_t i = 0; i < removed.size(); ++i)
        if (removed[i])
            out.push_back(static_cast<int>(i));
    return out;
}

// --- bond slots ----------------------------------------------------------------------

TBASlotPick BAPickSlots(const std::array<std::string, 5>& ACodes, int ASlot, std::string_view AItems) {
    TBASlotPick r;
    r.Codes = ACodes;
    // A slot outside 1..5 gives Ok = false with an empty Message and the codes unchanged.
    if (ASlot < 1 || ASlot > 5)
        return r;
    std::vector<std::string> items;
    // The last item has no comma behind it, so the end of the text stands in for one; from then
    // becomes size + 1 and ends the loop. Blank items, as in "a[x],,b[y]", are skipped.
    for (std::size_t from = 0; from <= AItems.size();) {
        const std::size_t comma = std::min(AItems.find(',', from), AItems.size());
        const std::string_view item = platform::text::trim(AItems.substr(from, comma - from));
        if (!item.empty())
            items.emplace_back(item);
        from = comma + 1;
    }
    std::vector<std::string> codes;
    for (const std::string& item : items)
        codes.push_back(BABondCode(item));
    const int m = static_cast<int>(codes.size());
    // The 0-based slots that the pick overwrites. Slot 4 with three items gives 3..5: the first
    // two items fill slots 4 and 5 and the third has no place.
    const int first = ASlot - 1, last = ASlot + m - 2;
    for (int i = 0; i < 5; ++i) {
        if (ACodes[i].empty() || (i >= first && i <= last))
            continue;
        // Only slots that keep their code are checked, so choosing a bond again in its own slot is
        // allowed. Items beyond slot 5 count here too and can refuse the pick. Nothing has been
        // written yet, so a refusal returns the old codes without edits.
        if (std::find(codes.begin(), codes.end(), ACodes[i]) != codes.end()) {
            r.Message = "债券[" + ACodes[i] + "]重复!";
            return r;
        }
    }
    for (int k = 0; k < m && first + k < 5; ++k) {
        r.Codes[first + k] = codes[k];
        r.Edits.emplace_back(ASlot + k, items[k]);
    }
    r.Ok = true;
    return r;
}

// The benchmark's tick is not looked at; its code alone decides. If slot 0 has no code, the other
// slots come back without 0 in front.
std::vector<int> BACompareBonds(const std::array<TBASlot, 5>& ASlots, bool ACurveChosen) {
    std::vector<int> bonds;
    for (int i = 1; i < 5; ++i)
        if (ASlots[i].Ticked && !BABondCode(ASlots[i].Text).empty())
            bonds.push_back(i);
    if ((!bonds.empty() || ACurveChosen) && !BABondCode(ASlots[0].Text).empty())
        bonds.insert(bonds.begin(), 0);
    return bonds;
}

// Unlike in BACompareBonds, slot 0 is an ordinary slot here and needs its tick.
std::vector<int> BASensitivityBonds(const std::array<TBASlot, 5>& ASlots) {
    std::vector<int> bonds;
    for (int i = 0; i < 5; ++i)
        if (ASlots[i].Ticked && !BABondCode(ASlots[i].Text).empty())
            bonds.push_back(i);
    return bonds;
}

// --- comparison ---------------------------------------------------------------------

std::string BACompareCheck(bool AHasBenchmark, int ABeginYmd, int AEndYmd) {
    if (!AHasBenchmark)
        return "请选择基准债券";
    // As yyyymmdd the numbers sort like dates, so a plain comparison gives their order. An
    // impossible date gets the same message as a reversed range, and the date arithmetic below
    // only sees valid ones.
    if (!ValidYmd(ABeginYmd) || !ValidYmd(AEndYmd) || AEndYmd < ABeginYmd)
        return "截止日期不能小于起始日期!";
    // Three years back from the end; 29 February goes to the 28th.
    int y = AEndYmd / 10000 - 3, mo = AEndYmd / 100 % 100, d = AEndYmd % 100;
    // An end of 20240229 leads to 29 February 2021, which does not exist, so the earliest begin
    // becomes 20210228. A begin exactly on the limit passes.
    if (!core::format::IsValidDate(y, mo, d))
        d = 28;
    if (DateOfYmd(ABeginYmd) < core::format::EncodeDate(y, mo, d))
        return "请选择三年内数据!";
    return {};
}

std::string BABondGridParams(const std::vector<std::string>& ACodes) {
    const std::optional<std::string> codes = CodeList(ACodes);
    if (!codes || codes->empty())
        return {};
    base::TZrB1CommandText t{std::string()};
    // The key's spelling differs between the commands (zelmcode, zelmCode, zelmCodes,
    // zelmCodeList), so each builder has to keep its own.
    t.Add("zelmcode", *codes);
    return t.AnyRefused() ? std::string() : t.Text();
}

std::string BACompareParams(const std::vector<std::string>& ACodes, int ABeginYmd, int AEndYmd,
                            std::string_view ACurveId) {
    const std::optional<std::string> codes = CodeList(ACodes);
    if (!codes || codes->empty())
        return {};
    base::TZrB1CommandText t{std::string()};
    t.Add("zelmCode", *codes);
    t.Add("startDate", Ymd(ABeginYmd));
    t.Add("endDate", Ymd(AEndYmd));
    if (!ACurveId.empty())
        t.Add("curveID", ACurveId);
    // CodeList has tested the codes but not the curve, so a refused curve id shows up only here.
    if (t.AnyRefused())
        return {};
    return ACurveId.empty() ? t.Text() + " " : t.Text();
}

// Matches BACompareDifferences, which multiplies only yields by 100; price differences stay in
// yuan.
std::string BACompareUnit(TBACompareType AType, TBACompareMode AMode) {
    if (AType != TBACompareType::Yield)
        return "(元)";
    return AMode == TBACompareMode::Difference ? "(bp)" : "(%)";
}

std::string BACompareTitle(TBACompareType AType, TBACompareMode AMode) {
    const std::string t = std::string("债券比较分析(") + kBACompareTypes[static_cast<int>(AType)] +
                          kBACompareModes[static_cast<int>(AMode)] + ")";
    // In raw mode the mode's text shortens to "比较"; the difference text does not contain the
    // removed word and stays as it is. The enum values index both caption arrays, so their orders
    // must agree.
    return Replace(t, "原始值", "");
}

void BACompareDifferences(std::vector<TBARow>& ARows, int ABondCount, bool AWithCurve) {
    // Kept across the rows, one for each raw column, so that a row without a benchmark or curve
    // value reuses the last one seen above it. Row order therefore matters, and rows before the
    // first such value show no difference.
    std::array<std::optional<double>, 51> bases{};
    auto cut = [](double d) { return std::trunc(d * 10000) / 10000; };
    for (TBARow& row : ARows) {
        // Widened before any reference into the row is taken, since resizing could move the cells.
        if (static_cast<int>(row.size()) < kRowWidth)
            row.resize(kRowWidth);
        // Copies the benchmark's own values to columns 22..25. With a curve, the loop below then
        // overwrites column 25 with the benchmark's yield minus its curve.
        for (int k = 2; k <= 5; ++k) {
            const std::optional<double> v = platform::text::parseDecimal(row[k]);
            row[kDiffOffset + k] = v ? Fixed4OfText(row[k], *v) : kBANoValue;
        }
        for (int j = 0; j < ABondCount && j < 5; ++j) {
            for (int k = 2; k <= 5; ++k) {
                if ((k < 5 && j == 0) || (k == 5 && !AWithCurve))
                    continue;
                const int c = 4 * j + k;
                // For k below 5 the difference is this bond's value minus the benchmark's; for k =
                // 5 it is the bond's yield minus the curve value beside it. With j = 1 and k = 4,
                // a bond yield of 3.5 in column 8 against 3.25 in column 4 gives 0.25, then 25
                // basis points, and "25.0000" in column 28.
                const std::string& aText = k < 5 ? row[k] : row[c];
                const std::string& bText = k < 5 ? row[c] : row[c - 1];
                if (const std::optional<double> a = platform::text::parseDecimal(aText))
                    bases[c] = a;
                // Only the subtracted side is carried forward; a bond without a value of its own
                // in this row gets the no-value sign.
                const std::optional<double> b = platform::text::parseDecimal(bText);
                if (!b || !bases[c]) {
                    row[kDiffOffset + c] = kBANoValue;
                    continue;
                }
                double d = *b - *bases[c];
                if (k >= 4)
                    d *= 100;
                row[kDiffOffset + c] = Fixed4OfCut(cut(d));
            }
        }
    }
}

std::vector<TBAColumn> BACompareLayout(TBACompareType AType, TBACompareMode AMode,
                                       const std::vector<std::string>& ANames, bool AWithCurve) {
    std::vector<TBAColumn> cols;
    const bool diff = AMode == TBACompareMode::Difference;
    const int offset = diff ? kDiffOffset : 0;
    const std::string unit = BACompareUnit(AType, AMode);
    const std::string benchmark = ANames.empty() ? std::string() : ANames[0];
    auto add = [&](int AIndex, std::string ACaption) {
        // Measured first, because the caption is moved away in the next statement.
        const int w = CaptionWidth(ACaption);
        cols.push_back({AIndex, std::move(ACaption), w});
    };
    for (int i = 0; i < static_cast<int>(ANames.size()) && i < 5; ++i) {
        const std::string& name = ANames[i];
        int column = 4 * i + 2 + offset;
        if (AType == TBACompareType::Yield) {
            column = 4 * i + 4 + offset;
            // The curve column is added before the bond's yield column, the same order as in
            // BACompareSeries.
            if (AWithCurve)
                add(4 * i + 5 + offset, diff ? "[" + name + "-收益率曲线]" + unit : name + "收益率曲线" + unit);
        } else if (AType == TBACompareType::DirtyPrice) {
            column = 4 * i + 3 + offset;
        }
        // In difference mode the benchmark's yield column still holds its own yield, so it is
        // captioned in percent and not in basis points.
        if (diff && i == 0 && AType == TBACompareType::Yield)
            add(column, name + "(%)");
        else if (diff && i > 0)
            add(column, "[" + name + "-" + benchmark + "]" + unit);
        else
            add(column, name + unit);
    }
    return cols;
}

std::optional<TDateTime> BADateOf(std::string_view AText) {
    std::string digits;
    for (const char c : platform::text::trim(AText)) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != '-' && c != '/')
            return std::nullopt;
    }
    // Month and day need two digits each: "2024-1-5" leaves only six digits and is refused, while
    // "2024/01/05" becomes 20240105.
    if (digits.size() != 8)
        return std::nullopt;
    const int ymd = platform::text::parseInt32(digits).value_or(0);
    if (!ValidYmd(ymd))
        return std::nullopt;
    return DateOfYmd(ymd);
}

std::vector<TBASeries> BACompareSeries(const std::vector<TBARow>& ARows, int ABondCount, TBACompareType AType,
                                       TBACompareMode AMode, bool AWithCurve) {
    std::vector<TBASeries> series;
    const bool diff = AMode == TBACompareMode::Difference;
    const int offset = diff ? kDiffOffset : 0;
    for (int i = 0; i < ABondCount && i < 5; ++i) {
        if (AType == TBACompareType::Yield) {
            if (AWithCurve)
                series.push_back({i, true, 4 * i + 5 + offset, {}});
            series.push_back({i, false, 4 * i + 4 + offset, {}});
        } else {
            series.push_back({i, false, 4 * i + (AType == TBACompareType::NetPrice ? 2 : 3) + offset, {}});
        }
    }
    for (const TBARow& row : ARows) {
        const std::string label = Text(row, kBATradeDateColumn);
        const std::optional<TDateTime> x = BADateOf(label);
        // A row without a readable trade date has no place on the x axis and is left out of every
        // series.
        if (!x)
            continue;
        for (TBASeries& s : series) {
            std::optional<double> y = platform::text::parseDecimal(Text(row, s.Column));
            // The no-value sign from BACompareDifferences is no number, so such cells add no
            // point. The benchmark's zero line likewise has points only where the benchmark has a
            // value.
            if (!y || screener::broker::IsNullDouble(*y))
                continue;
            // The benchmark is the zero line of the yield differences.
            if (diff && s.Bond == 0 && !s.Curve && AType == TBACompareType::Yield)
                y = 0;
            s.Points.push_back({label, *x, *y});
        }
    }
    return series;
}

// --- sensitivity -------------------------------------------------------------------

TBAFieldMessage BASensitivityCheck(double ANetPrice, double ARange, double AStep) {
    // The negated form refuses NaN as well as zero and negative numbers.
    if (!(ARange > 0))
        return {"变动幅度不能小于等于0", 1};
    if (!(AStep > 0))
        return {"变动间隔不能小于等于0", 2};
    // Keeps the lowest price that BASensitivityParams sends, price minus range, from falling below
    // zero; a range equal to the price is allowed.
    if (ARange > ANetPrice)
        return {"'变动幅度'不能大于'净价价格'", 0};
    return {};
}

double BAClampToLimit(double AValue) { return AValue > 200 ? 200 : AValue; }

std::string BASensitivityParams(const std::vector<std::string>& ACodes, int ABalanceYmd, double ANetPrice,
                                double ARange, std::string_view AStepText) {
    const std::optional<std::string> codes = CodeList(ACodes);
    const std::optional<double> step = platform::text::parseDecimal(AStepText);
    if (!codes || codes->empty() || !step)
        return {};
    base::TZrB1CommandText t{std::string()};
    t.Add("zelmCodes", *codes);
    t.Add("balanceDate", Ymd(ABalanceYmd));
    t.AddNumber("minNetPrice", ANetPrice - ARange);
    t.AddNumber("maxNetPrice", ANetPrice + ARange);
    // The number was parsed only to prove that the text is one; the text itself is sent, so the
    // step keeps the digits shown. A price of 100 with a range of 5 asks for 95 to 105.
    t.Add("priceInterval", platform::text::trim(AStepText));
    return t.AnyRefused() ? std::string() : t.Text() + " ";
}

TBAAxes BASensitivityAxes(int AItem) {
    // Row i belongs to entry i of kBASensitivityItems, X before Y, so both must be changed
    // together. Item 2 gives the bottom title "收益率(%)" and the left text "久期".
    static const char* const cols[4][4] = {{"netPrice", "ytm", "(元)", "(%)"},
                                           {"dirtyPrice", "ytm", "(元)", "(%)"},
                                           {"ytm", "macDuration", "(%)", ""},
                                           {"ytm", "modifyDuration", "(%)", ""}};
    const int i = std::clamp(AItem, 0, 3);
    const std::string item = kBASensitivityItems[i];
    return {cols[i][0], cols[i][1], "债券敏感性分析(" + item + ")", GetBATextBefore(item, " - ") + cols[i][2],
            GetBATextAfter(item, " - ") + cols[i][3]};
}

double BACut4(double AValue) {
    // Cutting the sentinel could change it, and later null tests would then take it for a real
    // value.
    return screener::broker::IsNullDouble(AValue) ? AValue : std::trunc(AValue * 10000) / 10000;
}

// --- risk and return --------------------------------------------------------------------

std::string BARiskWaveColumn(TWaveRateType AType, TWaveRateSpace ASpace) {
    static const char* const types[] = {"NetPrice", "FullPrice", "YTM"};
    static const char* const spaces[] = {"10", "30", "60", "120", "250"};
    return std::string("waveRate") + types[static_cast<int>(AType)] + spaces[static_cast<int>(ASpace)];
}

// Decided by the caption's wording, while BARiskColumns tests the kinds themselves. Both now name
// the same two kinds, so a reworded caption has to keep the word for volatility.
bool BARiskShowsWave(TRiskReturnKind AKind) {
    return std::string_view(kBARiskItems[static_cast<int>(AKind)]).find("波动率") != std::string_view::npos;
}

TBARiskTitles BARiskTitles(TRiskReturnKind AKind, std::string_view ASector) {
    const std::string compare = kBARiskItems[static_cast<int>(AKind)];
    auto withUnit = [](std::string APart) {
        if (APart.find("波动率") != std::string::npos || APart.find("收益率") != std::string::npos)
            return APart + "(%)";
        if (APart.find("剩余期限") != std::string::npos)
            return APart + "(年)";
        return APart;
    };
    // Captions read "Y － X", so the part behind the dash goes to the bottom axis. "波动率 － 剩余期限"
    // gives "剩余期限(年)" below and "波动率(%)" on the left; durations get no unit.
    return {"(" + std::string(ASector) + "板块)债券" + compare,
            withUnit(std::string(platform::text::trim(GetBATextAfter(compare, "－")))),
            withUnit(std::string(platform::text::trim(GetBATextBefore(compare, "－"))))};
}

std::vector<std::string> BARiskColumns(TRiskReturnKind AKind, TWaveRateType AType, TWaveRateSpace ASpace) {
    std::vector<std::string> cols = {"ReturnRate",  "RemainYear",        "LongTerm",   "ModifyLongTerm", "BondKind",
                                     "TradeMarket", "CalcInterestStyle", "TicketRate", "Payfrequency",   "NextDay"};
    if (AKind == TRiskReturnKind::riWaveRemainYear || AKind == TRiskReturnKind::riReturnWave)
        cols.push_back(BARiskWaveColumn(AType, ASpace));
    return cols;
}

int BARiskColumnWidth(std::string_view ACaption) {
    if (ACaption == "付息次数(次/年)" || ACaption == "到期收益率(%)")
        return 110;
    // Twelve units give 90, while eleven give 82 and are raised to 85. The two captions above
    // would also end at 85 by this formula.
    return std::max(85, static_cast<int>(std::trunc(platform::text::utf16Length(ACaption) * 7.5)));
}

TBARiskPoint BARiskPointOf(TRiskReturnKind AKind, const TBARiskBond& ABond) {
    TBARiskPoint p;
    const char* xLine = "";
    // Four of the five kinds plot the yield on Y; only riWaveRemainYear replaces this label.
    const char* yLine = "到期收益率(%): ";
    switch (AKind) {
        case TRiskReturnKind::riReturnRemainYear:
            p.X = ABond.RemainYear, p.Y = ABond.Return, xLine = "剩余年限(年):  ";
            break;
        case TRiskReturnKind::riWaveRemainYear:
            p.X = ABond.RemainYear, p.Y = ABond.Wave, xLine = "剩余年限(年): ", yLine = "波动率(%):    ";
            break;
        case TRiskReturnKind::riReturnTerm:
            p.X = ABond.Duration, p.Y = ABond.Return, xLine = "久期:          ";
            break;
        case TRiskReturnKind::riReturnModifyTerm:
            p.X = ABond.ModifiedDuration, p.Y = ABond.Return, xLine = "修正久期:      ";
            break;
        case TRiskReturnKind::riReturnWave:
            p.X = ABond.Wave, p.Y = ABond.Return, xLine = "波动率(%):      ";
            break;
    }
    auto n = [](double v) { return core::format::FormatFixed(v, 4); };
    const char cr = '\r';
    p.Hint = std::string("债券代码:     ") + ABond.Code + cr + "债券简称:     " + ABond.Name + cr +
             "债券类型:     " + ABond.Kind + cr + "利率类型:     " + ABond.InterestStyle + cr +
             "票面利率(%):  " + n(ABond.Coupon) + cr + "剩余年限:     " + n(ABond.RemainYear) + cr +
             "付息次数(年): " + ABond.Frequency + cr + "下一付息日:   " + ABond.NextDay + cr +
             "交易市场:     " + ABond.Market + cr + cr + "比较分析数据" + cr + xLine + n(p.X) + cr + yLine + n(p.Y);
    // The hint is filled in even for a point that is not shown, so callers have to test Shown
    // before drawing.
    p.Shown = p.X != 0 && p.Y != 0;
    return p;
}

std::string BARiskParams(const std::vector<std::string>& ACodes, int AAnalyseYmd) {
    const std::optional<std::string> codes = CodeList(ACodes);
    if (!codes || codes->empty())
        return {};
    base::TZrB1CommandText t{std::string()};
    t.Add("zelmCodes", *codes);
    t.Add("analyseDate", Ymd(AAnalyseYmd));
    // Ends without the blank that BASensitivityParams and BAFlowParams append.
    return t.AnyRefused() ? std::string() : t.Text();
}

// --- liquidity -----------------------------------------------------------------------------

TBAWeights BAWeightsAfterChange(double AVolume, double ATradeDays) {
    TBAWeights w;
    // The turnover weight is whatever the other two leave of 100: 50 and 30 leave "20.00", and
    // exactly 0 is still accepted. 80 and 30 would leave -10, so all three are reset to values
    // that differ from the defaults in TBAWeights.
    const double rest = 100 - (ATradeDays + AVolume);
    if (rest < 0) {
        w.Volume = 40;
        w.TradeDays = 30;
        w.Turnover = "30";
        w.Refused = true;
        return w;
    }
    w.Volume = AVolume;
    w.TradeDays = ATradeDays;
    w.Turnover = FormatFloat("0.00", rest);
    return w;
}

std::string BAWeightsText(const TBAWeights& AWeights) {
    return "成交量权重: " + core::format::FormatFixed(AWeights.Volume, 2) +
           "%; 成交天数权重: " + core::format::FormatFixed(AWeights.TradeDays, 2) +
           "%; 换手率权重: " + AWeights.Turnover + "%";
}

std::string BAFlowParams(const std::vector<std::string>& ACodes, int ABeginYmd, int AEndYmd,
                         const TBAWeights& AWeights) {
    const std::optional<std::string> codes = CodeList(ACodes);
    const std::optional<double> turnover = platform::text::parseDecimal(AWeights.Turnover);
    if (!codes || codes->empty() || !turnover)
        return {};
    base::TZrB1CommandText t{std::string()};
    t.Add("zelmCodeList", *codes);
    t.Add("beginDate", Ymd(ABeginYmd));
    t.Add("endDate", Ymd(AEndYmd));
    // Weights are held in percent and sent as fractions, 30 as 0.3. The turnover weight exists
    // only as its display text, which is why it is parsed back above.
    t.AddNumber("volumeWeight", AWeights.Volume / 100);
    t.AddNumber("tradeDaysWeight", AWeights.TradeDays / 100);
    t.AddNumber("turnoverRateWeight", *turnover / 100);
    return t.AnyRefused() ? std::string() : t.Text() + " ";
}

}  // namespace bond::analysis
