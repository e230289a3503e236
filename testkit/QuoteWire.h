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
// encoding (the time of day in two bytes, other ids up to 128 unsigned
// except the volumes and amounts). Ids whose push form is a table (57, 58,
// 89 to 93, 150, 153, 155) are not encoded here.
std::string quotePushBody(const std::vector<SecurityValues>& securities);

// Type 34 body: a rank list, the codes in their ranked order (the leading
// number, unused by the client, is 0). Answer under the request's id.
std::string rankListBody(const std::vector<std::string>& codes);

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
// Type 17 body: the day's minutes of a share (time, price, volume, average)
// or of an index (time, price, volume, amount), and no ticks.
std::string intradayBody(std::string_view code, bool index, const std::vector<Minute>& minutes);

// Days from yyyymmdd `from` to yyyymmdd `to`.
int64_t daysBetween(int32_t from, int32_t to);

}  // namespace testkit::quote
