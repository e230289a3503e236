/*
 * Decodes the tree server's property answer into entries and copies an entry into the work-file
 * series it belongs to. One reader passes through the bytes once, so fields must be read in the
 * order they were sent. Begin and end dates are widened to whole periods, using the frequency that
 * follows them in the data. Decoding comes first; applying then takes one entry and finds its
 * series by node id and database.
 */
#include "kovra/calc/ZrKovraPropsAnswer.h"

#include <algorithm>
#include <cstring>

#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraDates.h"

namespace kovra {

TZrKovraFreqType KovraFreqOfPropsCode(std::uint8_t ACode) {
    using F = TZrKovraFreqType;
    switch (ACode) {
        case 1:
            return F::ftEveryday;
        case 2:
            return F::ftWeekly;
        case 3:
            return F::ftMonthly;
        case 4:
            return F::ftQuarterly;
        case 5:
            return F::ftSemiAnnual;
        case 6:
            return F::ftAnnual;
        default:
            return F::ftUndated;
    }
}

namespace {

// The entry is zeroed beforehand, so stopping at N - 1 bytes leaves a terminator: a 40-byte
// identity keeps 30 bytes in its field of 31. A zero or negative length leaves the field empty.
template <std::size_t N>
void readPropsText(TKovraLeReader& AReader, char (&ATo)[N]) {
    const std::int32_t length = AReader.I32();
    if (length <= 0)
        return;
    const std::string_view bytes = AReader.Bytes(static_cast<std::size_t>(length));
    std::memcpy(ATo, bytes.data(), std::min(bytes.size(), N - 1));
}

std::uint16_t propsDay(TZrKovraFreqType AFreq, std::int32_t ADateInt, bool AEnd) {
    int begin = 0, end = 0;
    GetObsPeriodDates(AFreq, ADateInt, begin, end);
    return static_cast<std::uint16_t>(AEnd ? end : begin);
}

}  // namespace

std::vector<TKovraPropsEntry> DecodeKovraPropsAnswer(std::string_view AData) {
    TKovraLeReader r(AData);
    const std::int32_t count = r.I32();
    if (count < 0)
        throw EReadError("Stream read error: negative count");
    // An entry takes at least 43 bytes: no count promises more than the bytes left.
    r.Need(static_cast<std::size_t>(count), 43, "properties");
    std::vector<TKovraPropsEntry> out(static_cast<std::size_t>(count));
    for (TKovraPropsEntry& e : out) {
        TKovraTreeNodeProps4& p = e.Props;
        e.NodeId = r.U32();
        readPropsText(r, p.Identity);
        const std::int32_t begin = r.I32(), end = r.I32(), update = r.I32();
        const TZrKovraFreqType freq = KovraFreqOfPropsCode(r.U8());
        p.TimeFrequency = static_cast<std::uint8_t>(freq);
        p.BeginDate = propsDay(freq, begin, false);
        p.EndDate = propsDay(freq, end, true);
        // A day number outside 16 bits is held at the nearest limit, so -5 becomes 0 instead of
        // wrapping to 65531.
        p.UpdateDate = static_cast<std::uint16_t>(std::clamp(DateIntToDateTime(update), 0, 65535));
        readPropsText(r, p.Country);
        readPropsText(r, p.Source);
        readPropsText(r, p.CurrencyType);
        readPropsText(r, p._Unit);
        readPropsText(r, p.Description);
        p.Decimals = r.U8();
        p.HasNote = r.U8();
    }
    return out;
}

TZrKovraWorkfileSeries* ApplyKovraPropsToSeries(const TKovraPropsEntry& AEntry, int ADBId,
                                                const TZrKovraSeriesList& AList) {
    for (TZrKovraWorkfileSeries* s : AList) {
        if (!s || s->IsDerived || !s->POrigSeriesInfo)
            continue;
        const TZrKovraSeriesInfo5& info = *s->POrigSeriesInfo;
        // The node id is widened unsigned, so 4294967295 does not match an Id of -1.
        if (info.Id != static_cast<std::int64_t>(AEntry.NodeId) || info.DBId != ADBId)
            continue;
        s->SeriesInfo().Props = AEntry.Props;
        // Decoding leaves HasData at 0, so the mark must follow the copy, which would overwrite
        // it.
        s->SeriesInfo().Props.HasData = 1;
        return s;
    }
    return nullptr;
}

}  // namespace kovra
