// The record of a work-file series in work files and series files, layouts
// 1 to 7 (little-endian, packed).
#include <optional>

#include "core/contracts/ZrExceptions.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

constexpr std::size_t kUserObsSize = sizeof(TZrKovraUserObs);

// Appends the value's bytes as they lie in memory, so T must be a packed, trivially copyable type.
// The type also fixes how many bytes are written, which makes the casts at the calls part of the
// layout.
template <class T>
void put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Copies the whole old field, terminator included, and zeroes what the newer one has beyond it: an
// identity of 11 bytes leaves the last 20 of 31 at zero. A narrower target does not compile.
template <std::size_t N, std::size_t M>
void copyField(char (&to)[N], const char (&from)[M]) {
    static_assert(N >= M);
    std::memset(to, 0, N);
    std::memcpy(to, from, M);
}

// Copies field by field because the longer Identity shifts everything behind it. Description and
// UpdateDate have no source here and stay zero, so a layout that carries them must set them after
// this call.
void convertProps(TKovraTreeNodeProps4& to, const TKovraTreeNodeProps& from) {
    std::memset(&to, 0, sizeof to);
    to.HasData = from.HasData;
    copyField(to.Identity, from.Identity);
    to.BeginDate = from.BeginDate;
    to.EndDate = from.EndDate;
    to.TimeFrequency = from.TimeFrequency;
    copyField(to.Country, from.Country);
    copyField(to.Source, from.Source);
    copyField(to.CurrencyType, from.CurrencyType);
    copyField(to._Unit, from._Unit);
    to.Decimals = from.Decimals;
    to.HasNote = from.HasNote;
    to.DataFormat = from.DataFormat;
}

// The 32-bit ids of old records are unsigned in the 64-bit field.
std::int64_t widen(std::int32_t id) { return static_cast<std::int64_t>(static_cast<std::uint32_t>(id)); }

// Shared by layouts 2 to 5, whose records all begin with this one. They hold no owner, hence
// OwnerId 0.
void convertB(TZrKovraSeriesInfo5& to, const TZrKovraSeriesInfoB& b) {
    copyField(to.Description, b.Description);
    to.IsFolder = b.IsFolder;
    to.Id = widen(b.Id);
    to.DBId = b.DBId;
    to.OwnerId = 0;
    copyField(to.TableName, b.TableName);
    copyField(to.Formula, b.Formula);
    convertProps(to.Props, b.Props);
}

}  // namespace

// Holds one record while it is being read, so that a failed read leaves the series as it was. The
// two optional members stay empty when the layout lacks the field, which differs from a stored
// false or an empty note.
struct TZrKovraWorkfileSeries::TLoaded {
    bool IsDerived = false;
    TZrKovraGUID GUID{}, RefGUID{};
    std::int32_t FuncIndex = -1;
    std::uint16_t DerivedLevel = 0;
    bool IsDelReserved = false;
    std::optional<bool> VisibleInExcel;
    TZrKovraSeriesInfo5 Info{};
    std::optional<std::string> UserNote;
    TZrKovraParamsData Params;
    std::vector<TZrKovraUserObs> UserObss;
};

// Writes layout 7, the one loadOld reads in its default case. The record is built in a local
// string and appended at the end, so an exception on the way adds no partial record to AStream.
// For a derived series with a live reference, RefGUID is first brought up to date from it.
void TZrKovraWorkfileSeries::SaveToStream(std::string& AStream) {
    if (IsDerived && RefSeries != nullptr)
        RefGUID = RefSeries->GUID;
    std::string out;
    // 1307 is the fixed part: 41 bytes of flags, GUIDs and indexes, 738 of series information, 4
    // of note length, 520 of parameters and 4 of observation count. Twice the UTF-8 size is enough
    // for the note, as UTF-16 never needs more units than UTF-8 needs bytes.
    out.reserve(1307 + UserNote.size() * 2 + UserObss.size() * kUserObsSize);
    put<std::uint8_t>(out, IsDerived ? 1 : 0);
    put(out, GUID);
    put(out, RefGUID);
    put(out, FuncIndex);
    put(out, DerivedLevel);
    put<std::uint8_t>(out, IsDelReserved ? 1 : 0);
    put<std::uint8_t>(out, VisibleInExcel ? 1 : 0);
    // Without source information, zeros of the same size keep the later fields at their offsets.
    if (POrigSeriesInfo)
        put(out, *POrigSeriesInfo);
    else
        out.append(sizeof(TZrKovraSeriesInfo5), '\0');
    const std::u16string note = platform::text::utf8ToUtf16(UserNote);
    // The length counts bytes, not characters: a note of "ab" stores 4.
    put(out, static_cast<std::int32_t>(note.size() * 2));
    for (char16_t c : note)
        put(out, static_cast<std::uint16_t>(c));
    put(out, ParamsData);
    put(out, static_cast<std::int32_t>(UserObss.size()));
    for (const auto& u : UserObss)
        put(out, u);
    AStream += out;
}

