#include "tavroint/Packages.h"

#include "platform/text/Text.h"
#include "tavro/DecodedPacket.h"
#include "tavro/ServiceRecords.h"

#include <algorithm>
#include <cstring>

namespace tavroint {

namespace {

using hqcalc::TZrItemValue;

TZrItemValue valueOf(const tavro::CFieldValue& v) {
    switch (v.type) {
        case tavro::fvInt32a:
        case tavro::fvInt32:
            return static_cast<std::int64_t>(v.value.i32);
        case tavro::fvDouble:
            return v.value.d;
        case tavro::fvInt64:
            return v.value.i64;
        case tavro::fvText:
            return v.value.text ? std::string(v.value.text) : std::string();
        default:
            return std::monostate{};
    }
}

TZrItemValue cellOf(const tavro::TableCell& cell, std::uint16_t type) {
    switch (type) {
        case tavro::fvDouble:
            return cell.d;
        case tavro::fvText:
            return cell.text ? std::string(cell.text) : std::string();
        default:
            return cell.i64;
    }
}

// An answer's completeness is the server's, when it states it (two extra
// values of the table). Without them a fresh answer counts as the newest
// part of the history and leaves the older part open, which is also where
// the host starts, so further requests still go out.
constexpr std::int32_t kAnswerStatusNew = 1;
constexpr std::int32_t kAnswerStatusOld = 0;

bool isStatusValue(std::uint16_t id) {
    return id == tavro::kHistoryStatusNewField || id == tavro::kHistoryStatusOldField;
}

hqcalc::TTavroHisData hisDataOf(const tavro::CDataTable& t) {
    hqcalc::TTavroHisData his;
    his.FZelmCode = FieldText(t.code, sizeof t.code);
    his.FPeriod = static_cast<std::uint8_t>(t.period);
    his.FHisType = static_cast<std::uint8_t>(t.kind);
    const std::int32_t statedNew = t.StatusFlag(tavro::kHistoryStatusNewField),
                       statedOld = t.StatusFlag(tavro::kHistoryStatusOldField);
    his.FStatusNew = statedNew >= 0 ? statedNew : kAnswerStatusNew;
    his.FStatusOld = statedOld >= 0 ? statedOld : kAnswerStatusOld;
    const std::int32_t rows = std::max(t.rowCount, 0);
    for (std::int32_t c = 0; t.columns && c < t.fieldCount; ++c) {
        hqcalc::TTavroLine line;
        line.FItemID = t.fieldIds[c];
        line.FValueArray.reserve(static_cast<std::size_t>(rows));
        for (std::int32_t r = 0; t.columns[c] && r < rows; ++r)
            line.FValueArray.push_back(cellOf(t.columns[c][r], t.fieldTypes[c]));
        his.FLineSet.push_back(std::move(line));
    }
    // The table's scalars follow its series, one value each; the status
    // values went into the status fields.
    for (std::int32_t k = 0; t.extraValues && k < t.extraCount; ++k)
        if (!isStatusValue(t.extraValues[k].id))
            his.FLineSet.push_back({t.extraValues[k].id, {valueOf(t.extraValues[k])}});
    return his;
}

hqcalc::TL2OrderQueue queueOf(const tavro::CL2OrderQueue& q) {
    hqcalc::TL2OrderQueue queue;
    queue.FZelmCode = FieldText(q.code, sizeof q.code);
    queue.FDateTimeStamp = static_cast<std::int32_t>(q.stamp);
    queue.FSide = static_cast<std::int32_t>(q.side);
    queue.FImageStatus = static_cast<std::int32_t>(q.imageStatus);
    // The count as the server gave it; the levels the message really held
    // follow, so a host that compares the two sees an incomplete queue.
    queue.FNoPriceLevel = static_cast<std::int32_t>(q.levelCount);
    const std::uint32_t levels = std::min<std::uint32_t>(q.levelCount, tavro::CL2OrderQueue::kLevels);
    if (q.imageStatus != 1 && q.imageStatus != 2)
        return queue;
    for (std::uint32_t l = 0; l < levels; ++l) {
        const tavro::CL2PriceLevel& source = q.levels[l];
        hqcalc::TL2OrderQueuePriceLevel level;
        level.FPriceLevelOperator = source.orderCoding;
        level.FPrice = source.price;
        level.FNumofOrders = source.levelValue;
        level.FNoOrders = source.orders ? source.orderCount : 0;
        for (std::int32_t k = 0; source.orders && k < source.orderCount; ++k)
            level.FOrders.push_back({source.orders[k].kind, source.orders[k].second, source.orders[k].main});
        queue.FPriceLevel.push_back(std::move(level));
    }
    return queue;
}

hqcalc::TMarketEventDataItem eventOf(const tavro::SignalRecord& s) {
    hqcalc::TMarketEventDataItem event;
    event.FEventType = static_cast<std::int32_t>(s.eventType);
    event.FEventID = static_cast<std::int32_t>(s.eventId);
    event.FEventDate = static_cast<std::int32_t>(s.eventDate);
    event.FEventTime = static_cast<std::int32_t>(s.eventTime);
    // The client holds these two as UTF-8 already.
    event.FZelmCode = std::string(platform::text::untilNul(std::string_view(s.code, sizeof s.code)));
    event.FComment = std::string(platform::text::untilNul(std::string_view(s.comment, sizeof s.comment)));
    event.FFieldsTotal = s.values ? s.fieldCount : 0;
    for (std::int32_t k = 0; s.values && k < s.fieldCount; ++k)
        event.FFieldValues.push_back({s.values[k].id, s.values[k].value});
    return event;
}

bool carriesPackages(std::int32_t AType) {
    switch (AType) {
        case 3:
        case 5:
        case 6:
        case 17:
        case 18:
        case 21:
        case 24:
        case 25:
        case 33:
        case 64:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string FieldText(const char* AField, std::size_t ASize) {
    return platform::text::cp936ToUtf8(platform::text::untilNul(std::string_view(AField, ASize)));
}

void PutField(char* AField, std::size_t ASize, std::string_view AUtf8) {
    if (ASize == 0)
        return;
    const std::string bytes = platform::text::utf8ToCp936(platform::text::truncateCp936(AUtf8, ASize - 1));
    const std::size_t n = std::min(bytes.size(), ASize - 1);
    std::memcpy(AField, bytes.data(), n);
    std::memset(AField + n, 0, ASize - n);
}

hqcalc::TTavroQuoteData QuoteOf(const tavro::CValueList& AList) {
    hqcalc::TTavroQuoteData quote;
    quote.FZelmCode = FieldText(AList.code, sizeof AList.code);
    const std::int32_t count = AList.values ? std::max(AList.count, 0) : 0;
    quote.FItemArray.reserve(static_cast<std::size_t>(count));
    quote.FValueArray.reserve(static_cast<std::size_t>(count));
    for (std::int32_t k = 0; k < count; ++k) {
        quote.FItemArray.push_back(AList.values[k].id);
        quote.FValueArray.push_back(valueOf(AList.values[k]));
    }
    return quote;
}

hqcalc::TZrSymbolDataDynArray SymbolsOf(const tavro::CSymbolArray* AArray) {
    hqcalc::TZrSymbolDataDynArray symbols;
    for (std::int32_t i = 0; AArray && AArray->records && i < AArray->count; ++i) {
        const tavro::SymbolRecord& r = AArray->records[i];
        hqcalc::TZrSymbolData symbol;
        symbol.FZelmCode = FieldText(r.code, sizeof r.code);
        for (std::int32_t k = 0; r.ids && k < r.idCount; ++k)
            symbol.FItemArray.push_back(r.ids[k]);
        symbols.push_back(std::move(symbol));
    }
    return symbols;
}

std::optional<TRequestAnswer> BuildAnswer(std::int32_t AType, const void* AObject) {
    if (!AObject || (AType != 9 && AType != 34 && AType != 46))
        return std::nullopt;
    TRequestAnswer answer;
    answer.Type = AType;
    if (AType == 9) {
        const auto* top8 = static_cast<const tavro::CSectorTop8*>(AObject);
        const std::int32_t groups = std::clamp(top8->groupCount, 0, tavro::kTop8Groups);
        for (std::int32_t g = 0; g < groups; ++g) {
            const tavro::CTop8Group& group = top8->groups[g];
            hqcalc::TSectorChartItem item;
            item.indIndex = group.fieldId;
            for (std::int32_t r = 0; group.rows && r < group.rowCount; ++r)
                item.Items.push_back({FieldText(group.rows[r].code, sizeof group.rows[r].code), group.rows[r].price,
                                      group.rows[r].second, group.rows[r].groupValue});
            answer.Chart.push_back(std::move(item));
        }
    } else if (AType == 34) {
        const auto* list = static_cast<const tavro::CRankList*>(AObject);
        for (std::int32_t i = 0; list->codes && i < list->count; ++i)
            answer.Codes.push_back(FieldText(list->codes[i].text, sizeof list->codes[i].text));
    } else {
        const auto* ranked = static_cast<const tavro::CRangedRankList*>(AObject);
        for (const tavro::CValueList* l = ranked->rows; l; l = l->next)
            answer.Quotes.push_back(QuoteOf(*l));
    }
    return answer;
}

std::vector<TPackage> BuildPackages(std::int32_t AType, const tavro::CDecodedPacket* APacket) {
    std::vector<TPackage> packages;
    if (!APacket || !carriesPackages(AType))
        return packages;
    TPackage first;
    first.Data.FPacketType = AType;
    for (const tavro::CValueList* l = APacket->valueLists.first; l; l = l->next) {
        hqcalc::TTavroQuoteData quote = QuoteOf(*l);
        first.Desc.FQuoteDesc.push_back({quote.FZelmCode, quote.FItemArray});
        first.Data.FQuoteData.push_back(std::move(quote));
    }
    for (const tavro::CDataTable* t = APacket->tables.first; t; t = t->next) {
        hqcalc::TTavroHisData his = hisDataOf(*t);
        first.Desc.FHisDesc.push_back({his.FZelmCode, his.FPeriod, his.FHisType, his.FStatusNew, his.FStatusOld});
        first.Data.FHisData.push_back(std::move(his));
    }
    for (const tavro::SignalRecord* s = APacket->signals.first; s; s = s->next)
        first.Data.FMarketEventData.push_back(eventOf(*s));
    const tavro::CL2OrderQueue* queue = APacket->queues.first;
    if (queue) {
        first.Data.FL2OrderQueue = queueOf(*queue);
        queue = queue->next;
    }
    packages.push_back(std::move(first));
    for (; queue; queue = queue->next) {
        TPackage more;
        more.Data.FPacketType = AType;
        more.Data.FL2OrderQueue = queueOf(*queue);
        packages.push_back(std::move(more));
    }
    return packages;
}

}  // namespace tavroint
