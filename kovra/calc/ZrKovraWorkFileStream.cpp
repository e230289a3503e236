// The work-file stream and series files (".qss"), little-endian:
//   work file: layout byte (7), u16 count, count x (i32 level, series record);
//   series file: version byte, u16 count, the series then its dependencies.
// A damaged stream is read into a list of its own first, so the open work
// file stays as it was.
#include <cstring>
#include <limits>
#include <system_error>

#include "core/contracts/ZrExceptions.h"
#include "kovra/calc/ZrKovraWorkFile.h"
#include "kovra/calc/ZrKovraWorkFileStream.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraCommon.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

using TSeriesVector = std::vector<std::unique_ptr<TZrKovraWorkfileSeries>>;

// Work files and series files of a few thousand series stay far below this.
constexpr std::size_t kMaxWorkFileBytes = 512u << 20;

// Both formats open with one layout or version byte and a two-byte count, so reads at offsets 0 to
// 2 stay in bounds once this check has passed. AWhat only names the input in the message.
void requireHeader(std::string_view s, const char* AWhat) {
    if (s.size() < 3)
        throw EReadError(std::string(AWhat) + " ends before its header");
}

// Count records of one layout from `at`; throws EReadError when one is damaged.
TSeriesVector readSeriesRecords(std::string_view s, std::size_t& at, int ACount, int ALayout) {
    // Held locally, so a throw from a damaged record frees the ones already read and the caller
    // gets no partial list.
    TSeriesVector out;
    for (int i = 0; i < ACount; ++i) {
        auto series = std::make_unique<TZrKovraWorkfileSeries>();
        // `at` is shared from record to record, so each one starts where the one before it ended.
        // On return it stands just past the last record, which readLabelThree needs.
        series->LoadFromStreamVersion(ALayout, s, at);
        out.push_back(std::move(series));
    }
    return out;
}

// Label 3 stood for layout 6 and for layout 7: the layout whose records
// fill the file exactly is the one it carries.
TSeriesVector readLabelThree(std::string_view s, int ACount) {
    for (int layout : {7, 6}) {
        try {
            // Each attempt starts again at the first byte after the header, as a failed attempt
            // may have stopped anywhere.
            std::size_t at = 3;
            TSeriesVector out = readSeriesRecords(s, at, ACount, layout);
            // Parsing without an error is not enough: bytes left over mean the wrong layout. A
            // count of 0 is accepted only for a file of exactly 3 bytes.
            if (at == s.size())
                return out;
        } catch (const EReadError&) {
            // the other layout is tried next
        }
    }
    throw EReadError("Series file of version 3 holds neither layout 6 nor layout 7 records");
}

std::string readWorkFileBytes(const std::filesystem::path& AFileName) {
    std::optional<std::string> bytes = platform::file::readFile(AFileName, kMaxWorkFileBytes);
    // An empty result becomes EReadError, the same type damaged content raises, so callers have
    // one read failure to handle.
    if (!bytes)
        throw EReadError("Cannot read " + AFileName.string());
    // The explicit move is needed because *bytes is not a local variable itself and would
    // otherwise be copied.
    return std::move(*bytes);
}

void writeWorkFileBytes(const std::filesystem::path& AFileName, std::string_view ABytes) {
    try {
        platform::file::writeFileAtomic(AFileName, {ABytes});
    } catch (const std::system_error& e) {
        // Only system errors are translated; other exceptions pass through unchanged.
        throw EWriteError(e.what());
    }
}

}  // namespace

// Saving also changes the model: unused series are pruned and each written series gets a fresh
// Level.
std::string TKovraWorkFileModel::SaveToStream() {
    PruneUnusedSeries();
    // The rows in index order with their depth, then the hidden series
    // others depend on.
    TZrKovraSeriesList ordered;
    for (TNode* n : Nodes())
        if (n->Data) {
            n->Data->Level = n->Level();
            ordered.push_back(n->Data);
        }
    for (TZrKovraWorkfileSeries* s : FList.SeriesList)
        if (!IsVisibleInTreeView(s)) {
            // A negative level makes UpdateUIAfterLoad skip the series, so it comes back hidden,
            // without a node.
            s->Level = -1;
            ordered.push_back(s);
        }
    // Checked here first so that the caller sees EWriteError rather than the plain Exception of
    // SaveKovraWorkFileStream.
    if (ordered.size() > std::numeric_limits<std::uint16_t>::max())
        throw EWriteError("A work file holds at most 65535 series");
    return SaveKovraWorkFileStream(ordered);
}

