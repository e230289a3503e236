/*
 * Turns the page's settings into XML text and back, and keeps that text in a file per user. Saving
 * builds the text in UTF-8, converts it to code page 936 as the last step and writes it; loading
 * reads the bytes and applies them element by element over the settings passed in. Reading is
 * lenient: most values are checked against a fixed list or range, and those that fail leave the
 * caller's setting alone. The start and end dates are each stored as a date plus a flag, and the
 * flag decides whether the date counts.
 */
#include "export/datacube/ExportE2Config.h"

#include <pugixml.hpp>

#include "core/format/ZrFormat.h"
#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace datacube {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Only the value is escaped, so a folder named "A&B" is written as "A&amp;B"; AName must already
// be a valid tag name.
std::string Element(const char* AName, std::string_view AValue) {
    return std::string("<") + AName + ">" + core::XmlEscapeText(AValue) + "</" + AName + ">";
}

// "YYYY-MM-DD" by character position, as the file writes it; nullopt for
// anything else.
std::optional<TDateTime> DashedDate(std::string_view AText) {
    // The length test comes first so that positions 4 and 7 exist. Anything after the tenth
    // character is ignored, so "2024-03-05 10:00" gives 5 March 2024.
    if (AText.size() < 10 || AText[4] != '-' || AText[7] != '-')
        return std::nullopt;
    const auto y = platform::text::parseInt32(AText.substr(0, 4));
    const auto m = platform::text::parseInt32(AText.substr(5, 2));
    const auto d = platform::text::parseInt32(AText.substr(8, 2));
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31)
        return std::nullopt;
    // The range test lets a day such as 30 February through; an exception from EncodeDate for it
    // is turned into nullopt, so a bad date in the file never ends the load.
    try {
        return core::format::EncodeDate(*y, *m, *d);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// A fixed day, 1 January 1989, whatever the security; it is also the base date set for backward
// adjustment on reading.
TDateTime E2ListingDate() { return core::format::EncodeDate(1989, 1, 1); }

fs::path E2SettingsFile(std::string_view AUserId) {
    return platform::paths::userIdDir(AUserId) / "Config" / "ExportE2.config";
}

std::string E2SettingsText(const TE2FormSettings& s) {
    const auto date = [](TDateTime ADate) { return core::format::FormatDateTime("yyyy-mm-dd", ADate); };
    // The indexes select from fixed arrays below, so one out of range is replaced by the struct's
    // default: a QuanIndex of 7 is written as "前复权".
    const int quan = s.QuanIndex >= 0 && s.QuanIndex < 3 ? s.QuanIndex : 1;
    const int period = s.PeriodIndex >= 0 && s.PeriodIndex < 4 ? s.PeriodIndex : 0;
    std::string text = "<?xml version=\"1.0\" encoding=\"gb2312\"?><Configuration>";
    text += Element("E2BeginTime", date(s.Begin));
    // "0" tells the reader to ignore the date element beside it, which is written all the same.
    text += Element("E2BeginTimeNum", s.BeginOwnDate ? "1" : "0");
    text += Element("E2EndTime", date(s.End));
    text += Element("E2EndTimeNum", s.EndOwnDate ? "1" : "0");
    text += Element("E2TimeFormate", s.TimeFormat);
    text += Element("E2QuanType", kQuanTexts[quan]);
    text += Element("E2Period", kPeriodTexts[period]);
    // An empty text is stored by its name "空", and reading gives back "空", not an empty string.
    text += Element("E2NullType", s.NullType.empty() ? "空" : s.NullType);
    text += Element("E2ExportFileType", s.FileType);
    text += Element("E2ExportType", std::to_string(s.ExportType));
    text += Element("E2Path", s.Path);
    text += "</Configuration>";
    // Converted in one go at the end, so that Chinese values and the path match the encoding named
    // in the declaration.
    return platform::text::utf8ToCp936(text);
}

void ApplyE2SettingsText(std::string_view ABytes, TDateTime ANow, TE2FormSettings& s) {
    pugi::xml_document doc;
    // A file cut off or malformed keeps the elements read before the fault.
    core::loadXmlText(doc, ABytes);
    const pugi::xml_node root = doc.child("Configuration");
    // Tells a missing element (nullopt) from an empty one (an empty string). For E2Path this
    // matters: a missing element keeps the old folder, an empty one clears it.
    const auto text = [&root](const char* AName) -> std::optional<std::string> {
        const pugi::xml_node n = root.child(AName);
        if (!n)
            return std::nullopt;
        return std::string(n.text().get());
    };
    // The flag is looked at first. "0" sets the listing date without reading E2BeginTime; any
    // other flag needs a readable date, and then flag and date change together. With flag "1" and
    // date "2024-13-01" both keep their old values.
    if (const auto num = text("E2BeginTimeNum")) {
        if (*num == "0") {
            s.BeginOwnDate = false;
            s.Begin = E2ListingDate();
        } else if (const auto t = text("E2BeginTime")) {
            if (const auto d = DashedDate(*t)) {
                s.BeginOwnDate = true;
                s.Begin = *d;
            }
        }
    }
    if (const auto num = text("E2EndTimeNum")) {
        if (*num == "0") {
            s.EndOwnDate = false;
            // The stored end date is not used here, so "最  新" follows the moment of loading and
            // not the day of the last save.
            s.End = ANow;
        } else if (const auto t = text("E2EndTime")) {
            if (const auto d = DashedDate(*t)) {
                s.EndOwnDate = true;
                s.End = *d;
            }
        }
    }
    // An element that is present always settles the format: any text other than the dashed form
    // gives the plain one.
    if (const auto v = text("E2TimeFormate"))
        s.TimeFormat = *v == "YYYY-MM-DD" ? "YYYY-MM-DD" : "YYYYMMDD";
    if (const auto v = text("E2QuanType")) {
        if (*v == "前复权") {
            s.QuanIndex = 1;
        } else if (*v == "后复权") {
            s.QuanIndex = 2;
            // The file has no element for the adjustment base, so choosing backward adjustment
            // puts it back to the listing date. The other two choices leave the base as it was.
            s.QuanBaseListing = true;
            s.QuanTime = E2ListingDate();
        } else if (*v == "不复权") {
            s.QuanIndex = 0;
        }
    }
    if (const auto v = text("E2Period")) {
        // The file writes "日" for a day, which the default already is.
        if (*v == "天")
            s.PeriodIndex = 0;
        else if (*v == "周")
            s.PeriodIndex = 1;
        else if (*v == "月")
            s.PeriodIndex = 2;
        else if (*v == "年")
            s.PeriodIndex = 3;
    }
    if (const auto v = text("E2NullType"))
        if (*v == "--" || *v == "0" || *v == "N/A" || *v == "空")
            s.NullType = *v;
    if (const auto v = text("E2ExportFileType"))
        if (*v == "EXCEL" || *v == "DBF" || *v == "CSV")
            s.FileType = *v;
    // The number must parse and lie in 1 to 4, so "0", "5" or "x" leaves the layout unchanged.
    if (const auto v = text("E2ExportType"))
        if (const auto n = platform::text::parseInt32(*v); n && *n >= 1 && *n <= 4)
            s.ExportType = *n;
    if (const auto v = text("E2Path"))
        s.Path = *v;
}

bool SaveE2Settings(const fs::path& AFile, const TE2FormSettings& ASettings) {
    // The try block also covers making the folder and building the text, so a failure in any of
    // these steps comes back as false rather than as an exception.
    try {
        fs::create_directories(AFile.parent_path());
        platform::file::writeFileAtomic(AFile, {E2SettingsText(ASettings)});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The file only overlays what it holds, so the caller has to fill ASettings with its defaults
// first.
void LoadE2Settings(const fs::path& AFile, TDateTime ANow, TE2FormSettings& ASettings) {
    const std::optional<std::string> bytes = platform::file::readFile(AFile, kMaxSettingsBytes);
    if (bytes)
        ApplyE2SettingsText(*bytes, ANow, ASettings);
}

}  // namespace datacube
