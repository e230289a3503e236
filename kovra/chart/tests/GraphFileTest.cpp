// Graph files: the outer layout written in version 8, versions 1 to 8 read
// from hand-built bytes, the drawing objects' own streams, damaged files.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>

#include "core/contracts/ZrExceptions.h"

#include "kovra/chart/tests/ChartControlFixture.h"
#include "kovra/chart/tests/ChartGolden.h"
#include "testkit/TempDir.h"

using namespace kovra;

namespace {

// The outer layout, field by field.
struct TGraphBytes : TGolden {
    // Low byte first: 40000 is 0x9C40 and is written as 40 9C.
    void u16(std::uint16_t v) { u8(v & 0xFF), u8(v >> 8); }
    // Eight bytes, lowest first. The value is made unsigned before the shift, so a negative length
    // gives its plain bit pattern. 1 shifted by 40 gives five zero bytes, a 1 and two more zeros.
    void i64(std::int64_t v) {
        for (int k = 0; k < 8; ++k)
            u8(std::uint8_t((std::uint64_t(v) >> (8 * k)) & 0xFF));
    }
    // The user-object head of a text box, its box part and its text part.
    void textObject(const std::string& utf8, bool withEditor) {
        // The object serves only to produce the common head. The numbers after it are written out
        // by hand, so a test that compares with these bytes must set the same level 3, x 10 to 110
        // and y 20 to 60 on its own object.
        TZrKovraChartText t;
        head(t);
        i32(3), i32(10), i32(110), i32(20), i32(60);  // level, x, x, y, y
        u8(0), i32(clSilver), u8(0), i32(0x0000FF), u8(0), i32(0), i32(1), u8(0);
        u8(2);  // centre
        if (!withEditor) {
            // Without a text a zero stands in its place and the record ends there; no editor
            // bounds follow.
            i32(0);
            return;
        }
        // The text ends with a line break even when it has a single line.
        text(utf8 + "\r\n");
        // The bounds of the editor as left, top, width and height, unlike the box above, which
        // stores both x values and then both y values.
        i32(15), i32(25), i32(90), i32(30);
    }
};

// The index is the version of the file and the value is the layout of the chart body inside it.
// The two part at version 3, which added an attachment but kept body layout 2, so version 8
// carries layout 7. Entry 0 is only a filler, as version 0 has no body.
constexpr int kLayoutOfVersion[9] = {0, 1, 2, 2, 3, 4, 5, 6, 7};

// Adds no series by itself; the tests that paint, click or count series call addSeries first.
class GraphFile : public ChartControlFixture {};

TEST_F(GraphFile, AnEmptyGraphIsTheVersionWordTheEnvelopeTheBodyAndNoObjects) {
    state.TFPeriodType = TZrKovraTimeFramePeriodType::ptObsBetween;
    state.LastObs = 36;
    state.LastType = TZrKovraTimeFrameLastType::ltMonths;
    state.ObsFrom = 40000;
    state.ObsTo = 45001;
    control.IsInGraphTab = false;
    // The time frame written is the state's, not the one read last.
    control.TimeFrameSetting.LastObs = 7;
    std::string bytes;
    control.SaveToStream(bytes);

    TGraphBytes g;
    // The version word, an attachment length of zero and the tab flag. The next line is the time
    // frame: period type, number of last observations, their unit, and the two dates as 16-bit
    // words, which is enough for 45001.
    g.u16(8), g.i64(0), g.u8(0);
    g.u8(3), g.i32(36), g.u8(3), g.u16(40000), g.u16(45001);
    // The body comes from the chart's own writer, so this test fixes only what surrounds it. The
    // zero after it is the number of objects.
    control.Chart->SaveToStreamV7(g.b);
    g.i32(0);
    EXPECT_EQ(bytes, g.b);
}

TEST_F(GraphFile, SaveLoadSaveIsByteIdenticalWithEveryKindOfObject) {
    addSeries();
    // The length is given because the data holds a zero byte: without it the string would end
    // after its first byte. The attachment must come back as raw bytes, not as text.
    control.AttachmentStream = std::string("\x01\x00work-file series\xff", 19);
    control.IsInGraphTab = true;
    // The codes that the factory is asked for here, twelve in all. Each object gets coordinates
    // and a level that depend on its code, so records that were swapped or shifted would show.
    for (std::uint8_t type : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}) {
        auto o = MakeKovraUserObject(type);
        ASSERT_TRUE(o) << int(type);
        o->Chart = control.Chart.get();
        o->Parent = &control;
        o->StartX = 50 + type, o->EndX = 150, o->StartY = 60, o->EndY = 90 + type, o->Level = type;
        if (auto* b = dynamic_cast<TZrKovraChartBox*>(o.get()))
            b->IsFilled = type == 5 || type == 13;
        // The cast also catches classes derived from the text, such as the arrow box, so each of
        // them gets lines and editor bounds.
        if (auto* t = dynamic_cast<TZrKovraChartText*>(o.get())) {
            // GetInternalEdit makes the editor on first use, so it has to come before the direct
            // use of InternalEdit on the next line.
            t->GetInternalEdit()->SetLines({"注释", "second line"});
            t->InternalEdit->SetBounds({60, 70, 80, 40});
        }
        if (type == 3)
            static_cast<TZrKovraChartLine&>(*o).ArrowHeadStyle = TZrKovraArrowHeadStyle::ahsStarttoEndFilled;
        control.ChartObjects.push_back(std::move(o));
    }
    std::string first;
    control.SaveToStream(first);

