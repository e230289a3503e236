#pragma once

// The order queue behind the first price level of a level-2 quote, laid out
// in cells: how many per row for the pane's width, what each order shows
// and how it is coloured, where the queue stops (50 counted orders), and the
// side's title with the count and the average size. Qt-free.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace quotes::widgets {

// One queued order as the data object gives it.
struct TQueueOrder {
    std::int32_t Count = 0;       // the order's size
    std::int32_t ChangeFlag = 0;  // 1 new, 2 filled, 3 partly traded, -1 withdrawn
    std::int32_t Volume = 0;      // the traded part
};

enum class TQueueBack { Plain, Success, Recede, Add, LargeBuy, LargeAsk, VeryLarge };
enum class TQueueText { Side, Success, Recede };

struct TQueueCell {
    std::string text;
    TQueueBack back = TQueueBack::Plain;
    TQueueText color = TQueueText::Side;
    bool behindTextOnly = false;
    std::string hint;  // empty: none
};

struct TQueueLayout {
    int cols = 1;
    int cellWidth = 0;
    std::vector<std::vector<TQueueCell>> rows;
    int counted = 0;  // orders counted (filled and withdrawn ones are not)
    double sum = 0;   // their sizes
};

using TNumberText = std::function<std::string(double)>;

// `v` in the format, or as a plain number without one.
std::string NumberText(const TNumberText& format, double v);

// The queue of one side for a widget `clientWidth` wide. `volume` and
// `minimum` are the order-size formats ("WeiTuoDuiLieVolume" and, for sizes
// that show as 0 in it, "WeiTuoDuiLieMin").
TQueueLayout BuildOrderQueue(int clientWidth, std::span<const TQueueOrder> orders, bool askSide,
                             const TNumberText& volume, const TNumberText& minimum);

// "委卖队列" / "委买队列", with "(n笔,avg手/笔)" once orders are counted;
// `average` is the "WeiTuoDuiLieTotal" format.
std::string OrderQueueTitle(bool askSide, int queued, int counted, double sum, const TNumberText& average);

// The one-sided queue in rows of five: at most ten rows, the fiftieth cell
// "..." once 49 orders are counted. A size that shows as 0 in `volume` is
// written in `minimum`, as "1" when that reads as 0.5 or more.
std::vector<std::vector<TQueueCell>> BuildConsignQueue(std::span<const TQueueOrder> orders, bool buySide,
                                                       const TNumberText& volume, const TNumberText& minimum);

// The summary after the side's title: "(共T笔,avg手/笔)", empty for T = 0.
std::string ConsignQueueDisplay(int total, double levelVolume, const TNumberText& average);

}  // namespace quotes::widgets
