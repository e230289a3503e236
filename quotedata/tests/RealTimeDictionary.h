#pragma once

// The quote field dictionary shared by the real-time store's tests and its
// fuzz target.
namespace quotedata::test {

// A dictionary of two order-book levels: BidPrice1 = 3 and BidPrice10 = 4
// make 2 levels, so each order-book block takes two consecutive ids.
// "TheEnd" = 19 gives items 18 slots (ids 0 to 17).
inline constexpr const char* kRealTimeDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <item id="1" name="NewPrice" type="double"/>
  <item id="2" name="StockName" type="string"/>
  <item id="3" name="BidPrice1" type="double"/>
  <item id="4" name="BidPrice10" type="double"/>
  <item id="5" name="BidValume1" type="double"/>
  <item id="6" name="BidValume2" type="double"/>
  <item id="7" name="AskPrice1" type="double"/>
  <item id="8" name="AskPrice2" type="double"/>
  <item id="9" name="AskValume1" type="double"/>
  <item id="10" name="AskValume2" type="double"/>
  <item id="11" name="BidVolumeDiff1" type="double"/>
  <item id="12" name="BidVolumeDiff2" type="double"/>
  <item id="13" name="AskVolumeDiff1" type="double"/>
  <item id="14" name="AskVolumeDiff2" type="double"/>
  <item id="15" name="SuspensionFlag" type="double"/>
  <item id="16" name="TradeDate" type="double"/>
  <item id="17" name="Circulations" type="double"/>
  <item id="18" name="TheEndOfTavro" type="double"/>
  <item id="19" name="TheEnd" type="double"/>
</dictionary>)";

}  // namespace quotedata::test
