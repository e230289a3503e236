/*
 * Converts export settings to and from the text of a cell comment. Saving appends the fields in a
 * fixed order, zips the bytes and encodes them; LoadFromString undoes these steps and picks a
 * layout by the header. The four stream loaders all end in loadLayout, whose version number
 * decides which fields are read. Its reading order must match SaveToStreamV4 byte for byte, since
 * the settings carry no tags or lengths. The series list in the middle is written and read by
 * WorkFileTreeView, which must be set beforehand.
 */
#include "kovra/calc/uZrKovraExcelComment.h"

#include <array>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraLog.h"
#include "outside/tools/Tools.h"
#include "platform/text/Base64.h"

namespace kovra {

namespace {

// The length is given because the text contains a zero byte, at which a plain literal would end.
constexpr std::string_view kCommentMagic("KVR\0", 4);

// The array order is the byte order in the stream. Older layouts hold only the first eight or nine
// flags, so reordering the entries, or inserting one before the end, would make stored comments
// load wrongly.
std::array<bool*, 10> titleFlags(TExportTitleOption3& AOption) {
    return {&AOption.AllTitleElements, &AOption.Country, &AOption.TableName,  &AOption.Description,
            &AOption.Frequency,        &AOption.Units,   &AOption.Identifier, &AOption.Sample,
            &AOption.UpdateDate,       &AOption.Source};
}

template <class E>
E commentEnum(std::uint8_t AValue, std::uint8_t ALast) {
    // Checked before the cast, so a damaged byte cannot become an enum value outside the expected
    // range.
    if (AValue > ALast)
        throw EReadError("Comment stream: a setting out of range");
    return static_cast<E>(AValue);
}

}  // namespace

// Appends to AStream and leaves what it already holds. The fields must follow the order in which
// loadLayout reads them, and a changed set of fields needs a new version number.
void TZrKovraExcelComment::SaveToStreamV4(std::string& AStream) {
    if (WorkFileTreeView == nullptr)
        throw Exception("The comment has no work file");
    AStream.append(kCommentMagic);
    AppendKovraLe<std::int32_t>(AStream, 4);
    WorkFileTreeView->SaveSeriesListToStream(AStream);
    AppendKovraLe<std::uint8_t>(AStream, IsHideBlank ? 1 : 0);
    AppendKovraLe<std::uint8_t>(AStream, static_cast<std::uint8_t>(DisplayMode));
    AppendKovraLe<std::uint8_t>(AStream, IsAsc ? 1 : 0);
    for (bool* flag : titleFlags(TitleOption))
        AppendKovraLe<std::uint8_t>(AStream, *flag ? 1 : 0);
    AppendKovraLe<std::uint8_t>(AStream, static_cast<std::uint8_t>(TFPeriodType));
    AppendKovraLe<std::int32_t>(AStream, LastObs);
    AppendKovraLe<std::uint8_t>(AStream, static_cast<std::uint8_t>(LastType));
    AppendKovraLe<std::uint16_t>(AStream, ObsFrom);
    AppendKovraLe<std::uint16_t>(AStream, ObsTo);
    AppendKovraLe<std::uint8_t>(AStream, ReserveSeriesInfo ? 1 : 0);
}

std::string TZrKovraExcelComment::GetSerialiedString() {
    std::string stream;
    SaveToStreamV4(stream);
    // The zip signature at the start of the packed bytes is what LoadFromString uses to tell them
    // from an unzipped comment.
    return platform::text::base64Encode(ZipStreamToStream(stream));
}

// Layout 1 has no header, layout 2 adds the unit of the last-n kind, 3 the
// ninth title flag and the series information, 4 the tenth flag.
void TZrKovraExcelComment::loadLayout(int AVersion, std::string_view AStream, std::size_t& at) {
    if (WorkFileTreeView == nullptr)
        throw Exception("The comment has no work file");
    TKovraLeReader r(AStream, at);
    // Steps over the four magic bytes and the 32-bit version, which LoadFromString has already
    // examined.
    if (AVersion > 1)
        r.Bytes(8, "header");
    // The list's length is known only to its reader, which replaces the
    // work file's list; the settings after it change only when all read.
    const std::string_view list = AStream.substr(r.Position());
    std::size_t listEnd = 0;
    WorkFileTreeView->LoadSeriesListFromStream(list, listEnd);
    TKovraLeReader s(list, listEnd);
    // Reading goes into a copy, so a throw halfway leaves this object's settings as they were. The
    // copy also carries the current LastType and ReserveSeriesInfo through for layouts that lack
    // them.
    TZrKovraExcelComment read = *this;
    read.IsHideBlank = s.U8() != 0;
    read.DisplayMode = commentEnum<TZrKovraDGDisplayMode>(s.U8(), 1);
    read.IsAsc = s.U8() != 0;
    const int flags = AVersion <= 2 ? 8 : AVersion == 3 ? 9 : 10;
    // Flags that the layout doesn't contain end up false instead of keeping their current state.
    for (bool* flag : titleFlags(read.TitleOption))
        *flag = false;
    const std::array<bool*, 10> target = titleFlags(read.TitleOption);
    for (int i = 0; i < flags; ++i)
        *target[static_cast<std::size_t>(i)] = s.U8() != 0;
    read.TFPeriodType = commentEnum<TZrKovraTimeFramePeriodType>(s.U8(), 3);
    read.LastObs = s.I32();
    if (AVersion >= 2)
        read.LastType = commentEnum<TZrKovraTimeFrameLastType>(s.U8(), 5);
    read.ObsFrom = s.U16();
    read.ObsTo = s.U16();
    if (AVersion >= 3)
        read.ReserveSeriesInfo = s.U8() != 0;
    *this = read;
    // The second reader counts from the start of the list, so the list's own offset is added. If
    // the list starts at 8 and the settings end 100 bytes after that, the result is 108.
    at = r.Position() + s.Position();
}

void TZrKovraExcelComment::LoadFromStream(std::string_view AStream, std::size_t& at) { loadLayout(1, AStream, at); }
void TZrKovraExcelComment::LoadFromStreamV2(std::string_view AStream, std::size_t& at) { loadLayout(2, AStream, at); }
void TZrKovraExcelComment::LoadFromStreamV3(std::string_view AStream, std::size_t& at) { loadLayout(3, AStream, at); }
void TZrKovraExcelComment::LoadFromStreamV4(std::string_view AStream, std::size_t& at) { loadLayout(4, AStream, at); }

bool TZrKovraExcelComment::LoadFromString(std::string_view AString) {
    bool result = true;
    std::string a;
    // The size is tested first, so an oversized text costs no decoding. After a failed decode the
    // bytes stay empty and the code goes on, but the answer is false either way.
    if (AString.size() > kMaxCommentText) {
        TZrKovraLog::CreateLog().AddOneLog("Decode Error:comment too long");
        result = false;
    } else if (std::optional<std::string> bytes = platform::text::base64DecodeStrict(AString)) {
        a = std::move(*bytes);
    } else {
        TZrKovraLog::CreateLog().AddOneLog("Decode Error:not Base64");
        result = false;
    }
    // The oldest comments are not zipped: their bytes are the first layout.
    if (a.substr(0, 4) != std::string_view("PK\x03\x04", 4)) {
        try {
            std::size_t at = 0;
            LoadFromStream(a, at);
        } catch (const Exception&) {
            return false;
        }
        return result;
    }
    try {
        std::string b, why;
        // The limit bounds how much memory a small, highly compressed comment can claim.
        if (!tools::UnZipToStream(a, b, &why, kMaxUnzipped))
            throw EReadError("Cannot unpack the comment: " + why);
        std::size_t at = 0;
        // Eight bytes are needed before the version at offset 4 can be read. Zipped bytes without
        // the magic are read as the first layout.
        if (b.size() >= 8 && std::string_view(b).substr(0, 4) == kCommentMagic) {
            TKovraLeReader head(b, 4);
            switch (head.I32()) {
                case 2:
                    LoadFromStreamV2(b, at);
                    break;
                case 3:
                    LoadFromStreamV3(b, at);
                    break;
                case 4:
                    LoadFromStreamV4(b, at);
                    break;
                default:
                    break;
            }
        } else {
            LoadFromStream(b, at);
        }
    } catch (const Exception& e) {
        TZrKovraLog::CreateLog().AddOneLog(std::string("Comment Error:") + e.what());
        return false;
    }
    return result;
}

}  // namespace kovra
