#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testkit/HttpServer.h"
#include "testkit/QuoteWire.h"
#include "testkit/standin/Universe.h"

// The stand-in matrix data service (POST
// "/MatrixDataService/DataService.asmx"): the screener catalogue's data
// items over the shares of the universe, one value per share and item: the
// quote items (close, changes, volumes) from the market's day bars when it
// has them, as the quote pages show them, the others fixed by the seed. It
// writes the answers with its own encoder (SOAP
// envelope, little-endian cells, base64), never the client's.
namespace testkit::standin {

inline constexpr const char* kMatrixPath = "/MatrixDataService/DataService.asmx";

// A share's day bars, oldest first.
using MatrixDayBars = std::function<std::vector<quote::Bar>(const std::string&)>;

class MatrixService {
public:
    // Without day bars every item is drawn from the seed.
    MatrixService(const std::vector<Security>& AUniverse, uint64_t ASeed, MatrixDayBars ADayBars = {});

    // The answer to one POST body: a table of the items asked for over the
    // codes asked for (every share when none), or a SOAP fault for a body
    // that is no request or an item this service does not know.
    HttpAnswer answer(const std::string& ABody) const;

    // The value of an item for a share (the same the answers carry); NaN for
    // an item it does not know or a code that is no share.
    double value(const std::string& AItem, const std::string& ACode) const;
    // The items it serves.
    static const std::vector<std::string>& items();

private:
    // Every item of a share, in the order of items().
    std::vector<double> figures(const std::string& ACode) const;

    MatrixDayBars FDayBars;
    std::vector<std::string> FShares;
    std::map<std::string, size_t> FIndex;
    uint64_t FSeed;
};

}  // namespace testkit::standin