// Fills the series list only; the tree needs UpdateUIAfterLoad afterwards. The stream is parsed
// completely before AddLoadedSeries may clear anything.
void TKovraWorkFileModel::LoadFromStream(std::string_view AStream, bool AIsClear) {
    requireHeader(AStream, "Work-file stream");
    AddLoadedSeries(LoadKovraWorkFileStream(AStream), AIsClear);
}

void TKovraWorkFileModel::AddLoadedSeries(TKovraOwnedSeriesList ASeries, bool AIsClear) {
    if (AIsClear)
        ClearSeries();
    for (auto& s : ASeries) {
        // Any negative depth is stored as -1, so -5 in a stream also reads as hidden.
        s->Level = s->Level < 0 ? -1 : s->Level;
        // Bound again over the whole list: an appended series may refer to
        // one the work file held already.
        s->RefSeries = nullptr;
        s->IsBindRef = false;
        FList.Add(std::move(s));
    }
    // Binding waits until the whole batch is in the list, because a derived series may stand
    // before the one it refers to.
    FList.BindRefernces();
}

// Rebuilds the tree from the flat list by comparing each depth with that of the last node made.
// For depths 0, 1, 2, 1 the last series climbs from the depth-2 node to the depth-0 one and
// becomes its second child.
void TKovraWorkFileModel::UpdateUIAfterLoad(bool AIsClear) {
    if (AIsClear)
        ClearNodes();
    TNode* prev = nullptr;
    for (TZrKovraWorkfileSeries* s : FList.SeriesList) {
        // The flag marks series already dealt with, so an appending load makes nodes only for the
        // new ones.
        if (s->IsUpdateUI)
            continue;
        s->IsUpdateUI = true;
        if (s->Level < 0)
            continue;
        TNode* parent = nullptr;
        if (s->Level > 0 && prev) {
            const int p = prev->Level();
            if (s->Level > p) {
                // A jump of several levels goes down just one: depth 5 after a node at depth 0
                // ends up at depth 1.
                parent = prev;
            } else if (s->Level == p) {
                parent = prev->Parent;
            } else {
                parent = prev->Parent;
                while (parent && parent->Level() > s->Level - 1)
                    parent = parent->Parent;
            }
        }
        // Hidden series were skipped above and do not move prev, so they cannot break the chain of
        // depths.
        prev = AppendNode(parent, s);
    }
}

void TKovraWorkFileModel::LoadFromStreamAndUpdateUI(std::string_view AStream, bool AIsClear) {
    requireHeader(AStream, "Work-file stream");
    AddLoadedSeriesAndUpdateUI(LoadKovraWorkFileStream(AStream), AIsClear);
}

void TKovraWorkFileModel::AddLoadedSeriesAndUpdateUI(TKovraOwnedSeriesList ASeries, bool AIsClear) {
    AddLoadedSeries(std::move(ASeries), AIsClear);
    IsDirty = false;
    UpdateUIAfterLoad(AIsClear);
    PruneUnusedSeries();
}

std::string TKovraWorkFileModel::SaveSeriesToStream(TZrKovraWorkfileSeries& ASeries) {
    ASeries.ParentList = &FList.SeriesList;
    TZrKovraSeriesList related;
    ASeries.GetRelatedSeries(related);
    // The 1 added is the series itself, so at most 65534 related ones fit the 16-bit count.
    if (related.size() + 1 > 0xFFFF)
        throw EWriteError("A series file holds at most 65535 series");
    std::string out;
    out.push_back(static_cast<char>(kSeriesFileVersion));
    AppendKovraLe<std::uint16_t>(out, static_cast<std::uint16_t>(related.size() + 1));
    // The chosen series must come first: LoadSeriesFromStream gives a node to the first record and
    // hides the rest.
    ASeries.SaveToStream(out);
    for (TZrKovraWorkfileSeries* s : related)
        s->SaveToStream(out);
    return out;
}

