#include "quotes/charts/lines/UUserLine.h"

#include "platform/gfx/RecordingCanvas.h"
#include "widgets/chart/VirtualCoordinate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quotes::charts::lines;

namespace {

const gfx::Rect kArea{0, 0, 400, 300};

UserLineGeometry Geo(int kind, std::vector<gfx::Point> pts, int status = kStatusComplete) {
    UserLineGeometry g;
    g.kind = kind;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        g.pt[i] = pts[i];
        g.cycle[i] = static_cast<int>(i);
    }
    g.rc = kArea;
    g.status = status;
    return g;
}

}  // namespace

TEST(UserLine, GoldenSectionLevelsAndLabels) {
    // y0 100, y1 200: Trunc(100 + 100 r + 0.5) for each level.
    const UserLinePicture pic = BuildUserLinePicture(Geo(ulGoldenSection, {{50, 100}, {60, 200}}));
    const std::vector<int> rows = {100, 124, 138, 150, 162, 200, 262, 362};
    const std::vector<std::string> labels = {"0.0%", "23.6%", "38.2%", "50.0%", "61.8%", "100.0%", "161.8%", "261.8%"};
    ASSERT_EQ(pic.segs.size(), rows.size());
    ASSERT_EQ(pic.labels.size(), labels.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(pic.segs[i], (UserLineSeg{{0, rows[i]}, {400, rows[i]}, i != 0 && i != 5})) << i;
        EXPECT_EQ(pic.labels[i].text, labels[i]);
        EXPECT_EQ(pic.labels[i].at.y, rows[i] + 1);
    }
    // Labels only once the line is complete; equal values put every level on one row.
    EXPECT_TRUE(BuildUserLinePicture(Geo(ulGoldenSection, {{50, 100}, {60, 200}}, kStatusBody)).labels.empty());
    for (const UserLineSeg& s : BuildUserLinePicture(Geo(ulGoldenSection, {{50, 80}, {60, 80}})).segs)
        EXPECT_EQ(s.a.y, 80);
    EXPECT_EQ(BuildUserLinePicture(Geo(ulWaveLine, {{0, 0}, {1, 1}})).segs.size(), 5u);
    EXPECT_EQ(BuildUserLinePicture(Geo(ulPercentage, {{0, 0}, {1, 1}})).segs.size(), 11u);
}

