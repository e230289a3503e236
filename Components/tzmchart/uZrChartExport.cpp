// Picture names and the metafile of the chart.
#include "Components/tzmchart/uZrEmfWriter.h"
#include "Components/tzmchart/uZrZMChart.h"

#include "platform/gfx/RecordingCanvas.h"

#include <algorithm>

namespace tzmchart {

namespace {

// Touches only the bytes A to Z, so the other bytes of a UTF-8 name and its length stay as they
// are.
std::string lowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch; });
    return s;
}

bool hasKnownExtension(const std::string& lower) {
    // Matches anywhere in the name, not just at its end: "plot.bmp.old" counts as having an
    // extension and gets none added.
    return lower.find(".bmp") != std::string::npos || lower.find(".jpg") != std::string::npos ||
           lower.find(".emf") != std::string::npos;
}

}  // namespace

TZMChartCore::TPictureTarget TZMChartCore::PictureTarget(const std::string& fileName) {
    TPictureTarget t;
    if (fileName.empty())
        return t;
    t.Path = fileName;
    std::string lower = lowerAscii(fileName);
    if (!hasKnownExtension(lower)) {
        t.Path += ".bmp";
        lower += ".bmp";
    }
    // Found anywhere but at the very start: ".bmp" alone names no format.
    auto at = [&](const char* ext) {
        const std::size_t p = lower.find(ext);
        return p != std::string::npos && p >= 1;
    };
    // The order settles names with two extensions: "a.jpg.bmp" becomes Bmp, while ".bmp.jpg"
    // becomes Jpg because its ".bmp" stands at position 0.
    if (at(".bmp"))
        t.Kind = TPictureKind::Bmp;
    else if (at(".jpg"))
        t.Kind = TPictureKind::Jpg;
    else if (at(".emf"))
        t.Kind = TPictureKind::Emf;
    return t;
}

std::string TZMChartCore::SaveDialogName(const std::string& fileName, int filterIndex) {
    if (fileName.empty() || hasKnownExtension(lowerAscii(fileName)))
        return fileName;
    static constexpr const char* ext[] = {".bmp", ".jpg", ".emf"};
    // filterIndex counts from 1, so 2 adds ".jpg"; outside 1 to 3 the name comes back unchanged.
    return filterIndex >= 1 && filterIndex <= 3 ? fileName + ext[filterIndex - 1] : fileName;
}

std::vector<std::uint8_t> TZMChartCore::RecordEmf(int w, int h) {
    TChartZm& c = Chart();
    c.MetaFile = true;
    gfx::RecordingCanvas rec(w, h);
    {
        gfx::ScopedBrush back(rec, gfx::Brush::solid(BackColor));
        gfx::ScopedPen white(rec, gfx::Pen::solid(0xFFFFFF));
        rec.rectangle(rec.bounds());
    }
    // The recording runs through the same chart state as the screen, with MetaFile set for its
    // length. The RepaintNow at the end draws the screen again with the flag off, and does nothing
    // when FChartCa is null.
    RepaintChart(rec);
    c.MetaFile = false;
    std::vector<std::uint8_t> bytes = WriteEmf(rec.ops(), w, h);
    RepaintNow();
    return bytes;
}

}  // namespace tzmchart