void TKovraWorkFileModel::LoadSeriesFromStream(std::string_view AStream) {
    requireHeader(AStream, "Series file");
    // Through an unsigned byte, since a plain char may be signed and turn 0x80 and above negative.
    const int version = static_cast<std::uint8_t>(AStream[0]);
    const int count = TKovraLeReader(AStream, 1).U16();
    TSeriesVector read;
    std::size_t at = 3;
    // The version byte labels the file, not the record layout: 1 maps to layout 4, 2 to layout 5,
    // and the current version to layout 7.
    switch (version) {
        case 1:
            read = readSeriesRecords(AStream, at, count, 4);
            break;
        case 2:
            read = readSeriesRecords(AStream, at, count, 5);
            break;
        case 3:
            read = readLabelThree(AStream, count);
            break;
        case kSeriesFileVersion:
            read = readSeriesRecords(AStream, at, count, 7);
            break;
        default:
            throw EReadError("Series file of unknown version " + std::to_string(version));
    }
    bool first = true;
    for (auto& s : read) {
        // Set before the series joins the list, so a later UpdateUIAfterLoad does not make a
        // second node for it.
        s->IsUpdateUI = true;
        // Add takes ownership and leaves s empty, so the returned pointer is used from here on.
        TZrKovraWorkfileSeries* added = FList.Add(std::move(s));
        if (first)
            AppendNode(nullptr, added);
        else
            added->IsDelReserved = true;  // kept hidden for the first one's dependencies
        first = false;
    }
    FList.BindRefernces();
}

void TKovraWorkFileModel::SaveToFile(const std::filesystem::path& AFileName) {
    writeWorkFileBytes(AFileName, SaveToStream());
    // Reached only when the write succeeded; after a throw the work file still counts as changed.
    IsDirty = false;
}

void TKovraWorkFileModel::LoadFromFile(const std::filesystem::path& AFileName) {
    // A file that does not exist leaves the work file untouched, without an error.
    if (std::filesystem::exists(AFileName))
        LoadFromStreamAndUpdateUI(readWorkFileBytes(AFileName), true);
}

bool TKovraWorkFileModel::AppendFromFile(const std::filesystem::path& AFileName) {
    if (!std::filesystem::exists(AFileName))
        return false;
    LoadFromStreamAndUpdateUI(readWorkFileBytes(AFileName), false);
    return true;
}

void TKovraWorkFileModel::SaveSeriesToFile(const std::filesystem::path& AFileName, TZrKovraWorkfileSeries& ASeries) {
    writeWorkFileBytes(AFileName, SaveSeriesToStream(ASeries));
}

void TKovraWorkFileModel::LoadSeriesFromFile(const std::filesystem::path& AFileName) {
    if (std::filesystem::exists(AFileName))
        LoadSeriesFromStream(readWorkFileBytes(AFileName));
}

TZrKovraWorkfileSeries* TKovraWorkFileModel::FavoriteSeries() const {
    if (IsEmpty() || !FCurrent)
        return nullptr;
    TZrKovraWorkfileSeries* s = FCurrent->Data;
    // FavoriteFileName relies on this check when it reads POrigSeriesInfo without testing it
    // again.
    if (!s || !s->POrigSeriesInfo || s->IsBlankSeries() || s->IsDelReserved)
        return nullptr;
    return s;
}

std::filesystem::path TKovraWorkFileModel::FavoriteFileName(const std::filesystem::path& AFolder) const {
    const TZrKovraWorkfileSeries* s = FavoriteSeries();
    if (!s)
        return {};
    // Converted before cleaning, because the second byte of a cp936 character can equal '\' or
    // '|', and cleaning the raw bytes would break such characters.
    const std::string name =
        RemoveInvalidFileNameChars(platform::text::cp936ToUtf8(FieldText(s->POrigSeriesInfo->Description)));
    return AFolder / std::filesystem::path(name + ".qss");
}