    TZrKovraChartControl again(&state);
    again.LoadFromStream(first);
    ASSERT_EQ(again.ChartObjects.size(), 12u);
    std::string second;
    again.SaveToStream(second);
    // Comparing the two saves covers every stored field at once, including those that no later
    // line looks at.
    EXPECT_EQ(first, second);
    EXPECT_EQ(again.AttachmentStream, control.AttachmentStream);

    // Stored codes: a filled box stays 4 and comes back filled; a filled
    // ellipse is 13; an arrow is a line with its head.
    const auto& objects = again.ChartObjects;
    // The index is the place in the list above and not the code. They agree up to 5; after that 6
    // and 7 are left out, so index 11 is code 13.
    EXPECT_EQ(objects[5]->GetType(), TZrKovraToolBoxType::osEmptyBox);
    EXPECT_TRUE(static_cast<TZrKovraChartBox&>(*objects[5]).IsFilled);
    EXPECT_EQ(objects[11]->GetType(), TZrKovraToolBoxType::osFilledEllipse);
    EXPECT_EQ(objects[3]->GetType(), TZrKovraToolBoxType::osLine);
    EXPECT_EQ(static_cast<TZrKovraChartLine&>(*objects[3]).ArrowHeadStyle, TZrKovraArrowHeadStyle::ahsStarttoEndFilled);
    auto& text = static_cast<TZrKovraChartText&>(*objects[0]);
    EXPECT_EQ(text.InternalEdit->Lines(), (std::vector<std::string>{"注释", "second line"}));
    EXPECT_EQ(text.InternalEdit->Bounds(), (IZrKovraTextEditor::TBounds{60, 70, 80, 40}));
    EXPECT_TRUE(logged.empty());
}

TEST_F(GraphFile, TextsAreCodePage936BothWaysAndAnEmptyEditorStoresNothing) {
    TZrKovraChartText t;
    t.Parent = &control;
    t.StartX = 10, t.EndX = 110, t.StartY = 20, t.EndY = 60, t.Level = 3;
    t.GetInternalEdit()->SetLines({"注释"});
    t.InternalEdit->SetBounds({15, 25, 90, 30});
    std::string bytes;
    t.SaveToStream(bytes);
    TGraphBytes g;
    g.textObject("注释", true);
    EXPECT_EQ(bytes, g.b);
    // Checks the expected bytes themselves: it proves that the helper converted the text, so the
    // comparison above is not merely between two UTF-8 copies.
    EXPECT_NE(g.b.find("\xd7\xa2\xca\xcd"), std::string::npos);  // 注释 in code page 936

    TZrKovraChartText empty;
    empty.Parent = &control;
    empty.StartX = 10, empty.EndX = 110, empty.StartY = 20, empty.EndY = 60, empty.Level = 3;
    // Makes an editor without lines. It must be saved exactly like a text that never had one.
    empty.GetInternalEdit();
    std::string none;
    empty.SaveToStream(none);
    TGraphBytes e;
    e.textObject("", false);
    EXPECT_EQ(none, e.b);
    TZrKovraChartText back;
    back.Parent = &control;
    TZrKovraChartReader in(none);
    back.LoadFromStream(in);
    // Reading the zero makes no editor, and the reader has to stand at the end, or the next object
    // in a file would start at the wrong byte.
    EXPECT_FALSE(back.InternalEdit);
    EXPECT_EQ(in.Left(), 0u);
}

