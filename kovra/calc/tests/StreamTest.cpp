/*
 * Pins the binary form of a saved series byte by byte and checks that the loader takes the current
 * layout 7 as well as layouts 1 to 6. savedDerived builds one filled series with its bytes, which
 * the offset, round-trip, damage and concatenation tests share. oldRecord and withInfo put older
 * records together by hand, since SaveToStream writes layout 7. Offsets are literals here, so a
 * changed record shows as a failure. A load takes its position by reference, moves it past the
 * record on success and leaves it alone on failure.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "platform/text/Text.h"
#include "testkit/Packed.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

// Little-endian writers for records assembled by offset.
void putU16(std::string& s, std::size_t at, std::uint16_t v) {
    // The low byte goes first whatever the machine's byte order. The string must already reach
    // past the offset, because operator[] doesn't grow it.
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}
void putU32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}
// Writes no terminator: the zero that ends a text field comes from the buffer's zero fill, so t
// must be shorter than its field.
void putText(std::string& s, std::size_t at, std::string_view t) { s.replace(at, t.size(), t); }
std::uint32_t getU32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    // Runs from the highest byte down. The unsigned cast keeps a byte such as 0xBE from
    // sign-extending over the bits already gathered.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

// Owns the reference as well as the series derived from it. Members are destroyed in reverse
// order, so derived goes first, and moving the struct leaves both series at their addresses.
struct SavedSeries {
    std::unique_ptr<TZrKovraWorkfileSeries> ref, derived;
    std::string bytes;
};

// A derived series with a note "ab", two user observations and a few
// parameters, saved in layout 7 (note length n = 4).
SavedSeries savedDerived() {
    SavedSeries s;
    s.ref = MakeSeries("M0001", F::ftMonthly);
    s.derived = Derive(*s.ref, 31, F::ftMonthly, "R1");
    s.derived->DerivedLevel = 3;
    s.derived->IsDelReserved = true;
    s.derived->VisibleInExcel = false;
    s.derived->UserNote = "ab";
    s.derived->ParamsData.SetADecimals(-2);
    s.derived->ParamsData.Bytes[519] = 0x5A;  // an unnamed byte keeps its value
    // All eight bytes differ, so the offset test can tell the low half, 0x55667788, which is
    // stored first, from the high half.
    s.derived->SeriesInfo().Id = 0x1122334455667788;
    s.derived->SeriesInfo().Props.UpdateDate = 0xBEEF;
    s.derived->UserObss.push_back({0, Ob(1.5, 100, 130)});
    s.derived->UserObss.push_back({1, Ob(0, 131, 160)});
    s.derived->SaveToStream(s.bytes);
    return s;
}

}  // namespace

TEST(StreamTest, LayoutSevenHasItsFieldsAtTheirOffsets) {
    SavedSeries s = savedDerived();
    const std::string& b = s.bytes;
    const std::size_t n = 4;
    // 1307 is the fixed part: a 41-byte head, 738 bytes of information, the 4-byte note length,
    // 520 parameter bytes and the 4-byte count. The note adds n and each user observation 14,
    // which makes 1339 here.
    ASSERT_EQ(b.size(), 1307 + n + 2 * 14);
    TZrKovraGUID g{}, r{};
    std::memcpy(&g, b.data() + 1, 16);
    std::memcpy(&r, b.data() + 17, 16);
    const struct {
        const char* field;
        std::size_t at;
        std::uint32_t expected;
        int size;
    } cases[] = {
        {"IsDerived", 0, 1, 1},
        {"FuncIndex", 33, 31, 4},
        {"DerivedLevel", 37, 3, 2},
        {"IsDelReserved", 39, 1, 1},
        {"VisibleInExcel", 40, 0, 1},
        {"information: Id low half", 41 + 202, 0x55667788, 4},
        {"information: Props.UpdateDate", 41 + 371 + 365, 0xBEEF, 2},
        {"note length n", 779, 4, 4},
        {"note 'a' in UTF-16LE", 783, 'a', 2},
        {"note 'b'", 785, 'b', 2},
        {"ParamsData.ADecimals", 783 + n + 8, static_cast<std::uint32_t>(-2), 4},
        {"ParamsData byte 519", 783 + n + 519, 0x5A, 1},
        {"user observation count", 1303 + n, 2, 4},
        {"first user observation's Action", 1307 + n, 0, 1},
        {"its VEndDate", 1307 + n + 1 + 10, 130, 2},
        {"second user observation's Action", 1307 + n + 14, 1, 1},
    };
    for (const auto& c : cases) {
        // Four spare zero bytes keep the four-byte read in range for a field near the record's
        // end. The mask then cuts narrower fields down, to 0xFFFF for two bytes.
        std::uint32_t v = getU32(b + std::string(4, '\0'), c.at);
        if (c.size < 4)
            v &= (1u << (8 * c.size)) - 1;
        EXPECT_EQ(v, c.expected) << c.field << " at " << c.at;
    }
    EXPECT_EQ(g, s.derived->GUID);
    EXPECT_EQ(r, s.ref->GUID) << "a derived series saves its reference's GUID";
    EXPECT_EQ(std::string(b.data() + 41 + 371 + 1, 2), "R1");
}

TEST(StreamTest, SaveLoadSaveIsByteIdentical) {
    SavedSeries s = savedDerived();
    TZrKovraWorkfileSeries loaded;
    std::size_t at = 0;
    loaded.LoadFromStreamV_7(s.bytes, at);
    EXPECT_EQ(at, s.bytes.size());
    // The record carries the reference's GUID and not the reference itself, so a load alone leaves
    // the pointer null.
    EXPECT_EQ(loaded.RefSeries, nullptr);
    EXPECT_EQ(loaded.UserNote, "ab");
    EXPECT_FALSE(loaded.VisibleInExcel);
    EXPECT_EQ(testkit::byCopy(loaded.SeriesInfo().Id), 0x1122334455667788);
    std::string again;
    loaded.SaveToStream(again);
    EXPECT_EQ(again, s.bytes);

    // An empty note writes n = 0 and reads back empty; a Chinese note keeps its characters.
    for (const std::string note : {"", "备注 note"}) {
        TZrKovraWorkfileSeries a;
        a.UserNote = note;
        std::string bytes;
        a.SaveToStream(bytes);
        // The length counts UTF-16 bytes, not characters or UTF-8 bytes: the Chinese note has 7
        // code units, so n is 14.
        EXPECT_EQ(getU32(bytes, 779), platform::text::utf16Length(note) * 2);
        TZrKovraWorkfileSeries b;
        // Starting from "old" shows that n = 0 clears the note, unlike layout 1, which has no note
        // field and leaves the existing text.
        b.UserNote = "old";
        std::size_t p = 0;
        b.LoadFromStreamV_7(bytes, p);
        EXPECT_EQ(b.UserNote, note);
        EXPECT_EQ(b.GUID, a.GUID);
    }
}

namespace {

// An old record: the common head, the optional VisibleInExcel byte, the
// information record of `infoSize` bytes, the note, parameters, count.
std::string oldRecord(bool visibleByte, std::size_t infoSize, bool note, std::string& info) {
    std::string head(39, '\0');
    head[0] = 1;
    putU32(head, 33, 19);
    putU16(head, 37, 2);
    head += '\0';  // IsDelReserved at 39
    if (visibleByte)
        head += '\x02';  // VisibleInExcel, any non-zero byte
    // The caller gets info back zeroed, fills in the fields it needs and passes it to withInfo,
    // which puts it in the marker's place.
    info.assign(infoSize, '\0');
    std::string tail;
    if (note) {
        tail.assign(4, '\0');
        putU32(tail, 0, 2);
        tail += "x";
        tail += '\0';
    }
    std::string params(520, '\0');
    params[8] = 7;
    tail += params;
    tail += std::string(4, '\0');
    return head + "\x01" + tail;  // "\x01" marks where the information goes
}

std::string withInfo(const std::string& record, const std::string& info) {
    std::string r = record;
    // The search starts at 39 to pass IsDerived, which is also 1. IsDelReserved is 0 and
    // VisibleInExcel is 2, so the first 0x01 found is the marker; a flag written as 1 would put
    // the information in the wrong place.
    const std::size_t at = r.find('\x01', 39);
    return r.replace(at, 1, info);
}

}  // namespace

TEST(StreamTest, OldLayoutsConvertTheirInformationRecords) {
    struct Case {
        int layout;
        std::size_t infoSize;
        bool visibleByte, note;
        std::size_t descAt, idAt, propsAt, formulaAt, identityLen;
    };
    // Layout 1 has a shorter name, so its later offsets are 140 below those of layout 2 (62
    // against 202, 118 against 258, 219 against 359). Layout 4 appends a properties description at
    // 503 and layout 5 an update date at 704. Layout 6 has an owner id at 207, and its formula and
    // properties start four bytes later than in layout 5.
    const Case cases[] = {
        {1, 363, false, false, 0, 62, 219, 118, 11}, {2, 503, false, true, 0, 202, 359, 258, 11},
        {3, 503, true, true, 0, 202, 359, 258, 11},  {4, 704, true, true, 0, 202, 359, 258, 11},
        {5, 706, true, true, 0, 202, 359, 258, 11},  {6, 730, true, true, 0, 202, 363, 262, 31},
    };
    for (const Case& c : cases) {
        std::string info;
        const std::string shape = oldRecord(c.visibleByte, c.infoSize, c.note, info);
        putText(info, c.descAt, "Name");
        putU32(info, c.idAt, 0xFFFFFFFF);
        putText(info, c.formulaAt, "ROUND(M1,-2)");
        // Old properties: Identity at 1, EndDate at 14 (12 + 2), frequency
        // at 16; the current ones of layout E: EndDate at 34, frequency 36.
        putText(info, c.propsAt + 1, c.identityLen == 31 ? "ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "ABCDEFGHIJ");
        // Identity takes 31 bytes in layout 6 instead of 11, which moves the end date from 14 to
        // 34 and the frequency from 16 to 36.
        putU16(info, c.propsAt + (c.layout == 6 ? 34 : 14), 40000);
        info[c.propsAt + (c.layout == 6 ? 36 : 16)] = 4;
        if (c.layout == 4 || c.layout == 5)
            putText(info, 503, "PropsDesc");
        if (c.layout == 5)
            putU16(info, 704, 41000);
        if (c.layout == 6)
            putU32(info, 207, 77);
        const std::string record = withInfo(shape, info);
        ASSERT_EQ(record.find("Name"), c.visibleByte ? 41u : 40u) << "the information follows the head";

        TZrKovraWorkfileSeries s;
        s.UserNote = "kept";
        std::size_t at = 0;
        s.LoadFromStreamVersion(c.layout, record, at);
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(at, record.size());
        EXPECT_TRUE(s.IsDerived);
        EXPECT_EQ(s.FuncIndex, 19);
        EXPECT_EQ(s.DerivedLevel, 2);
        EXPECT_TRUE(s.VisibleInExcel) << "read, or absent and kept";
        EXPECT_EQ(s.ParamsData.Bytes[8], 7);
        const TZrKovraSeriesInfo5& i = s.SeriesInfo();
        EXPECT_EQ(FieldText(i.Description), "Name");
        EXPECT_EQ(testkit::byCopy(i.Id), 4294967295) << "all ones is unsigned, high half 0";
        EXPECT_EQ(FieldText(i.Formula), "ROUND(M1,-2)");
        EXPECT_EQ(FieldText(i.Props.Identity).size(), c.identityLen == 31 ? 26u : 10u);
        EXPECT_EQ(testkit::byCopy(i.Props.EndDate), 40000);
        EXPECT_EQ(i.Props.TimeFrequency, 4);
        EXPECT_EQ(FieldText(i.Props.Description), c.layout == 4 || c.layout == 5 ? "PropsDesc" : "");
        EXPECT_EQ(testkit::byCopy(i.Props.UpdateDate), c.layout == 5 ? 41000 : 0);
        EXPECT_EQ(testkit::byCopy(i.OwnerId), c.layout == 6 ? 77 : 0);
        EXPECT_EQ(s.UserNote, c.note ? "x" : "kept");
    }
}

TEST(StreamTest, LayoutOneKeepsSixtyOneBytesOfName) {
    std::string info;
    const std::string shape = oldRecord(false, 363, false, info);
    // Byte 60 stays zero and ends the name. The information's own 0x01 at 61 does no harm, because
    // withInfo searches the shape before it inserts anything.
    putText(info, 0, std::string(60, 'n'));
    putText(info, 61, "\x01");  // IsFolder right after the 61-byte name
    TZrKovraWorkfileSeries s;
    std::size_t at = 0;
    s.LoadFromStreamV_1(withInfo(shape, info), at);
    EXPECT_EQ(FieldText(s.SeriesInfo().Description), std::string(60, 'n'));
    EXPECT_EQ(s.SeriesInfo().IsFolder, 1);
}

TEST(StreamTest, ADamagedRecordFailsWholeAndKeepsTheSeries) {
    SavedSeries good = savedDerived();
    const std::size_t n = 4;
    std::string negativeNote = good.bytes, hugeNote = good.bytes, negativeCount = good.bytes, hugeCount = good.bytes;
    putU32(negativeNote, 779, static_cast<std::uint32_t>(-2));
    // Positive and even, so a test of sign or parity lets it pass. Added to offset 783 in signed
    // 32-bit arithmetic it would overflow, so it has to be compared with the bytes left.
    putU32(hugeNote, 779, 0x7FFFFFF0);
    putU32(negativeCount, 1303 + n, static_cast<std::uint32_t>(-1));
    // A million observations would need 14,000,000 bytes where 28 are left.
    putU32(hugeCount, 1303 + n, 1000000);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"negative note length", negativeNote},
        {"note longer than the bytes left", hugeNote},
        {"negative count", negativeCount},
        {"count beyond the bytes left", hugeCount},
        {"ends inside the information", good.bytes.substr(0, 300)},
        {"ends inside the last user observation", good.bytes.substr(0, good.bytes.size() - 1)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        // Each case gets a new series, so nothing carries over from the one before. The checks
        // after the throw hold only if a failed load leaves no field half set, whichever part of
        // the record is damaged.
        TZrKovraWorkfileSeries s;
        const TZrKovraGUID guid = s.GUID;
        s.UserNote = "mine";
        std::size_t at = 0;
        EXPECT_THROW(s.LoadFromStreamV_7(c.bytes, at), EReadError) << c.what;
        EXPECT_EQ(at, 0u);
        EXPECT_EQ(s.GUID, guid) << c.what;
        EXPECT_EQ(s.UserNote, "mine");
        EXPECT_EQ(s.POrigSeriesInfo, nullptr);
        EXPECT_EQ(s.FuncIndex, -1);
        EXPECT_TRUE(s.UserObss.empty());
    }
}

TEST(StreamTest, RecordsFollowEachOtherInOneStream) {
    SavedSeries s = savedDerived();
    std::string both = s.bytes;
    // SaveToStream appends, so the reference's record begins where the derived one ends, and that
    // is where the first load leaves the position for the second.
    s.ref->SaveToStream(both);
    TZrKovraWorkfileSeries a, b;
    std::size_t at = 0;
    a.LoadFromStreamV_7(both, at);
    b.LoadFromStreamV_7(both, at);
    EXPECT_EQ(at, both.size());
    EXPECT_EQ(b.GUID, s.ref->GUID);
    EXPECT_EQ(a.RefGUID, b.GUID);
}