// Returns the message to show, or an empty string both on success and when there is no favourite
// series to save.
std::string TKovraWorkFileModel::AddFavorite(std::filesystem::path AFileName) {
    TZrKovraWorkfileSeries* s = FavoriteSeries();
    if (!s)
        return {};
    try {
        std::string name = AFileName.string();
        ChangeFileExtension(name, ".qss");
        AFileName = std::filesystem::path(name);
        // A bare file name has no folder to create.
        if (AFileName.has_parent_path())
            std::filesystem::create_directories(AFileName.parent_path());
        SaveSeriesToFile(AFileName, *s);
    } catch (const std::exception& e) {
        const std::string format = SelectTextByLanguage("保存文件失败,原因:%s", "File save fail due to %s");
        std::string text = format;
        text.replace(text.find("%s"), 2, e.what());
        return text;
    }
    return {};
}

std::string SaveKovraWorkFileStream(const TZrKovraSeriesList& ASeries) {
    if (ASeries.size() > std::numeric_limits<std::uint16_t>::max())
        throw Exception("A work file holds at most 65535 series");
    std::string out;
    AppendKovraLe<std::uint8_t>(out, 7);
    AppendKovraLe<std::uint16_t>(out, static_cast<std::uint16_t>(ASeries.size()));
    for (TZrKovraWorkfileSeries* s : ASeries) {
        AppendKovraLe<std::int32_t>(out, s->Level);
        s->SaveToStream(out);
    }
    return out;
}

void BindKovraSeriesReferences(const TZrKovraSeriesList& ASeries) {
    for (TZrKovraWorkfileSeries* s : ASeries) {
        if (s->IsBindRef || s->IsBlankSeries())
            continue;
        // Set on series that are not derived as well, so a repeated call passes over them. To bind
        // a series again its flag must be reset first, as AddLoadedSeries does.
        s->IsBindRef = true;
        if (!s->IsDerived)
            continue;
        // Cleared first, so a GUID without a match leaves no old pointer behind.
        s->RefSeries = nullptr;
        for (TZrKovraWorkfileSeries* r : ASeries)
            if (r != s && r->GUID == s->RefGUID) {
                s->RefSeries = r;
                break;
            }
    }
}

TKovraOwnedSeriesList LoadKovraWorkFileStream(std::string_view AStream) {
    TKovraLeReader r(AStream);
    const int layout = r.U8();
    const std::uint16_t count = r.U16();
    TKovraOwnedSeriesList out;
    // Levels and records alternate, so the offset is handed back and forth: the first level takes
    // bytes 3 to 6 and its record starts at 7.
    std::size_t at = r.Position();
    // The 16-bit index cannot wrap: with the largest count, 65535, it stops on reaching that
    // value.
    for (std::uint16_t i = 0; i < count; ++i) {
        TKovraLeReader level(AStream, at);
        const std::int32_t depth = level.I32();
        at = level.Position();
        auto series = std::make_unique<TZrKovraWorkfileSeries>();
        series->LoadFromStreamVersion(layout, AStream, at);
        series->RefSeries = nullptr;
        series->Level = depth;
        out.push_back(std::move(series));
    }
    // The binder works on plain pointers; they stay valid when `out` is returned, as the series
    // themselves do not move.
    TZrKovraSeriesList list;
    for (const auto& s : out)
        list.push_back(s.get());
    BindKovraSeriesReferences(list);
    return out;
}

std::optional<std::filesystem::path> KovraTemplateLocalFile(const std::filesystem::path& AUserFolder,
                                                            std::string_view AAddress) {
    // Only the last name is kept, so "a/b\c.qet" gives "c.qet" directly in the user's folder.
    const std::size_t slash = AAddress.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? AAddress : AAddress.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ':')
            return std::nullopt;
    return AUserFolder / std::filesystem::u8path(name);
}

}  // namespace kovra