TEST_F(GraphFile, VersionsOneToEightReadTheFieldsOfTheirRow) {
    TZrKovraChart src;
    FixtureAddSeries(src, 1, FixtureMonthly({1, 2, 3}), "kept");
    for (int v = 1; v <= 8; ++v) {
        SCOPED_TRACE(v);
        TGraphBytes g;
        g.u16(std::uint16_t(v));
        // The envelope grew with the versions: an attachment from 3 on, and the tab flag with the
        // time frame only in 8. Each part stands before the body, so a reader that takes the wrong
        // row loses its place for everything after it.
        if (v >= 3)
            g.i64(3), g.b += "att";
        if (v == 8)
            g.u8(0), g.u8(1), g.i32(12), g.u8(2), g.u16(100), g.u16(200);
        g.chart(src, kLayoutOfVersion[v]);
        // One object, with type byte 0, the text box.
        g.i32(1), g.u8(0);
        g.textObject("峰值", true);

        TZrKovraChartControl c(&state);
        // A marker: versions 1 and 2 carry no attachment and must leave this value alone, while
        // later ones replace it.
        c.AttachmentStream = "before";
        c.LoadFromStream(g.b);
        EXPECT_EQ(c.AttachmentStream, v >= 3 ? "att" : "before");
        // Only version 8 stores the tab flag, and here it is 0. For older files the reader sets
        // the flag to true.
        EXPECT_EQ(c.IsInGraphTab, v != 8);
        EXPECT_EQ(c.IsSetTimeFrame, v == 8);
        if (v == 8) {
            EXPECT_EQ(c.TimeFrameSetting.TFPeriodType, TZrKovraTimeFramePeriodType::ptLastObs);
            EXPECT_EQ(c.TimeFrameSetting.LastObs, 12);
            EXPECT_EQ(c.TimeFrameSetting.ObsTo, 200);
        }
        ASSERT_EQ(c.Chart->MiddleChart()->Datas.size(), 1u);
        EXPECT_EQ(c.Chart->MiddleChart()->Datas[0]->Caption, "kept");
        ASSERT_EQ(c.ChartObjects.size(), 1u);
        EXPECT_EQ(static_cast<TZrKovraChartText&>(*c.ChartObjects[0]).InternalEdit->Lines(),
                  std::vector<std::string>{"峰值"});
    }
}

TEST_F(GraphFile, AnOldGraphAfterAVersionEightOneKeepsTheAttachmentAndTheTab) {
    TGraphBytes v8;
    v8.u16(8), v8.i64(2), v8.b += "ab";
    v8.u8(0), v8.u8(0), v8.i32(24), v8.u8(0), v8.u16(0), v8.u16(0);
    control.Chart->SaveToStreamV7(v8.b);
    v8.i32(0);
    control.LoadFromStream(v8.b);
    EXPECT_FALSE(control.IsInGraphTab);
    for (int v : {1, 2}) {
        TGraphBytes old;
        old.u16(std::uint16_t(v));
        // For versions 1 and 2 the layout number equals the version, so v can be passed without
        // the table.
        old.chart(*control.Chart, v);
        old.i32(0);
        control.LoadFromStream(old.b);
        // The attachment survives because an old file says nothing about it. The tab flag and the
        // time frame mark are different: each load sets them anew, so nothing of the version 8
        // file remains in them.
        EXPECT_EQ(control.AttachmentStream, "ab");
        EXPECT_TRUE(control.IsInGraphTab);
        EXPECT_FALSE(control.IsSetTimeFrame);
    }
}

TEST_F(GraphFile, AnotherTimeFrameAfterLoadingIsDirtyUntilDirtyIsWrittenFalse) {
    std::string bytes;
    control.SaveToStream(bytes);  // the state's full period
    control.LoadFromStream(bytes);
    EXPECT_FALSE(control.IsGraphDirty());
    struct TCase {
        TZrKovraTimeFramePeriodType Type;
        std::int32_t LastObs;
        std::uint16_t From, To;
        bool Dirty;
    };
    using P = TZrKovraTimeFramePeriodType;
    // Only the fields that the period type uses are compared. With the last 24 observations the
    // dates do not matter, so 0 and 0 are still equal, but 25 or another period type makes the
    // graph dirty.
    control.TimeFrameSetting = {P::ptLastObs, 24, TZrKovraTimeFrameLastType::ltObservations, 100, 200};
    for (const TCase& t : {TCase{P::ptLastObs, 24, 0, 0, false}, TCase{P::ptLastObs, 25, 100, 200, true},
                           TCase{P::ptFullPeriod, 24, 100, 200, true}}) {
        state.TFPeriodType = t.Type, state.LastObs = t.LastObs, state.ObsFrom = t.From, state.ObsTo = t.To;
        EXPECT_EQ(control.IsGraphDirty(), t.Dirty) << int(t.Type) << " " << t.LastObs;
    }
    // Between two dates it is the other way round: a LastObs of 5 against 0 is ignored, and an end
    // date of 201 against 200 counts.
    control.TimeFrameSetting = {P::ptObsBetween, 0, TZrKovraTimeFrameLastType::ltObservations, 100, 200};
    for (const TCase& t : {TCase{P::ptObsBetween, 5, 100, 200, false}, TCase{P::ptObsBetween, 0, 100, 201, true}}) {
        state.TFPeriodType = t.Type, state.LastObs = t.LastObs, state.ObsFrom = t.From, state.ObsTo = t.To;
        EXPECT_EQ(control.IsGraphDirty(), t.Dirty) << t.To;
    }
    // The state still differs by that one day. Writing false drops the mark that a time frame was
    // loaded, and without the mark the comparison is no longer made.
    control.SetIsGraphDirty(false);
    EXPECT_FALSE(control.IsGraphDirty());
    EXPECT_FALSE(control.IsSetTimeFrame);
}