// Reads any layout, 7 included, into a TLoaded and converts its information to the current record.
// The series itself changes only in commit, after every length and count has been checked.
void TZrKovraWorkfileSeries::loadOld(int ALayout, std::string_view AStream, std::size_t& at) {
    TKovraLeReader r(AStream, at, "Work-file series record");
    TLoaded l;
    l.IsDerived = r.Get<std::uint8_t>() != 0;
    l.GUID = r.Get<TZrKovraGUID>();
    l.RefGUID = r.Get<TZrKovraGUID>();
    l.FuncIndex = r.Get<std::int32_t>();
    l.DerivedLevel = r.Get<std::uint16_t>();
    l.IsDelReserved = r.Get<std::uint8_t>() != 0;
    if (ALayout >= 3)
        l.VisibleInExcel = r.Get<std::uint8_t>() != 0;
    std::memset(&l.Info, 0, sizeof l.Info);
    switch (ALayout) {
        case 1: {
            const auto a = r.Get<TZrKovraSeriesInfoA>();
            copyField(l.Info.Description, a.Description);
            l.Info.IsFolder = a.IsFolder;
            l.Info.Id = widen(a.Id);
            l.Info.DBId = a.DBId;
            copyField(l.Info.TableName, a.TableName);
            copyField(l.Info.Formula, a.Formula);
            convertProps(l.Info.Props, a.Props);
            break;
        }
        case 2:
        case 3:
            convertB(l.Info, r.Get<TZrKovraSeriesInfoB>());
            break;
        case 4: {
            const auto c = r.Get<TZrKovraSeriesInfoC>();
            // convertB clears the properties, so the description has to be copied after it.
            convertB(l.Info, c.B);
            copyField(l.Info.Props.Description, c.PropsDescription);
            break;
        }
        case 5: {
            const auto d = r.Get<TZrKovraSeriesInfoD>();
            convertB(l.Info, d.C.B);
            copyField(l.Info.Props.Description, d.C.PropsDescription);
            l.Info.Props.UpdateDate = d.PropsUpdateDate;
            break;
        }
        case 6: {
            const auto e = r.Get<TZrKovraSeriesInfoE>();
            copyField(l.Info.Description, e.Description);
            l.Info.IsFolder = e.IsFolder;
            l.Info.Id = widen(e.Id);
            l.Info.DBId = e.DBId;
            l.Info.OwnerId = widen(e.OwnerId);
            copyField(l.Info.TableName, e.TableName);
            copyField(l.Info.Formula, e.Formula);
            l.Info.Props = e.Props;
            break;
        }
        default:
            l.Info = r.Get<TZrKovraSeriesInfo5>();
            break;
    }
    if (ALayout >= 2) {
        const std::int32_t n = r.Get<std::int32_t>();
        // The sign is tested first, since a negative length cast to size_t would become huge.
        if (n < 0 || static_cast<std::size_t>(n) > r.Left())
            throw EReadError("Work-file series note length " + std::to_string(n) + " does not fit the record");
        const std::string_view bytes = r.Bytes(static_cast<std::size_t>(n));
        // An odd length drops its last byte: 5 bytes give 2 units, yet all 5 are consumed.
        std::u16string note(static_cast<std::size_t>(n) / 2, u'\0');
        // Joins the low byte and then the high byte, so 2D 4E gives 0x4E2D. The casts to unsigned
        // keep bytes from 0x80 up from spreading their sign into the other half.
        for (std::size_t i = 0; i < note.size(); ++i)
            note[i] = static_cast<char16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                            static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
        l.UserNote = platform::text::utf16ToUtf8(note);
    }
    r.Read(l.Params.Bytes, sizeof l.Params.Bytes);
    const std::int32_t count = r.Get<std::int32_t>();
    // Dividing the bytes left avoids a product that could overflow. With 41 bytes left, 41 / 14
    // allows 2 observations and a count of 3 throws, before resize can allocate for it.
    if (count < 0 || static_cast<std::size_t>(count) > r.Left() / kUserObsSize)
        throw EReadError("Work-file series user observation count " + std::to_string(count) +
                         " does not fit the record");
    l.UserObss.resize(static_cast<std::size_t>(count));
    for (auto& u : l.UserObss)
        r.Read(&u, kUserObsSize);
    at = r.Position();
    commit(std::move(l));
}

// Moves a fully read record into the series. VisibleInExcel and UserNote keep their present values
// when the layout had no such field. RefSeries is cleared because the old pointer need not match
// the loaded RefGUID; until it is set again, saving writes that RefGUID unchanged.
void TZrKovraWorkfileSeries::commit(TLoaded&& l) {
    IsDerived = l.IsDerived;
    GUID = l.GUID;
    RefGUID = l.RefGUID;
    FuncIndex = l.FuncIndex;
    DerivedLevel = l.DerivedLevel;
    IsDelReserved = l.IsDelReserved;
    if (l.VisibleInExcel)
        VisibleInExcel = *l.VisibleInExcel;
    SeriesInfo() = l.Info;
    if (l.UserNote)
        UserNote = std::move(*l.UserNote);
    ParamsData = l.Params;
    UserObss = std::move(l.UserObss);
    RefSeries = nullptr;
}

void TZrKovraWorkfileSeries::LoadFromStreamV_1(std::string_view s, std::size_t& at) { loadOld(1, s, at); }
void TZrKovraWorkfileSeries::LoadFromStreamV_2(std::string_view s, std::size_t& at) { loadOld(2, s, at); }
void TZrKovraWorkfileSeries::LoadFromStreamV_3(std::string_view s, std::size_t& at) { loadOld(3, s, at); }
void TZrKovraWorkfileSeries::LoadFromStreamV_4(std::string_view s, std::size_t& at) { loadOld(4, s, at); }
void TZrKovraWorkfileSeries::LoadFromStreamV_5(std::string_view s, std::size_t& at) { loadOld(5, s, at); }
void TZrKovraWorkfileSeries::LoadFromStreamV_6(std::string_view s, std::size_t& at) { loadOld(6, s, at); }
void TZrKovraWorkfileSeries::LoadFromStreamV_7(std::string_view s, std::size_t& at) { loadOld(7, s, at); }

// Versions outside 1 to 6 are read as layout 7, so 0 and 9 both take the current record.
void TZrKovraWorkfileSeries::LoadFromStreamVersion(int AVersion, std::string_view s, std::size_t& at) {
    loadOld(AVersion >= 1 && AVersion <= 6 ? AVersion : 7, s, at);
}

}  // namespace kovra
