/*
 * Turns result texts into sizes, order, colours and hints by plain calculation, with no state kept
 * between calls, so the functions can be called in any order. TextUnits is the common measure of
 * width: MeasureHeader scales it to pixels and ResultCellHint breaks lines by it.
 * CompareResultCells and ResultCellLook read right-aligned cells as numbers in the same way,
 * through trim and Variant, and both fall back quietly when the conversion throws.
 */
#include "screener/pages/ResultView.h"

#include <algorithm>
#include <vector>

#include "core/format/ZrFormat.h"
#include "core/ui/TextOrder.h"
#include "platform/text/Text.h"
#include "screener/engine/Variant.h"

namespace screener::pages {

std::string ResultHintText(int AMatches, int ATotal) {
    // No scope gives no ratio rather than a division by zero.
    const double ratio = ATotal > 0 ? 100.0 * AMatches / ATotal : 0.0;
    return core::format::Format("选中数量：%d，总数：%d，选中比例：%.2f％", {AMatches, ATotal, ratio});
}

int TextUnits(const std::string& AText) {
    int units = 0;
    // A character outside the basic plane arrives as two halves: the high one adds 2 and the low
    // one is skipped. "a中" gives 1 + 2 = 3.
    for (char16_t c : platform::text::utf8ToUtf16(AText))
        if (c < 0xDC00 || c > 0xDFFF)  // a surrogate pair is one character
            units += c < 0x100 ? 1 : 2;
    return units;
}

THeaderSize MeasureHeader(const std::string& ACaption, bool AParamsShown, int AA, int AH, int ATreeColumn) {
    // Starts with one empty line, so back() is valid at once and an empty caption still counts as
    // one line.
    std::vector<std::string> lines{std::string()};
    for (char c : ACaption) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    THeaderSize size;
    if (AParamsShown) {
        int widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, TextUnits(line));
        size.Height = static_cast<int>(lines.size()) * (AH + 2) + 2;
        size.Width = widest * (AA + 1);
    } else {
        size.Height = AH + 6;
        size.Width = TextUnits(ACaption) * (AA + 1);
    }
    size.Height = std::max(size.Height, kHeaderDefaultHeight);
    size.Width =
        (ATreeColumn == 1 || ATreeColumn == 2) ? kCodeNameColumnWidth : std::max(size.Width, kHeaderDefaultMinWidth);
    return size;
}

int CompareResultCells(const std::string* AText1, const std::string* AText2, int AColumn, bool ARightAligned) {
    if (AColumn == 0 || !AText1 || !AText2)
        return 0;
    if (ARightAligned) {
        const std::string_view t1 = platform::text::trim(*AText1);
        const std::string_view t2 = platform::text::trim(*AText2);
        // An empty text against "5" gives 0 - 1 = -1 and sorts first; two empty texts give 0.
        if (t1.empty() || t2.empty())
            return (t1.empty() ? 0 : 1) - (t2.empty() ? 0 : 1);
        try {
            const double v1 = engine::ToDouble(engine::Variant::FromUtf8(t1));
            const double v2 = engine::ToDouble(engine::Variant::FromUtf8(t2));
            return v1 < v2 ? -1 : v1 > v2 ? 1 : 0;
        } catch (const std::exception&) {
            // A text that is no number compares as text.
        }
    }
    return core::ui::CompareUserText(*AText1, *AText2);
}

TCellSpan ResultCellFill(int ALeft, int ARight) { return {std::max(0, ALeft - 4), ARight + 4}; }

TCellLook ResultCellLook(int ARow, int AColumn, bool ASelected, bool ATreeFocused, bool ARightAligned,
                         const std::string& AText) {
    TCellLook look;
    look.Bold = AColumn <= 2;
    // Selection is tested first, so it overrides both the button face of column 0 and the row
    // striping.
    if (ASelected)
        look.Background = ATreeFocused ? TCellBackground::SelectedFocused : TCellBackground::SelectedUnfocused;
    else if (AColumn == 0)
        look.Background = TCellBackground::ButtonFace;
    else
        look.Background = ARow % 2 == 1 ? TCellBackground::TextArea : TCellBackground::EvenRow;
    if (ARightAligned) {
        const std::string_view t = platform::text::trim(AText);
        if (!t.empty()) {
            try {
                look.Red = engine::ToDouble(engine::Variant::FromUtf8(t)) < 0;
            } catch (const std::exception&) {
                // A text that is no number keeps the plain colour.
            }
        }
    }
    return look;
}

TTriangle HeaderTriangle(int ARight, int ATop, int AHeight, bool AUp) {
    constexpr int kBox = 15, kSize = 6;
    // With ARight 100, ATop 0 and AHeight 17 the box starts at 80 and the triangle at x 84, y 5.
    const int boxLeft = ARight - 5 - kBox;
    const int left = boxLeft + (kBox - kSize) / 2;
    const int top = ATop + (AHeight - kSize) / 2;
    if (AUp)
        return {{left, left + kSize / 2, left + kSize}, {top + kSize, top, top + kSize}};
    return {{left, left + kSize / 2, left + kSize}, {top, top + kSize, top}};
}

std::string ResultCellHint(const std::string& AText) {
    std::string out;
    int total = 0, line = 0;
    std::size_t i = 0;
    while (i < AText.size()) {
        // One UTF-8 character at a time.
        std::size_t len = 1;
        const unsigned char lead = static_cast<unsigned char>(AText[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        const std::string ch = AText.substr(i, len);
        i += len;
        const int units = TextUnits(ch);
        total += units;
        line += units;
        out += ch;
        // A 2-unit character can step from 39 to 41, hence remainder 1 beside 0. The test on line
        // stops a second break when 40 has just broken and the next character makes 41.
        if ((total % 40 == 0 || total % 40 == 1) && line > 38) {
            out += "\r\n";
            line = 0;
        }
    }
    // The trimmed view points into out, so it is copied before out goes.
    return std::string(platform::text::trim(out));
}

}  // namespace screener::pages