TEST_F(GraphFile, ADamagedFileIsALoggedReadErrorWithTheObjectsReadSoFar) {
    TGraphBytes good;
    good.u16(8), good.i64(0);
    good.u8(1), good.u8(0), good.i32(24), good.u8(0), good.u16(0), good.u16(0);
    control.Chart->SaveToStreamV7(good.b);
    // The offset of the object count. The four bytes there are the count, and the byte at body + 4
    // is the type of the first object; the damaged copies below are cut and patched at these
    // places.
    const std::size_t body = good.b.size();
    good.i32(2), good.u8(0);
    good.textObject("一", true);
    good.u8(0);
    good.textObject("二", true);

    struct TCase {
        const char* What;
        std::string Bytes;
        std::size_t Objects;
    };
    // Replaces just the count and keeps the objects behind it, so only the count is wrong.
    auto withCount = [&](std::int32_t n) {
        TGraphBytes g;
        g.b = good.b.substr(0, body);
        g.i32(n);
        g.b += good.b.substr(body + 4);
        return g.b;
    };
    auto unknownType = good.b;
    unknownType[body + 4] = 14;
    TGraphBytes hugeAttachment;
    // Claims 2^40 bytes with none behind them. The length has to be checked against what is left
    // before any memory is taken for it.
    hugeAttachment.u16(8), hugeAttachment.i64(std::int64_t(1) << 40);
    const TCase cases[] = {
        {"cut in the second object", good.b.substr(0, good.b.size() - 7), 1},
        {"a count beyond the bytes", withCount(1000000000), 0},
        {"a negative count", withCount(-1), 0},
        {"an unknown type", unknownType, 0},
        {"an attachment larger than the file", hugeAttachment.b, 0},
        {"only the version word", std::string("\x08\x00", 2), 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        logged.clear();
        // The same control is used for every case, so each load must also clear the objects of the
        // case before. A failed read is reported by exactly one logged line and not by an
        // exception.
        control.LoadFromStream(c.Bytes);
        EXPECT_EQ(control.ChartObjects.size(), c.Objects);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].rfind("Read Graph Error:", 0), 0u) << logged[0];
    }
    // Versions without a body take the next four bytes as the count.
    for (std::uint16_t v : {0, 9}) {
        TGraphBytes g;
        // The count follows the version word directly, with no attachment, envelope or body
        // between them.
        g.u16(v), g.i32(1), g.u8(0);
        g.textObject("零", true);
        logged.clear();
        control.LoadFromStream(g.b);
        EXPECT_EQ(control.ChartObjects.size(), 1u) << v;
        EXPECT_TRUE(logged.empty());
    }
}

