/*
 * Checks how a work file model is written to bytes and read back, for whole work files and for
 * single favourites. The helpers build records of the current layout through SaveToStream and
 * those of older layouts by hand, and put a header in front; work file entries also carry a level
 * before each record, series files do not. Loading turns the levels into a tree, keeps series
 * without a row hidden and links derived series to their references. Failed loads must leave the
 * open model as it was, which the tests check by comparing its saved bytes or its rows.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "kovra/calc/ZrKovraWorkFile.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "testkit/TempDir.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

using TNode = TKovraWorkFileNode;
constexpr std::size_t kRecord7 = 1307;  // a layout 7 record without note or user observations

// Reads four bytes, lowest first, so FF FF FF FF gives -1, the level of a hidden series. The cast
// to an unsigned byte keeps a char of 0x80 or more from spreading its sign over the bytes already
// gathered. The caller must make sure that four bytes exist at the offset.
std::int32_t streamI32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(v);
}
// Shifting the unsigned value keeps negative levels well defined; 3 becomes 03 00 00 00 and -1
// becomes four FF bytes.
void appendI32(std::string& s, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i) & 0xFF));
}
// The braces build a string of exactly three characters, zeros included, where a C string would
// stop at the first zero. The count goes low byte first: 300 is written as 2C 01, and two bytes
// hold at most 65535.
std::string header(int label, int count) {
    return {static_cast<char>(label), static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
}
// MakeSeries describes the series as its name plus " series", while the old-layout helpers store
// the bare name. The expected rows "S7 series" and "S6" therefore also tell which kind of record
// was read.
std::string record7(const std::string& name) {
    auto s = MakeSeries(name, F::ftMonthly);
    std::string out;
    s->SaveToStream(out);
    return out;
}
// A record of layouts 4 to 6: the 40-byte head, VisibleInExcel, the
// information of the layout (704, 706 or 730 bytes), no note, the
// parameters and no user observations.
template <class TInfo>
std::string recordOld(const TInfo& info) {
    // Around the information lie 40 + 1 + 4 + 520 + 4 = 569 bytes, so records of layouts 4, 5 and
    // 6 are 1273, 1275 and 1299 bytes long against 1307 for layout 7. The tests on series files
    // depend on these lengths being different.
    std::string out(40, '\0');
    out[33] = -1, out[34] = -1, out[35] = -1, out[36] = -1;  // FuncIndex -1
    out.push_back(1);
    // Copies the struct as it lies in memory, so its members and padding must match the stored
    // layout. The callers start from a zeroed struct, which keeps unset fields at zero.
    out.append(reinterpret_cast<const char*>(&info), sizeof info);
    appendI32(out, 0);
    out.append(520, '\0');
    appendI32(out, 0);
    return out;
}
std::string record6(const std::string& name) {
    TZrKovraSeriesInfoE info{};
    SetFieldText(info.Description, name);
    SetFieldText(info.Props.Identity, name);
    info.Props.TimeFrequency = static_cast<std::uint8_t>(F::ftMonthly);
    return recordOld(info);
}
// Layouts 4 and 5 share the old information record; 5 adds the update day.
std::string record4(const std::string& name) {
    TZrKovraSeriesInfoC info{};
    SetFieldText(info.B.Description, name);
    return recordOld(info);
}
std::string record5(const std::string& name) {
    TZrKovraSeriesInfoD info{};
    SetFieldText(info.C.B.Description, name);
    info.PropsUpdateDate = 41000;
    return recordOld(info);
}

std::string nameOf(const TZrKovraWorkfileSeries* s) { return std::string(FieldText(s->POrigSeriesInfo->Description)); }

std::string shapeOfRows(const std::vector<std::unique_ptr<TNode>>& level) {
    std::string out;
    for (const auto& n : level) {
        if (!out.empty())
            out += ' ';
        out += nameOf(n->Data);
        if (!n->Children.empty())
            out += "[" + shapeOfRows(n->Children) + "]";
    }
    return out;
}

// A blank row, a folder "F" of "A" and "B" (B derived from the hidden "H").
struct SavedWorkFile {
    // The model's series list owns the series, while nodes just point to them. That lets "H" be in
    // the list without having a row.
    TKovraWorkFileModel model;
    TZrKovraWorkfileSeries* hidden = nullptr;
    SavedWorkFile() {
        model.AppendNode(nullptr, model.SeriesListData().Add(std::make_unique<TZrKovraWorkfileSeries>()));
        model.Roots()[0]->Data->SeriesInfo();
        auto f = MakeSeries("F", F::ftUndated);
        SetFieldText(f->SeriesInfo().Description, "F");
        f->SeriesInfo().IsFolder = 1;
        TNode* folder = model.AppendNode(nullptr, model.SeriesListData().Add(std::move(f)));
        auto a = MakeSeries("A", F::ftMonthly);
        SetFieldText(a->SeriesInfo().Description, "A");
        model.AppendNode(folder, model.SeriesListData().Add(std::move(a)));
        auto h = MakeSeries("H", F::ftMonthly);
        SetFieldText(h->SeriesInfo().Description, "H");
        // Add returns a pointer that stays good after the move, because ownership changes hands
        // but the object does not. "B" can therefore refer to it.
        hidden = model.SeriesListData().Add(std::move(h));
        auto b = Derive(*hidden, 31, F::ftMonthly, "B");
        SetFieldText(b->SeriesInfo().Description, "B");
        model.AppendNode(folder, model.SeriesListData().Add(std::move(b)));
    }
};

}  // namespace

TEST(WorkFileStreamTest, WritesLevelsAndReadsTheSameTree) {
    SavedWorkFile w;
    const std::string bytes = w.model.SaveToStream();
    // Each entry is a four-byte level and a record, here 1311 bytes, so five of them and the
    // header make 6558.
    ASSERT_EQ(bytes.size(), 3 + 5 * (4 + kRecord7));
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[1], 5);
    EXPECT_EQ(bytes[2], 0);
    // Blank row and folder, then "A" and "B" one level down, then "H". "H" entered the series list
    // before "B" but comes last, since rows are written first and series without a row follow with
    // level -1.
    const int levels[] = {0, 0, 1, 1, -1};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(streamI32(bytes, 3 + i * (4 + kRecord7)), levels[i]) << "entry " << i;
    EXPECT_EQ(bytes.substr(3 + 4 * (4 + kRecord7) + 4, kRecord7), [&] {
        std::string h;
        w.hidden->SaveToStream(h);
        return h;
    }()) << "the hidden series last";

    TKovraWorkFileModel back;
    back.LoadFromStreamAndUpdateUI(bytes, true);
    ASSERT_EQ(back.Roots().size(), 2u);
    EXPECT_TRUE(back.Roots()[0]->Data->IsBlankSeries());
    EXPECT_EQ(shapeOfRows(back.Roots()[1]->Children), "A B");
    ASSERT_EQ(back.SeriesList().size(), 5u);
    const TZrKovraWorkfileSeries* b = back.Roots()[1]->Children[1]->Data;
    ASSERT_NE(b->RefSeries, nullptr);
    EXPECT_EQ(nameOf(b->RefSeries), "H");
    EXPECT_FALSE(back.IsVisibleInTreeView(b->RefSeries)) << "the reference stays hidden";
    // Equal bytes after a second save cover the fields, GUIDs and order that the checks above do
    // not look at one by one.
    EXPECT_EQ(back.SaveToStream(), bytes);
}

TEST(WorkFileStreamTest, LevelsNestAppendsAndUnmatchedReferences) {
    // Level 3 after a top-level entry nests right under it.
    std::string bytes = header(7, 3);
    // "Q" claims level 3 with nothing at levels 1 and 2, so it becomes a child of "P" at depth 1.
    // "R" at level 1 then has to land beside it, not below it.
    for (auto [level, name] : {std::pair{0, "P"}, {3, "Q"}, {1, "R"}}) {
        appendI32(bytes, level);
        bytes += record7(name);
    }
    TKovraWorkFileModel m;
    m.LoadFromStreamAndUpdateUI(bytes, true);
    EXPECT_EQ(shapeOfRows(m.Roots()), "P series[Q series R series]");

    // Appending keeps the rows shown and adds the new ones after them.
    m.Roots()[0]->Selected = true;
    std::string more = header(7, 1);
    appendI32(more, 0);
    more += record7("S");
    m.LoadFromStreamAndUpdateUI(more, false);
    EXPECT_EQ(shapeOfRows(m.Roots()), "P series[Q series R series] S series");
    EXPECT_TRUE(m.Roots()[0]->Selected);

    // A derived series whose reference is not in the file keeps none.
    auto lost = MakeSeries("L", F::ftMonthly);
    lost->IsDerived = true;
    // A fresh GUID that no record in the stream carries.
    lost->RefGUID = NewKovraGUID();
    std::string orphan = header(7, 1);
    appendI32(orphan, 0);
    lost->SaveToStream(orphan);
    TKovraWorkFileModel o;
    o.LoadFromStreamAndUpdateUI(orphan, true);
    ASSERT_EQ(o.SeriesList().size(), 1u);
    EXPECT_EQ(o.SeriesList()[0]->RefSeries, nullptr);

    // Any other layout byte reads as layout 7; 6 reads its own records.
    std::string six = header(6, 1);
    appendI32(six, 0);
    six += record6("V6");
    TKovraWorkFileModel s6;
    s6.LoadFromStreamAndUpdateUI(six, true);
    EXPECT_EQ(shapeOfRows(s6.Roots()), "V6");
}

TEST(WorkFileStreamTest, ADamagedStreamLeavesTheOpenWorkFile) {
    SavedWorkFile w;
    const std::string good = w.model.SaveToStream();
    const std::string before = w.model.SaveToStream();
    std::string lying = header(7, 3);  // says three, holds one
    appendI32(lying, 0);
    lying += record7("Z");
    // In turn: nothing at all, a header one byte short, a last record one byte short, a count of
    // three with one entry, and a cut 100 bytes into the first record. The length is given for the
    // second because it must hold exactly two bytes.
    const std::string damaged[] = {
        "", std::string("\x07\x01", 2), good.substr(0, good.size() - 1), lying, good.substr(0, 3 + 4 + 100),
    };
    for (const std::string& d : damaged) {
        // Even with clear set, the old content may go only once the whole stream has been read;
        // clearing first would lose the open work file on a bad one.
        for (bool clear : {true, false}) {
            EXPECT_THROW(w.model.LoadFromStreamAndUpdateUI(d, clear), EReadError) << d.size() << " bytes";
            EXPECT_EQ(w.model.SaveToStream(), before) << d.size() << " bytes, clear " << clear;
        }
    }
}

TEST(WorkFileStreamTest, SeriesFilesByLabel) {
    // Written: label 4, the favourite, then what it depends on.
    SavedWorkFile w;
    TZrKovraWorkfileSeries* b = w.model.Roots()[1]->Children[1]->Data;
    const std::string qss = w.model.SaveSeriesToStream(*b);
    // Series files have no levels: 3 + 2 * 1307 = 2617 bytes for "B" and the "H" it needs.
    ASSERT_EQ(qss.size(), 3 + 2 * kRecord7);
    EXPECT_EQ(qss.substr(0, 3), header(4, 2));

    TKovraWorkFileModel m;
    m.LoadSeriesFromStream(qss);
    ASSERT_EQ(m.Roots().size(), 1u);
    EXPECT_EQ(nameOf(m.Roots()[0]->Data), "B");
    ASSERT_EQ(m.SeriesList().size(), 2u);
    EXPECT_TRUE(m.SeriesList()[1]->IsDelReserved) << "the dependency is kept hidden";
    EXPECT_EQ(m.Roots()[0]->Data->RefSeries, m.SeriesList()[1]);

    // Label 3 holds layout 7 or layout 6 records: whichever fills the file.
    struct Case {
        const char* what;
        std::string bytes;
        const char* rows;
    } cases[] = {
        {"label 3, layout 7", header(3, 2) + record7("S7") + record7("T7"), "S7 series"},
        {"label 3, layout 6", header(3, 2) + record6("S6") + record6("T6"), "S6"},
        {"label 4", header(4, 1) + record7("S4"), "S4 series"},
        {"label 1, layout 4", header(1, 2) + record4("S1") + record4("T1"), "S1"},
        {"label 2, layout 5", header(2, 1) + record5("S2"), "S2"},
    };
    for (const Case& c : cases) {
        TKovraWorkFileModel f;
        f.LoadSeriesFromStream(c.bytes);
        EXPECT_EQ(shapeOfRows(f.Roots()), c.rows) << c.what;
    }
    // The first holds 1300 bytes after the header, which is neither 1299 nor 1307. The last holds
    // 1275 where label 1 calls for 1273, so two extra bytes are enough to be refused. Between them
    // stand counts too high for the content, an unknown label and a lone label byte.
    const std::string bad[] = {
        header(3, 1) + record6("S6") + "x",  // neither layout fills it
        header(3, 2) + record7("S7"),       header(9, 1) + record7("S9"), header(4, 2) + record7("S4"), "\x04",
        header(1, 1) + record5("S5"),  // a layout 5 record under label 1
    };
    for (const std::string& d : bad) {
        TKovraWorkFileModel f;
        f.LoadSeriesFromStream(header(4, 1) + record7("kept"));
        EXPECT_THROW(f.LoadSeriesFromStream(d), EReadError);
        EXPECT_EQ(shapeOfRows(f.Roots()), "kept series");
        EXPECT_EQ(f.SeriesList().size(), 1u);
    }
}

TEST(WorkFileStreamTest, FilesAndFavorites) {
    const int saved = core::format::UILanguageID();
    // The failure message is compared word for word further down, so the language is fixed for the
    // test and the previous one put back at the end.
    core::format::SwitchUILanguage(1033);
    testkit::TempDir dir("workfile");
    SavedWorkFile w;
    w.model.IsDirty = true;
    w.model.SaveToFile(dir / "a.qdt");
    EXPECT_FALSE(w.model.IsDirty);
    TKovraWorkFileModel m;
    // Loading a missing file neither throws nor adds a row; appending one reports it through its
    // result.
    m.LoadFromFile(dir / "missing.qdt");
    EXPECT_FALSE(m.AppendFromFile(dir / "missing.qdt"));
    EXPECT_TRUE(m.IsEmpty());
    m.LoadFromFile(dir / "a.qdt");
    // Four rows, as the hidden "H" has no node; appending the same file doubles them to eight
    // without merging equal series.
    EXPECT_EQ(m.NodeCount(), 4);
    EXPECT_TRUE(m.AppendFromFile(dir / "a.qdt"));
    EXPECT_EQ(m.NodeCount(), 8);

    // The favourite's name drops what a file name cannot hold.
    TNode* b = w.model.Roots()[1]->Children[1].get();
    SetFieldText(b->Data->SeriesInfo().Description, "GDP: a/b?");
    w.model.SelectOnly(b);
    const std::filesystem::path name = w.model.FavoriteFileName(dir / "fav");
    EXPECT_EQ(name.filename().string(), "GDP ab.qss");
    // An empty string means success; anything else is the message to show.
    EXPECT_EQ(w.model.AddFavorite(dir / "fav" / "GDP.txt"), "");
    EXPECT_TRUE(std::filesystem::exists(dir / "fav" / "GDP.qss")) << "the extension becomes .qss";

    // A folder that cannot be made: the reason is told.
    dir.write("file", "x");
    // "file" is an ordinary file, so no folder can be created below it.
    const std::string message = w.model.AddFavorite(dir / "file" / "sub" / "GDP");
    // rfind with position 0 tests whether the message starts with this text; the next check asks
    // for a reason behind it.
    EXPECT_EQ(message.rfind("File save fail due to ", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("File save fail due to ").size());

    // Nothing to save for a blank row.
    w.model.SelectOnly(w.model.Roots()[0].get());
    EXPECT_EQ(w.model.FavoriteSeries(), nullptr);
    core::format::SwitchUILanguage(saved);
}
