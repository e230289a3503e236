#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The quote server's messages beyond the packed primitives of
// QuoteServer.h: readers of what a client asks and encoders of the answers
// a whole quote server gives (quotes, pushes, history tables and bars). An
// encoder of the server's own; it never links the client.
namespace testkit::quote {

// A security code as the server writes it: class 0 and the whole code as a
// seven-bit text.
std::string code(std::string_view code);
// Reads a code in any form a client writes: a class and the offset in its
// range, a market suffix index and the number, or the whole text. False at
// a malformed or unknown form.
bool readCode(std::string_view bytes, size_t& pos, std::string& code);
// The two-byte time of day of the push messages; hours 0 to 15 only.
std::string packedTime(int32_t hhmmss);
// A whole frame: type, body and, when given, the request id of the request
// it answers.
std::string message(uint32_t type, std::string_view body, std::optional<uint32_t> requestId = std::nullopt);

// --- What a client asks ---------------------------------------------------

struct SymbolRecord {
    std::string code;
    std::vector<uint32_t> ids;
};

// A subscription change (types 24 and 25): codes with the field ids they
// lose, then codes with the ids they gain.
struct Subscription {
    std::vector<SymbolRecord> removed;
    std::vector<SymbolRecord> added;
};
std::optional<Subscription> readSubscription(std::string_view frame);
// A quote request (type 33): codes with the field ids wanted.
std::optional<std::vector<SymbolRecord>> readQuoteRequest(std::string_view frame);

// A sector ranking request: the rank list (type 34) and the composite
// ranking (type 9). The sector name stays in the client's code page 936.
struct SectorRequest {
    uint32_t type = 0;
    int32_t memberMode = 0;  // 1 a read-only (system) sector, 2 a user sector sent with its members, 0 other
    std::string sector;      // code page 936
    std::string userId;
    std::vector<std::string> members;  // member mode 2
    uint32_t sortId = 0;               // type 34: the field ranked by
    int32_t direction = -1;            // type 34: 2 ascending, 1 descending, 0 none; -1 not sent
};
std::optional<SectorRequest> readSectorRequest(std::string_view frame);

// A request for the strongest members of a sector over a time range of
// the day (type 46): the field they are ranked by and the range HHMMSS.
struct RangedRankRequest {
    uint32_t observer = 0;
    std::string sector;  // code page 936
    int64_t sortId = 0;
    uint32_t start = 0, end = 0;
};
std::optional<RangedRankRequest> readRangedRankRequest(std::string_view frame);

// A history request in any of its forms (types 3, 5, 6, 17, 18 and 21).
struct HistoryRequest {
    uint32_t type = 0;
    uint32_t form = 0;  // the leading number; type 21: 2 carries four numbers after the kind, 1 two
    std::string code;
    uint32_t kind = 0;           // the history kind of type 21
    std::vector<uint32_t> args;  // the numbers after the code (type 21: after the kind), in order
};
std::optional<HistoryRequest> readHistoryRequest(std::string_view frame);

// --- What the server answers ----------------------------------------------

// One field value: a number, raw at the field's unit (a price of two
// decimals as hundredths), or a text.
struct FieldValue {
    uint32_t id = 0;
    int64_t number = 0;
    std::optional<std::string> text;
    // The value's bytes as they stand (a field that carries a table: see
    // the push encoders below); wins over number and text.
    std::optional<std::string> raw = std::nullopt;
};
struct SecurityValues {
    std::string code;
    std::vector<FieldValue> values;
};

// Type 24/25 body: the id list, then per security a mask of the listed ids
// it carries and their values in list order. Values whose id is not listed
// are left out.
std::string subscribedBody(const std::vector<uint32_t>& ids, const std::vector<SecurityValues>& securities);
// Type 33 body: per security its (id, value) pairs.
std::string quoteReplyBody(const std::vector<SecurityValues>& securities);
// Type 64 body: per security its changed (id, value) pairs in the push
// encoding (the time of day in two bytes, of an exchange rate (".FX") as a
// plain number; other ids up to 128 unsigned
// except the volumes and amounts). A field whose push form is a table (57,
// 58, 89 to 93, 150, 153, 155) goes as its raw bytes.
std::string quotePushBody(const std::vector<SecurityValues>& securities);

// Type 34 body: a rank list, the codes in their ranked order (the leading
// number, unused by the client, is 0). Answer under the request's id.
std::string rankListBody(const std::vector<std::string>& codes);

// Type 46 body: the ranked rows of a range, each code with one value per
// listed field, raw at the field's unit as in a quote answer.
struct RangedRankRow {
    std::string code;
    std::vector<int64_t> values;
};
std::string rangedRankListBody(uint32_t observer, const std::string& sector, const std::vector<uint32_t>& ids,
                               const std::vector<RangedRankRow>& rows);

// Type 9 body: the composite ranking of a sector, nine groups of the same
// number of rows (fewer than 30). A row carries its price raw at the code's
// decimals, its change (price less the previous close, same unit) and the
// group's value raw at the group field's scale (100 for 81, 82, 187, 189 and
// 190, 10000 for 188, else 1).
struct Top8Row {
    std::string code;
    int64_t price = 0;
    int64_t change = 0;
    int64_t value = 0;
};
struct Top8Group {
    uint32_t fieldId = 0;
    std::vector<Top8Row> rows;
};
std::string top8Body(const std::vector<Top8Group>& groups);

// One column of a history table (type 21). Coding 0: numbers, sent as
// running differences and scaled by `unit` on reading (2: hundredths);
// coding 2: dates yyyymmdd, sent as the first date and day steps.
struct HistoryColumn {
    uint32_t id = 0;
    uint32_t coding = 0;
    uint32_t unit = 0;
    std::vector<int64_t> values;
};
// Type 21 body answering `request`: its code, kind and numbers echoed, the
// table (rows = the first column's length) and no extra values. `periodCode`
// tells a reader the period of kinds other than 2 and 4 (2: one minute).
std::string historyBody(const HistoryRequest& request, uint32_t periodCode, const std::vector<HistoryColumn>& columns);
// The same with the table's extra values (field id, unit 0, value).
struct ExtraValue {
    uint32_t id = 0;
    int64_t value = 0;
};
std::string historyBody(const HistoryRequest& request, uint32_t periodCode, const std::vector<HistoryColumn>& columns,
                        const std::vector<ExtraValue>& extras);
// The server's word on a bar answer's completeness, as two extra values:
// 121 the newest part (the answer runs up to the newest bar or to the end
// asked for), 122 the oldest part (nothing older exists for the code and
// period); 1 complete, 0 not.
std::vector<ExtraValue> historyStatus(bool newest, bool oldest);

// A bar; prices raw at the security's decimals.
struct Bar {
    int32_t date = 0;  // yyyymmdd
    int32_t time = 0;  // hhmmss of its end (minute bars)
    int64_t open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;  // shares
    int64_t amount = 0;  // yuan
};
// Type 3 body: day bars of a share or index (volumes travel in lots of 100,
// amounts in thousands).
std::string dailyBarsBody(std::string_view code, int32_t decimals, const std::vector<Bar>& bars);
// Type 5 body: minute bars of a share or index; periodCode 0 one minute,
// 1 five, 2 ten, 3 fifteen, 4 thirty, 5 sixty.
std::string minuteBarsBody(std::string_view code, uint32_t periodCode, int32_t decimals, const std::vector<Bar>& bars);

// One minute of the day: its time, last price and running average price
// (one decimal more than the price), volume and amount in it.
struct Minute {
    int32_t time = 0;  // hhmmss
    int64_t price = 0;
    int64_t average = 0;
    int64_t volume = 0;
    int64_t amount = 0;
};
// The columns of a type-17 answer, which the client picks by the code.
enum class IntradayForm {
    Share,    // shares, B shares, warrants, funds, repos: time, price, volume, average
    Index,    // indices and bonds: time, price, volume, amount
    Average,  // Hong Kong shares and futures: time, price, volume, then (after the ticks) the average
};
// Type 17 body: the day's minutes in the form given, and no ticks.
std::string intradayBody(std::string_view code, IntradayForm form, const std::vector<Minute>& minutes);

// --- Trades, queues, orders, brokers and signals ---------------------------

// A trade of the day; its price raw at the security's decimals (hundredths).
struct Trade {
    int32_t time = 0;  // hhmmss
    int64_t price = 0;
    int64_t volume = 0;        // shares
    int32_t side = 0;          // 0 buyer-initiated, 1 seller-initiated
    int64_t openInterest = 0;  // futures: the contracts open after it
    int32_t count = 0;         // the trades the record stands for; 0 unknown
};
// Type 18 body: a share's trades as its tick table (time, price, volume,
// side bits), then `count`, the day's trade count (0: none follows). A
// future's table has its open interest after the volumes (`futures`).
std::string ticksBody(std::string_view code, const std::vector<Trade>& trades, uint32_t count = 0,
                      bool futures = false);
// An exchange rate's day in its dated form, each row stamped with `date`
// and its time (hhmmss), its price raw at the code's decimals and its
// volume. Type 17 body: the minutes, then the trades (none: no tick table).
std::string currencyIntradayBody(std::string_view code, int32_t date, const std::vector<Minute>& minutes,
                                 const std::vector<Trade>& trades);
// Type 18 body: the trades alone.
std::string currencyTicksBody(std::string_view code, int32_t date, const std::vector<Trade>& trades);
// The tick history of kind 3 (history type of the client's tick request):
// date (`date`, day steps), time, price in hundredths, volume, side flag.
// The day's trades as a history table (time, price, volume, side) and,
// with `counts`, the trades each record stands for (field 92).
std::vector<HistoryColumn> tradeColumns(int32_t date, const std::vector<Trade>& trades, bool counts = false);

// A level-2 trade of one order book, or an order; prices in thousandths.
struct OrderTrade {
    int32_t time = 0;    // HHMMSSxx: hhmmss x 100, in hundredths of a second
    int32_t number = 0;  // the exchange's sequence number
    int64_t price = 0;
    int64_t volume = 0;
    int32_t flag = 0;  // trades: the initiating side; orders: their kind
};
// Per-order trades of kind 10: date, time, number, price, volume, side.
std::vector<HistoryColumn> orderTradeColumns(int32_t date, const std::vector<OrderTrade>& trades);
// Orders of kind 13: time, number, price, volume, kind.
std::vector<HistoryColumn> orderColumns(const std::vector<OrderTrade>& orders);

// Which bid and offer order one trade matched.
struct Restore {
    int32_t index = 0;  // the trade's number
    int32_t side = 0;   // 0 none, 1 buyer-initiated, 2 seller-initiated
    int64_t price = 0;  // thousandths
    int64_t volume = 0;
    int32_t bidIndex = 0, bidVolume = 0, offerIndex = 0, offerVolume = 0;
    int32_t buyFlag = 0, sellFlag = 0;  // 1 the order's first trade, 2 its last
};
// Restore records of kind 12 (the trade index keys the rows).
std::vector<HistoryColumn> restoreColumns(const std::vector<Restore>& records);

// A futures trading signal: date, time, price in hundredths and its kind
// (1 open long, 2 open short, 3 and 4 close). Nothing on the wire names its
// fields; they travel as 1 date, 2 time, 3 price and 155 kind.
struct Signal {
    int32_t date = 0, time = 0;
    int64_t price = 0;
    int32_t kind = 0;
};
std::vector<HistoryColumn> signalColumns(const std::vector<Signal>& signals);

// One price level of a level-2 order queue: its price in thousandths, the
// level's order count and the queued orders' sizes.
struct QueueLevel {
    int64_t price = 0;
    int32_t orders = 0;
    std::vector<int64_t> sizes;
};
// Type 21 body of kind 11 answering `request`: the bid queue (side 1) and
// the ask queue (side 2) at `stamp` (hhmmss), each a whole image. The
// sizes of the second and later orders of a level travel in hundreds.
std::string orderQueueHistoryBody(const HistoryRequest& request, int32_t stamp, const std::vector<QueueLevel>& bids,
                                  const std::vector<QueueLevel>& asks);

// Values of the fields that carry a table in a push (type 64), to put in
// FieldValue::raw:
// 91: a level-2 queue of one side (1 bid, 2 ask) in the first image form.
std::string orderQueueValue(int32_t stamp, int32_t side, const std::vector<QueueLevel>& levels);
// 57 (ask) and 58 (bid) of a Hong Kong security: its broker numbers, the
// levels' separators included (negative numbers travel as 32-bit values).
std::string brokerValue(const std::vector<int32_t>& numbers);
// 90: the day's newest per-order trades and the day's count; 93 the
// newest orders and their count; 89 the newest restore records and theirs.
std::string orderTradesValue(int32_t date, const std::vector<OrderTrade>& trades, uint32_t count);
std::string ordersValue(int32_t date, const std::vector<OrderTrade>& orders, uint32_t count);
std::string restoreValue(const std::vector<Restore>& records, uint32_t count);
// 150 (in any answer that carries the field): a share's ex-rights records,
// each its date, its price factor (five decimals on the wire) and the
// memo in the server's abbreviated form ("!1.50YT#3G").
struct ExRights {
    int32_t date = 0;  // yyyymmdd
    double factor = 1;
    std::string memo;
};
std::string exRightsValue(const std::vector<ExRights>& records);

// Days from yyyymmdd `from` to yyyymmdd `to`.
int64_t daysBetween(int32_t from, int32_t to);

}  // namespace testkit::quote
