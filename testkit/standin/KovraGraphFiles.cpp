/*
 * Builds two chart files byte by byte and saves them to a folder. Series are found by name in the
 * first catalogue, filled from the served histories and cut to a start date, then graphFile lays
 * out header, panes, titles, axes and drawn objects in one fixed sequence. The fields carry no
 * tags, so one byte too many or too few shifts the meaning of everything after it. The bytes are
 * built in memory first, and only the last function touches the disk.
 */
#include "testkit/standin/KovraGraphFiles.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "platform/text/Text.h"
#include "testkit/standin/KovraService.h"

namespace fs = std::filesystem;

namespace testkit::standin {
namespace {

// Red sits in the lowest byte and blue in the highest, the order Windows uses for colours.
constexpr std::int32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kSilver = 0xC0C0C0, kGrey = 0x808080;
constexpr std::int32_t kRed = 0x0000FF, kNavy = 0x800000, kYellow = 0xC0FFFF;
// The Windows character set number for simplified Chinese, matching the code page 936 texts.
constexpr std::uint8_t kGb2312Charset = 134;

// Little-endian fields; texts a 32-bit byte count and code page 936 bytes.
struct GraphWriter {
    std::string b;
    void u8(std::uint8_t v) { b += static_cast<char>(v); }
    void u16(std::uint16_t v) { u8(v & 0xFF), u8(v >> 8); }
    void i32(std::int32_t v) {
        // Unsigned, so that the shift of a negative value is plain: -1 goes out as four FF bytes.
        const auto u = static_cast<std::uint32_t>(v);
        u16(u & 0xFFFF), u16(u >> 16);
    }
    void f64(double v) {
        char raw[8];
        std::memcpy(raw, &v, 8);
        b.append(raw, 8);
    }
    void text(const std::string& AUtf8) {
        // The count is taken after conversion: "M2增速" is 8 bytes in UTF-8 but 6 here.
        const std::string cp936 = platform::text::utf8ToCp936(AUtf8);
        i32(static_cast<std::int32_t>(cp936.size()));
        b += cp936;
    }
    // No count in front: the field takes exactly ASize bytes, padded with zeros or cut.
    void fixed(const std::string& AUtf8, std::size_t ASize) {
        std::string cp936 = platform::text::utf8ToCp936(AUtf8);
        cp936.resize(ASize, '\0');
        b += cp936;
    }
    void font(int ASize, std::int32_t AColor = kBlack, bool ABold = false) {
        u8(kGb2312Charset), i32(AColor), text("Arial"), i32(ASize);
        u8(ABold ? 1 : 0), u8(0), u8(0), u8(0);
    }
    // The font and colour every chart element starts with.
    void head(int ASize, std::int32_t AColor = kBlack, bool ABold = false) { font(ASize, AColor, ABold), i32(AColor); }
};

// Days since 30 December 1899, as the chart stores dates.
std::uint16_t chartDay(std::int32_t AYyyymmdd) {
    // Example: 20150101 counts as month 11 of the March-based year 2014, which gives 16436 days
    // since 1970 and, with 25569 added, 42005. Sixteen bits hold dates up to June 2079.
    int y = AYyyymmdd / 10000, m = AYyyymmdd / 100 % 100;
    const int d = AYyyymmdd % 100;
    // Days from the civil calendar (March-based years).
    y -= m <= 2;
    // Eras of 400 years have 146097 days each. With the year starting in March the leap day comes
    // last, so the month formula needs no leap case.
    const int era = y / 400, yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int sinceEpoch = era * 146097 + doe - 719468;  // 1970-01-01 is 0
    return static_cast<std::uint16_t>(sinceEpoch + 25569);
}

// One curve with its look; unless told otherwise a red monthly line on the left axis.
struct GraphSeries {
    std::string caption;
    std::uint32_t id = 0;
    bool bar = false;
    bool rightAxis = false;
    std::uint8_t frequency = 4;  // monthly; 5 quarterly
    std::int32_t color = kRed;
    std::vector<KovraObservation> points;
};

// AOrder is the series' place in the whole file, not in its pane.
void writeSeries(GraphWriter& w, const GraphSeries& s, int AOrder) {
    w.head(9, s.color);
    w.u8(s.bar ? 1 : 0), w.u8(s.rightAxis ? 1 : 0), w.u8(1);
    w.text(s.caption), w.text(std::to_string(s.id)), w.text(s.caption);
    w.u8(0), w.i32(2);       // solid, width 2
    w.u8(0), w.i32(AOrder);  // square markers, plot order
    w.i32(s.color), w.u8(0), w.u8(0);
    w.u8(0), w.u8(1);  // no markers, a line
    w.u8(s.frequency);
    w.u8(0), w.i32(kYellow), w.i32(kBlack), w.u8(1), w.u8(1);  // flags off
    w.font(8);
    w.u8(0), w.i32(kYellow), w.i32(kBlack), w.u8(1), w.u8(1);  // highs and lows off
    w.font(8);
    w.i32(kBlack), w.u8(0);  // grey-mode markers
    w.u8(0), w.u8(2);        // fixed, two decimals
    // Must equal the number of records that follow, 13 bytes each: value, the day twice, and a
    // flag.
    w.i32(static_cast<std::int32_t>(s.points.size()));
    for (const KovraObservation& o : s.points) {
        const std::uint16_t day = chartDay(o.date);
        w.f64(o.value), w.u16(day), w.u16(day), w.u8(0);
    }
}

// The right axis is written in full even when hidden, because the layout has a place for it; grid
// lines belong to a shown left axis alone.
void writeValueAxis(GraphWriter& w, bool ARight, bool AShown) {
    w.u8(ARight ? 1 : 0);
    w.font(8);
    w.u8(AShown ? 1 : 0), w.u8(1), w.u8(AShown && !ARight ? 1 : 0), w.u8(1), w.u8(0);  // axis, ticks, grid, zero
    w.u8(0), w.u8(0);                                                                  // ticks outside
    w.u8(0), w.u8(0), w.u8(0), w.u8(1), w.u8(1);  // linear, no forced zero, upright, round, automatic
    w.i32(5), w.i32(1);
    w.u8(1), w.f64(0), w.f64(0);
    w.fixed("", 61);
    w.u8(1), w.u8(1), w.u8(0);
    w.i32(kSilver), w.u8(2), w.i32(1);  // dotted grid
    w.i32(kBlack), w.u8(2), w.i32(1);   // dotted zero line
    w.i32(kBlack), w.i32(1);
    w.u8(1), w.u8(1), w.u8(1), w.u8(1), w.u8(0);
}

// The same block serves both date axes; graphFile writes the bottom one first, and the other with
// its flags off.
void writeDateAxis(GraphWriter& w, bool ABottom) {
    w.head(8);
    w.i32(0), w.i32(0), w.i32(0);
    w.u8(0), w.u8(ABottom ? 1 : 0), w.u8(4);  // horizontal labels, monthly scale
    w.font(8);
    w.i32(0), w.u8(0), w.u8(0), w.u8(0);
    w.u8(ABottom ? 1 : 0), w.u8(1), w.u8(0), w.u8(0), w.u8(0), w.u8(0), w.u8(1);
    w.i32(5), w.i32(1);
    w.u8(1), w.f64(0), w.f64(0);
    w.fixed("", 61);
    w.u8(1), w.u8(0);
    w.i32(-16777201), w.u8(0), w.i32(1);
    w.i32(kBlack), w.i32(1);
}

// Up to three panes, top first, each with its series.
std::string graphFile(const std::string& ATitle, const std::vector<std::vector<GraphSeries>>& APanes,
                      const std::function<void(GraphWriter&)>& AObjects, int AObjectCount) {
    GraphWriter w;
    w.u16(8);
    for (int k = 0; k < 8; ++k)
        w.u8(0);                                      // no attachment
    w.u8(1);                                          // shown on a graph page
    w.u8(0), w.i32(24), w.u8(0), w.u16(0), w.u16(0);  // the full period
    w.i32(0), w.i32(0), w.i32(800), w.i32(400);
    w.u8(1), w.u8(1), w.u8(1), w.u8(1);  // bottom axis, legend, title, frame
    w.i32(kWhite), w.u8(0), w.i32(kWhite);
    w.u8(0), w.u8(0), w.u8(0);
    // Runs on across the panes, so each series gets a number of its own: GDP 0 and CPI 1 in the
    // first file.
    int order = 0;
    // Three panes are written whatever APanes holds. A missing one goes out with no series but
    // with both its axes, and panes past the third are left out.
    for (std::size_t p = 0; p < 3; ++p) {
        const std::vector<GraphSeries> none;
        const std::vector<GraphSeries>& pane = p < APanes.size() ? APanes[p] : none;
        // The first series decides whether the whole pane is marked as bars.
        w.u8(!pane.empty() && pane.front().bar ? 1 : 0);
        w.i32(static_cast<std::int32_t>(pane.size()));
        for (const GraphSeries& s : pane)
            writeSeries(w, s, order++);
        writeValueAxis(w, false, true);
        writeValueAxis(w, true, false);
    }
    w.head(12, kBlack, true), w.text(ATitle), w.text(""), w.u8(2), w.font(10);
    w.head(9);                                                // legend
    w.head(8, kGrey), w.text(""), w.u8(1), w.u8(3), w.u8(0);  // watermark: the source alone
    writeDateAxis(w, true);
    writeDateAxis(w, false);
    w.head(8), w.text("");  // foot note
    w.head(8), w.text("");  // author
    // AObjectCount must match what AObjects writes, since nothing here checks the two against each
    // other.
    w.i32(AObjectCount);
    AObjects(w);
    return w.b;
}

// The coordinates go as both x values, then both y values, not as two corner points.
void userObjectHead(GraphWriter& w, std::uint8_t AType, int ALevel, int x1, int x2, int y1, int y2) {
    w.u8(AType);
    w.head(9);
    w.i32(ALevel), w.i32(x1), w.i32(x2), w.i32(y1), w.i32(y2);
}

void boxPart(GraphWriter& w, bool AFilled, std::int32_t AFill, std::uint8_t ABoxType) {
    w.u8(AFilled ? 1 : 0), w.i32(AFill), w.u8(0), w.i32(kBlack), w.u8(1), w.i32(kBlack), w.i32(1), w.u8(ABoxType);
}

// Looks for the exact Chinese name, passing over folders. The names are built from the catalogue's
// wording, so a change there ends in this exception instead of an empty chart.
std::uint32_t catalogueId(const std::string& AChinese) {
    for (const KovraNode& n : kovraCatalogue(0))
        if (!n.folder && n.chinese == AChinese)
            return n.id;
    throw std::logic_error("no indicator " + AChinese);
}

GraphSeries servedSeries(const std::string& AChinese, int32_t AToday, std::uint8_t AFrequency, std::int32_t AColor,
                         int32_t AFrom) {
    GraphSeries s;
    s.caption = AChinese;
    s.id = catalogueId(AChinese);
    s.frequency = AFrequency;
    s.color = AColor;
    // Dates are yyyymmdd numbers, so a plain comparison orders them; with 20150101 the first
    // monthly point is 20150131.
    for (const KovraObservation& o : kovraHistory(s.id, AToday))
        if (o.date >= AFrom)
            s.points.push_back(o);
    return s;
}

}  // namespace

// The service hands out these files by position, GDP与CPI at 0 and M2增速 at 1, so the order here
// must stay in step with its template list.
std::vector<KovraGraphFile> kovraGraphFiles(int32_t AToday) {
    constexpr int32_t kFrom = 20150101;
    // Names are measure, colon, variant, as the catalogue joins them; CPI is a rate, whose measure
    // name stands alone.
    GraphSeries gdp = servedSeries("GDP:不变价:当季同比", AToday, 5, kNavy, kFrom);
    gdp.bar = true;
    const GraphSeries cpi = servedSeries("CPI:当月同比", AToday, 4, kRed, kFrom);
    const GraphSeries m2 = servedSeries("M2:同比", AToday, 4, kNavy, kFrom);
    std::vector<KovraGraphFile> out;
    out.push_back({"GDP与CPI.qgt", graphFile(
                                       "GDP与CPI", {{gdp}, {cpi}},
                                       [](GraphWriter& w) {
                                           // A text arrow: its box, its text and its arrow's tip.
                                           userObjectHead(w, 1, 1, 520, 640, 60, 100);
                                           boxPart(w, true, kWhite, 0);
                                           w.u8(2), w.text("GDP增速\r\n");
                                           // The text's place is the box drawn in by 2 on each
                                           // side: 520 and 60 become 522 and 62, and 120 by 40
                                           // becomes 116 by 36.
                                           w.i32(522), w.i32(62), w.i32(116), w.i32(36);
                                           // The tip lies left of and below the box.
                                           w.i32(460), w.i32(150);
                                           w.u8(1), w.u8(1), w.u8(1), w.i32(kBlack), w.i32(1), w.u8(0);
                                       },
                                       1)});
    out.push_back({"M2增速.qgt", graphFile(
                                     "M2增速", {{m2}},
                                     [](GraphWriter& w) {
                                         // A vertical band, shaded, over the plot's whole height.
                                         userObjectHead(w, 9, 1, 300, 380, 40, 340);
                                         // The band ends with its box; unlike the arrow it has no
                                         // text or tip to write.
                                         boxPart(w, true, kSilver, 1);
                                     },
                                     1)});
    return out;
}

// A file already there is kept even when AToday has moved on, so its histories are not brought up
// to date.
void writeKovraGraphFiles(const fs::path& AFolder, int32_t AToday) {
    fs::create_directories(AFolder);
    for (const KovraGraphFile& f : kovraGraphFiles(AToday)) {
        // The name is UTF-8 and must be read as such, not in the system's own encoding.
        const fs::path file = AFolder / fs::u8path(f.name);
        if (fs::exists(file))
            continue;
        // Binary, so that a byte equal to a line feed is not expanded on Windows.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
        // Catches a failed open too, since writing to a stream that did not open leaves it failed.
        if (!out)
            throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace testkit::standin
