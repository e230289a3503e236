#pragma once

#include "tavro/DecodedPacket.h"
#include "tavro/FieldValues.h"
#include "tavro/FrameReader.h"

#include <memory>

// The decoders by message family, called by DecodeFrame with the reader
// behind the type. Each returns its object; malformed input marks the
// reader failed and DecodeFrame then drops the object.
namespace tavro {

struct CSectorTop8;
struct CSymbolArray;
struct CRankList;
struct CRankPage;
struct CRangedRankList;
struct CFileMessage;
struct CPingReply;
struct CCodeNotice;
struct CLoginReply;

using PacketUPtr = std::unique_ptr<CDecodedPacket>;

// Quote value lists (types 33, 64, 24/25, 6).
PacketUPtr DecodeQuoteReply(CFrameReader& r);
PacketUPtr DecodeQuotePush(CFrameReader& r);
PacketUPtr DecodeSubscribedQuotes(CFrameReader& r);
PacketUPtr DecodeSecuritySnapshot(CFrameReader& r);

// Tables embedded in quote values.
CDataTable* DecodeBrokerList(CFieldValue& value, const char* code, uint32_t fieldId, CFrameReader& r);
CDataTable* DecodeDividendTable(CFieldValue& value, const char* code, CFrameReader& r);
CDataTable* DecodeDatedValueTable(CFieldValue& value, const char* code, uint32_t fieldId, CFrameReader& r);
// Fields 89, 90, 93: the table, its trailing count and (field 90) value.
CDataTable* DecodeCountedTable(CFieldValue& value, const char* code, uint32_t fieldId, CFrameReader& r, uint32_t* count,
                               int64_t* value90);
CL2OrderQueue* DecodeOrderQueue(CFieldValue& value, const char* code, CFrameReader& r);
void ReadSignalRecords(CDecodedPacket& p, CFrameReader& r);
// A dividend text field: at most 255 bytes, expanded, as a UTF-8 value.
void ReadDividendTextValue(CFieldValue& value, uint32_t fieldId, CFrameReader& r);

// History and bars (types 3, 5, 21).
PacketUPtr DecodeDailyBars(CFrameReader& r);
PacketUPtr DecodeMinuteBars(CFrameReader& r);
PacketUPtr DecodeHistoryReply(CFrameReader& r);

// Intraday and ticks (types 17, 18).
PacketUPtr DecodeIntradaySnapshot(CFrameReader& r);
PacketUPtr DecodeTicks(CFrameReader& r);

// Lists and services (types 9, 26, 34, 40, 46, 57, 59, 61, 80).
std::unique_ptr<CSectorTop8> DecodeSectorTop8(CFrameReader& r);
std::unique_ptr<CSymbolArray> DecodeWatchList(CFrameReader& r);
std::unique_ptr<CRankList> DecodeRankList(CFrameReader& r);
std::unique_ptr<CRankPage> DecodeRankPage(CFrameReader& r);
std::unique_ptr<CRangedRankList> DecodeRangedRankList(CFrameReader& r);
std::unique_ptr<CFileMessage> DecodeFileMessage(CFrameReader& r);
std::unique_ptr<CPingReply> DecodePingReply(CFrameReader& r);
std::unique_ptr<CCodeNotice> DecodeCodeNotice(CFrameReader& r);
std::unique_ptr<CLoginReply> DecodeLoginReply(CFrameReader& r);

// A length-prefixed wire text (code page 936) as malloc'ed UTF-8.
char* ReadTextUtf8(CFrameReader& r);

}  // namespace tavro