TEST_F(GraphFile, ObjectsOffTheChartsPageAreLeftOutAndTheRestIsUsable) {
    addSeries();
    // Points as a hostile file carries them, each on one object; the last
    // object is an ordinary one.
    struct TCase {
        const char* What;
        std::function<void(TZrKovraChartUserObject&)> Place;
    };
    const TCase cases[] = {
        {"an arrow tip at x 2^30",
         [](TZrKovraChartUserObject& o) { static_cast<TZrKovraChartArrowBox&>(o).ArrowEndX = 1 << 30; }},
        {"a corner at the least integer", [](TZrKovraChartUserObject& o) { o.StartY = INT32_MIN; }},
        {"an editor as wide as 2^30",
         [](TZrKovraChartUserObject& o) {
             static_cast<TZrKovraChartText&>(o).GetInternalEdit()->SetBounds({100, 100, 1 << 30, 20});
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        control.ClearObjects();
        for (int k = 0; k < 2; ++k) {
            auto o = std::make_unique<TZrKovraChartArrowBox>();
            o->Chart = control.Chart.get();
            o->Parent = &control;
            o->StartX = 100, o->EndX = 200, o->StartY = 100, o->EndY = 150;
            o->ArrowEndX = 300, o->ArrowEndY = 250;
            o->GetInternalEdit()->SetLines({"注释"});
            o->InternalEdit->SetBounds({105, 105, 90, 40});
            // Placed last, so that it overrides the ordinary values set above. Only the first
            // object is moved away; the second must survive the load.
            if (k == 0)
                c.Place(*o);
            control.ChartObjects.push_back(std::move(o));
        }
        std::string bytes;
        control.SaveToStream(bytes);
        TZrKovraChartControl loaded(&state);
        // This control is built by hand, so it needs its own host, canvases and bounds before it
        // can be painted and clicked like the fixture's one.
        loaded.Host = &host;
        loaded.Canvas = &canvas;
        loaded.Chart->Canvas = &canvas;
        loaded.SetBounds(10, 20, 800, 600);
        loaded.CanvasMaker = [](gfx::Bitmap& ABitmap) {
            return std::make_unique<gfx::RecordingCanvas>(ABitmap.width(), ABitmap.height());
        };
        std::vector<std::string> told;
        loaded.Logger = [&](const std::string& ALine) { told.push_back(ALine); };
        loaded.LoadFromStream(bytes);
        // One object kept and one line logged: an object off the page is dropped alone, unlike a
        // damaged record, which ends the reading.
        ASSERT_EQ(loaded.ChartObjects.size(), 1u);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("outside the chart's page"), std::string::npos) << told[0];
        // Painted, clicked and dragged as the user would.
        EXPECT_NO_THROW(loaded.RepaintAll(canvas, 0, 0, 800, 600));
        // The press lands inside the remaining box, x 100 to 200 and y 100 to 150, so the moves
        // after it work on a loaded object.
        EXPECT_NO_THROW(loaded.MouseDown(TZrKovraMouseButton::mbLeft, 150, 120));
        EXPECT_NO_THROW(loaded.MouseMove(160, 130));
        EXPECT_NO_THROW(loaded.MouseUp(TZrKovraMouseButton::mbLeft, 160, 130));
    }
}

TEST_F(GraphFile, FilesAreWrittenAndReadAndAMissingOneIsFalse) {
    testkit::TempDir dir;
    addSeries();
    control.AttachmentStream = "xyz";
    // A name outside ASCII, so the path must reach the file system without loss.
    const auto path = dir.path() / "图.qgt";
    control.SaveToFile(path);
    TZrKovraChartControl c(&state);
    EXPECT_TRUE(c.LoadFromFile(path));
    EXPECT_EQ(c.AttachmentStream, "xyz");
    EXPECT_EQ(c.Chart->GetSeriesCount(true), 2);
    // A missing file is an ordinary answer when reading, but a file that cannot be written throws,
    // so a lost save cannot pass unnoticed.
    EXPECT_FALSE(c.LoadFromFile(dir.path() / "missing.qgt"));
    EXPECT_THROW(control.SaveToFile(dir.path() / "no-such-folder" / "x.qgt"), EWriteError);
}

TEST_F(GraphFile, ClearingTheObjectsEndsTheSelectionAndTheEdit) {
    addSeries();
    auto t = std::make_unique<TZrKovraChartText>();
    t->Chart = control.Chart.get();
    t->Parent = &control;
    t->StartX = 100, t->EndX = 200, t->StartY = 100, t->EndY = 150;
    control.ChartObjects.push_back(std::move(t));
    control.ChartObjects[0]->Edit();
    // The selection is a plain pointer into the list and owns nothing, so whatever empties the
    // list must also reset it and end the edit.
    control.SelectObject = control.ChartObjects[0].get();
    // The plus turns each lambda into a function pointer, which gives the list a single element
    // type. The last step loads one byte, too short for the version word, so a failed load has to
    // leave the control just as clean.
    for (auto step :
         {+[](TZrKovraChartControl& c) { c.ClearObjects(); }, +[](TZrKovraChartControl& c) { c.Initialize(); },
          +[](TZrKovraChartControl& c) { c.LoadFromStream(std::string("\x01", 1)); }}) {
        step(control);
        EXPECT_EQ(control.SelectObject, nullptr);
        EXPECT_FALSE(control.IsEditing());
        control.FinishEditting();  // nothing freed is touched
        control.DeleteSelected();
    }
}

}  // namespace
