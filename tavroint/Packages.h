#pragma once

#include "hqcalc/uZrTavroTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro {
struct CDecodedPacket;
struct CSymbolArray;
struct CValueList;
}  // namespace tavro

// Conversions from what the market-data client decodes (read in place during
// its event callback) into the records the main program receives.
namespace tavroint {

// One package for the host, with the description observers are asked about.
struct TPackage {
    hqcalc::TZrTavroData Data;
    hqcalc::TZrTavroDesc Desc;
};

// The packages of a decoded quote-server message of this type: its quote
// records, history tables, level-2 order queue and market events. A package
// holds one order queue, so each further queue of the message travels in a
// package of its own. Empty when the message carries nothing for the host.
std::vector<TPackage> BuildPackages(std::int32_t AType, const tavro::CDecodedPacket* APacket);

// The answer to a top-eight (9), rank-list (34) or ranged rank-list (46)
// request, for the receiver that asked.
struct TRequestAnswer {
    std::int32_t Type = 0;
    hqcalc::TSectorChartData Chart;          // 9
    hqcalc::TTavroZelmCodeDynArray Codes;    // 34
    hqcalc::TTavroQuoteDataDynArray Quotes;  // 46
};
// Nothing for another type or a null object.
std::optional<TRequestAnswer> BuildAnswer(std::int32_t AType, const void* AObject);

// The real-time values of one client value list.
hqcalc::TTavroQuoteData QuoteOf(const tavro::CValueList& AList);

// The codes and field ids of a client symbol array.
hqcalc::TZrSymbolDataDynArray SymbolsOf(const tavro::CSymbolArray* AArray);

// A zero-padded code page 936 field of the wire as UTF-8.
std::string FieldText(const char* AField, std::size_t ASize);

// The UTF-8 text into a zero-terminated code page 936 field, cut at a
// character boundary to fit.
void PutField(char* AField, std::size_t ASize, std::string_view AUtf8);
template <std::size_t N>
void PutField(char (&AField)[N], std::string_view AUtf8) {
    PutField(AField, N, AUtf8);
}

}  // namespace tavroint