TEST(UserLine, FansNeedRoomForTheirRays) {
    struct Case {
        int kind;
        gfx::Point p1;
        std::size_t segs;
    } cases[] = {
        {ulGannsLine, {103, 140}, 1},                             // |dx| < 4
        {ulGannsLine, {140, 103}, 1},                             // |dy| < 4
        {ulGannsLine, {104, 104}, 7}, {ulSZLine, {102, 140}, 1},  // |dx| < 3
        {ulSZLine, {103, 103}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildUserLinePicture(Geo(c.kind, {{100, 100}, c.p1})).segs.size(), c.segs) << c.kind;

    // Slope 2 * 0.5 = 1 ... the steep first ray (slope 2) leaves through the
    // bottom: y 299, x = Round(199 / 2) + 100 = 200 (half to even).
    const UserLinePicture gann = BuildUserLinePicture(Geo(ulGannsLine, {{100, 100}, {140, 120}}));
    ASSERT_EQ(gann.segs.size(), 7u);
    EXPECT_EQ(gann.segs[1], (UserLineSeg{{100, 100}, {200, 299}, true}));
    // The flat ray (slope 1/8) reaches the right edge: y = Round(299 / 8) + 100 = 137.
    EXPECT_EQ(gann.segs[2], (UserLineSeg{{100, 100}, {399, 137}, true}));

    // Starting right of the area and pointing away: nothing, not even marks.
    const UserLinePicture away = BuildUserLinePicture(Geo(ulGannsLine, {{450, 100}, {500, 150}}));
    EXPECT_TRUE(away.segs.empty());
    EXPECT_TRUE(away.marks.empty());
}

TEST(UserLine, TrendLineExtendsOnlyWhenSloped) {
    const UserLinePicture flat = BuildUserLinePicture(Geo(ulDirection, {{100, 100}, {200, 100}}));
    EXPECT_EQ(flat.segs.size(), 1u);
    EXPECT_EQ(UserLineHitPart(Geo(ulDirection, {{100, 100}, {200, 100}}), {300, 100}), 0);
    EXPECT_EQ(UserLineHitPart(Geo(ulDirection, {{100, 100}, {200, 100}}), {150, 100}), kStatusBody);

    const UserLinePicture sloped = BuildUserLinePicture(Geo(ulDirection, {{100, 100}, {200, 150}}));
    ASSERT_EQ(sloped.segs.size(), 2u);
    EXPECT_EQ(sloped.segs[1], (UserLineSeg{{1, 50}, {399, 250}, true}));  // (1 - 100) / 2 rounds to -50
    EXPECT_EQ(UserLineHitPart(Geo(ulDirection, {{100, 100}, {200, 150}}), {300, 201}), kStatusBody);
}

TEST(UserLine, HitRadiiAndParts) {
    const UserLineGeometry seg = Geo(ulBeeLine, {{100, 100}, {200, 150}});
    struct Case {
        gfx::Point m;
        int part;
    } cases[] = {
        {{103, 103}, 1}, {{104, 100}, 0}, {{202, 152}, 2}, {{203, 150}, 0}, {{150, 125}, kStatusBody}, {{150, 130}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserLineHitPart(seg, c.m), c.part) << c.m.x << "," << c.m.y;

    const UserLineGeometry par = Geo(ulParallel, {{100, 100}, {200, 100}, {100, 140}});
    EXPECT_EQ(UserLineHitPart(par, {102, 142}), 3);
    EXPECT_EQ(UserLineHitPart(par, {150, 130}), kStatusBody);  // the line of i = 3
    EXPECT_EQ(UserLineHitPart(par, {150, 115}), 0);
    const UserLinePicture pic = BuildUserLinePicture(par);
    ASSERT_EQ(pic.segs.size(), 5u);
    EXPECT_EQ(pic.segs[4], (UserLineSeg{{100, 140}, {200, 140}, false}));
    EXPECT_TRUE(pic.segs[2].dotted);

    // A fan is hit only on p1's side of p0.
    const UserLineGeometry fan = Geo(ulGannsLine, {{100, 100}, {140, 120}});
    EXPECT_EQ(UserLineHitPart(fan, {120, 110}), kStatusBody);
    EXPECT_EQ(UserLineHitPart(fan, {80, 90}), 0);

    // Levels are hit within 3 rows of the drawn row.
    EXPECT_EQ(UserLineHitPart(Geo(ulWaveLine, {{50, 100}, {60, 200}}), {300, 152}), kStatusBody);
    EXPECT_EQ(UserLineHitPart(Geo(ulWaveLine, {{50, 100}, {60, 200}}), {300, 170}), 0);
}

TEST(UserLine, RegressionBandsAndChannels) {
    EXPECT_TRUE(BuildUserLinePicture(Geo(ulTropicArea, {{100, 100}, {100, 150}, {0, 0}, {0, 0}})).segs.empty());
    EXPECT_TRUE(BuildUserLinePicture(Geo(ulTropicAlley, {{100, 100}, {100, 150}, {0, 0}, {0, 0}})).segs.empty());

    // Line y = 100 + x/2 - 50; p2 10 rows above it, p3 20 below.
    UserLineGeometry band = Geo(ulTropicArea, {{100, 100}, {200, 150}, {150, 115}, {120, 130}});
    UserLinePicture pic = BuildUserLinePicture(band);
    ASSERT_EQ(pic.segs.size(), 3u);
    EXPECT_EQ(pic.segs[0], (UserLineSeg{{100, 90}, {200, 140}, false}));
    EXPECT_EQ(pic.segs[1], (UserLineSeg{{100, 120}, {200, 170}, false}));
    band.status = kStatusBody;
    EXPECT_EQ(BuildUserLinePicture(band).segs.size(), 5u);  // and the two verticals

    // A channel takes its points in bar order and runs to the right edge.
    UserLineGeometry ch = Geo(ulTropicAlley, {{200, 150}, {100, 100}, {150, 115}, {120, 130}});
    ch.cycle = {20, 10, 15, 12, 0};
    pic = BuildUserLinePicture(ch);
    ASSERT_EQ(pic.segs.size(), 6u);
    EXPECT_EQ(pic.segs[2], (UserLineSeg{{100, 90}, {399, 240}, true}));  // 299 / 2 rounds to 150
    EXPECT_EQ(pic.segs[4], (UserLineSeg{{100, 100}, {399, 250}, true}));
    EXPECT_EQ(pic.marks, (std::vector<gfx::Point>{{100, 100}, {200, 150}}));
}

TEST(UserLine, TextHoldsTwentyUnitsAndANul) {
    TUserText t(nullptr);
    t.SetText("一二三四五六七八九十一二三四五六七八九十多余");
    EXPECT_EQ(t.Text(), "一二三四五六七八九十一二三四五六七八九十");
    EXPECT_EQ(t.m_szText[20], 0);
    // A surrogate pair is never split at the limit.
    t.SetText(std::string(19, 'a') + "\xF0\x9F\x98\x80");
    EXPECT_EQ(t.Text(), std::string(19, 'a'));
    EXPECT_EQ(t.m_szText[19], 0);
}

TEST(UserLine, DrawsThroughThePaneCoordinate) {
    // 100 bars over 400 pixels, values 0 to 300 over 300 rows.
    widgets::TVirtualCoordinate vc;
    vc.SetAxisInfo(100, 300, 0, 0);
    vc.SetMapOfWindow(0, 300, 400, 300);
    auto line = CreateUserLine(ulBeeLine, nullptr);
    ASSERT_TRUE(line);
    EXPECT_FALSE(CreateUserLine(13, nullptr));
    EXPECT_FALSE(CreateUserLine(0, nullptr));
    line->VC = &vc;
    line->m_rcRect = kArea;
    line->m_aptSelect[0] = {0, 100};
    line->m_aptSelect[1] = {0, 200};
    line->m_anCycle = {10, 50, 0, 0, 0};
    EXPECT_EQ(line->PointToPixel(0), (gfx::Point{42, 200}));  // (10.5) * 4
    EXPECT_EQ(line->PointToPixel(1), (gfx::Point{202, 100}));

    gfx::RecordingCanvas dc(400, 300);
    line->Draw(dc);  // still being placed
    EXPECT_TRUE(dc.ops().empty());
    line->m_nStatus = kStatusComplete;
    line->Selected = true;
    line->Draw(dc);
    EXPECT_FALSE(dc.ops().empty());
    EXPECT_FALSE(dc.hasClip());  // the clip is given back

    EXPECT_TRUE(line->SelectAt({203, 101}));
    EXPECT_EQ(line->m_nStatus, 2);
    line->VC = nullptr;
    EXPECT_FALSE(line->InSelectRange({203, 101}));
}

TEST(UserLine, LogAxisMovesOnlyTheDrawing) {
    // Log values 0 to 2 (base 10, zero 1) over 300 rows.
    widgets::TVirtualCoordinate vc;
    vc.SetAxisInfo(100, 2, 0, 0);
    vc.SetMapOfWindow(0, 300, 400, 300);
    widgets::TLogCoordTransUtil log;
    log.SetValues(100, 1, 1, 10);
    TUserBeeLine line(nullptr);
    line.VC = &vc;
    line.m_logutil = &log;
    line.m_aptSelect[0] = {0, 10};
    EXPECT_EQ(line.PointToPixel(0).y, -1200);  // linear: 300 - 10 * 150, far above the pane
    line.m_nCoodType = 3;
    EXPECT_EQ(line.PointToPixel(0).y, 150);  // log10(10) = 1, half way
    EXPECT_EQ(line.m_aptSelect[0].Y, 10);
}
