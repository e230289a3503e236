/*
 * Turns queued orders into rows of text cells with colour classes, in two forms: a grid whose
 * columns follow the pane's width, and a fixed grid of five columns. Both builders take
 * background, text colour and hint from QueueCell and then write the size themselves. No state is
 * kept between calls; the counted and sum results of the first form are what OrderQueueTitle needs
 * for its average.
 */
#include "quotes/widgets/OrderQueueLayout.h"

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <utility>

namespace quotes::widgets {

namespace {

// Limits counted orders, not cells: filled and withdrawn orders take a cell without using up the
// limit.
constexpr int kMaxCounted = 50;
// Both thresholds are compared with the raw Count, not with the formatted text, so a format that
// scales sizes does not shift them.
constexpr std::int32_t kLargeOrder = 100000;
constexpr std::int32_t kVeryLargeOrder = 500000;

// The number a size's text shows (a format may group its digits); a text
// that shows none reads as 0.
double ShownNumber(const std::string& AText) { return platform::text::parseGroupedDecimal(AText).value_or(0); }

// Round half to even, as the queue's column count always was.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The colours, background and hint of one order, shared by both queues.
TQueueCell QueueCell(const TQueueOrder& o, bool askSide, const TNumberText& volume, bool& counted) {
    TQueueCell cell;
    counted = true;
    switch (o.ChangeFlag) {
        case 3:
            cell.hint = "成交" + NumberText(volume, o.Volume);
            break;
        case 2:
            cell.back = TQueueBack::Success;
            cell.color = TQueueText::Success;
            cell.behindTextOnly = true;
            counted = false;
            break;
        case -1:
            cell.back = TQueueBack::Recede;
            cell.color = TQueueText::Recede;
            counted = false;
            break;
        case 1:
            cell.back = TQueueBack::Add;
            break;
        default:
            break;
    }
    // Runs after the switch so that size wins over the Add background: a new order of 600000
    // becomes VeryLarge, and one of 150000 on the ask side LargeAsk. Filled and withdrawn orders
    // keep their state's background whatever their size.
    if (o.ChangeFlag != -1 && o.ChangeFlag != 2) {
        if (o.Count >= kVeryLargeOrder)
            cell.back = TQueueBack::VeryLarge;
        else if (o.Count >= kLargeOrder)
            cell.back = askSide ? TQueueBack::LargeAsk : TQueueBack::LargeBuy;
    }
    return cell;
}

}  // namespace

std::string NumberText(const TNumberText& format, double v) { return format ? format(v) : core::format::FloatToStr(v); }

TQueueLayout BuildOrderQueue(int clientWidth, std::span<const TQueueOrder> orders, bool askSide,
                             const TNumberText& volume, const TNumberText& minimum) {
    TQueueLayout q;
    // For a width of 300, H is 129, which gives 3 columns of 43 pixels. Ties go to the even
    // number: a width of 252 gives H = 105 and 2.5, so 2 columns of 52.
    const int H = clientWidth / 2 - 21;
    q.cols = RoundEven(H / 42.0);
    // A narrow pane can round to zero or below, and the column count is a divisor in the next
    // lines.
    if (q.cols < 1)
        q.cols = 1;
    q.cellWidth = H / q.cols;
    const int N = static_cast<int>(orders.size());
    // Rounds up so that a partly filled last row is included: 7 orders in 3 columns give 3 rows.
    int rows = N / q.cols + (N % q.cols > 0 ? 1 : 0);
    if (N == 1)
        rows = 1;
    for (int r = 0; r < rows && q.counted < kMaxCounted; ++r) {
        std::vector<TQueueCell>& row = q.rows.emplace_back();
        for (int c = 0; c < q.cols; ++c) {
            // Reached when the limit falls inside a row. With 60 counted orders in 3 columns the
            // fiftieth is the second cell of row 16, and the third becomes "..."; in 5 columns the
            // fiftieth ends its row, so the outer loop stops without a marker.
            if (q.counted == kMaxCounted) {
                TQueueCell more;
                more.text = "...";
                row.push_back(std::move(more));
                return q;
            }
            const int k = r * q.cols + c;
            if (k >= N)
                break;
            const TQueueOrder& o = orders[k];
            bool counted = true;
            TQueueCell cell = QueueCell(o, askSide, volume, counted);
            cell.text = NumberText(volume, o.Count);
            // Tests the text rather than the number, because a format may round a small non-zero
            // size to 0. Without a minimum format the zero stays.
            if (minimum && ShownNumber(cell.text) == 0)
                cell.text = minimum(o.Count);
            row.push_back(std::move(cell));
            // The sum and the count grow together, so their quotient is the average size of the
            // same orders.
            if (counted) {
                q.sum += o.Count;
                ++q.counted;
            }
        }
    }
    return q;
}

std::string OrderQueueTitle(bool askSide, int queued, int counted, double sum, const TNumberText& average) {
    std::string title = askSide ? "委卖队列" : "委买队列";
    // Also keeps the division below from a zero count, as when the whole queue is filled or
    // withdrawn.
    if (queued == 0 || counted == 0)
        return title;
    const double avg = sum / counted;
    return title + "(" + std::to_string(counted) + "笔," + NumberText(average, avg) + "手/笔)";
}

std::vector<std::vector<TQueueCell>> BuildConsignQueue(std::span<const TQueueOrder> orders, bool buySide,
                                                       const TNumberText& volume, const TNumberText& minimum) {
    constexpr int kCols = 5;
    constexpr int kMaxRows = 10;
    std::vector<std::vector<TQueueCell>> rows;
    const int N = static_cast<int>(orders.size());
    const int nRows = std::min(N / kCols + (N % kCols > 0 ? 1 : 0), kMaxRows);
    int counted = 0;
    for (int r = 0; r < nRows && counted < kMaxCounted; ++r) {
        std::vector<TQueueCell>& row = rows.emplace_back();
        for (int c = 0; c < kCols; ++c) {
            // The marker takes the place of the fiftieth counted order, and raising counted to the
            // limit ends the outer loop as well. Cells that are not counted delay it: with 5
            // withdrawn orders among the first 50, the ten-row limit is reached at 45 counted and
            // no marker appears.
            if (counted == kMaxCounted - 1) {
                TQueueCell more;
                more.text = "...";
                row.push_back(std::move(more));
                counted = kMaxCounted;
                break;
            }
            const int k = c + kCols * r;
            if (k >= N)
                break;
            const TQueueOrder& o = orders[k];
            bool isCounted = true;
            // QueueCell expects the ask side, the opposite of this function's flag.
            TQueueCell cell = QueueCell(o, !buySide, volume, isCounted);
            cell.text = NumberText(volume, o.Count);
            if (ShownNumber(cell.text) == 0) {
                // A minimum text reading 0.7 becomes "1", while one reading 0.3 is shown as it is.
                const std::string min = NumberText(minimum, o.Count);
                cell.text = ShownNumber(min) >= 0.5 ? "1" : min;
            }
            row.push_back(std::move(cell));
            if (isCounted)
                ++counted;
        }
    }
    return rows;
}

std::string ConsignQueueDisplay(int total, double levelVolume, const TNumberText& average) {
    if (total == 0)
        return {};
    // Divides by the total passed in, where OrderQueueTitle averages over the counted orders
    // alone.
    const double avg = levelVolume / total;
    return "(共" + std::to_string(total) + "笔," + NumberText(average, avg) + "手/笔)";
}

}  // namespace quotes::widgets
