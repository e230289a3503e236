// The work-file stream and series files (".qss"), little-endian:
//   work file: layout byte (7), u16 count, count x (i32 level, series record);
//   series file: version byte, u16 count, the series then its dependencies.
// A damaged stream is read into a list of its own first, so the open work
// file stays as it was.
#include <cstring>
#include <system_error>

#include "core/contracts/ZrExceptions.h"
#include "kovra/calc/ZrKovraWorkFile.h"
#include "kovra/core/ZrKovraCommon.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

using TSeriesVector = std::vector<std::unique_ptr<TZrKovraWorkfileSeries>>;

// Work files and series files of a few thousand series stay far below this.
constexpr std::size_t kMaxWorkFileBytes = 512u << 20;

void putWorkFileU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void putWorkFileI32(std::string& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(u >> (8 * i) & 0xFF));
}

std::uint16_t readWorkFileU16(std::string_view s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8);
}

std::int32_t readWorkFileI32(std::string_view s, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = u << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(u);
}

void requireHeader(std::string_view s, const char* AWhat) {
    if (s.size() < 3)
        throw EReadError(std::string(AWhat) + " ends before its header");
}

// Count records of one layout from `at`; throws EReadError when one is damaged.
TSeriesVector readSeriesRecords(std::string_view s, std::size_t& at, int ACount, int ALayout) {
    TSeriesVector out;
    for (int i = 0; i < ACount; ++i) {
        auto series = std::make_unique<TZrKovraWorkfileSeries>();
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
            std::size_t at = 3;
            TSeriesVector out = readSeriesRecords(s, at, ACount, layout);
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
    if (!bytes)
        throw EReadError("Cannot read " + AFileName.string());
    return std::move(*bytes);
}

void writeWorkFileBytes(const std::filesystem::path& AFileName, std::string_view ABytes) {
    try {
        platform::file::writeFileAtomic(AFileName, {ABytes});
    } catch (const std::system_error& e) {
        throw EWriteError(e.what());
    }
}

}  // namespace

std::string TKovraWorkFileModel::SaveToStream() {
    PruneUnusedSeries();
    if (FList.SeriesList.size() > 0xFFFF)
        throw EWriteError("A work file holds at most 65535 series");
    std::string out;
    out.push_back(static_cast<char>(kStreamLayout));
    putWorkFileU16(out, static_cast<std::uint16_t>(FList.SeriesList.size()));
    const std::vector<TNode*> nodes = Nodes();
    for (TNode* n : nodes) {
        if (!n->Data)
            continue;
        putWorkFileI32(out, n->Level());
        n->Data->SaveToStream(out);
    }
    for (TZrKovraWorkfileSeries* s : FList.SeriesList)
        if (!IsVisibleInTreeView(s)) {
            putWorkFileI32(out, -1);
            s->SaveToStream(out);
        }
    return out;
}

void TKovraWorkFileModel::LoadFromStream(std::string_view AStream, bool AIsClear) {
    requireHeader(AStream, "Work-file stream");
    const int layout = static_cast<std::uint8_t>(AStream[0]);
    const int count = readWorkFileU16(AStream, 1);
    TSeriesVector read;
    std::size_t at = 3;
    for (int i = 0; i < count; ++i) {
        if (AStream.size() - at < 4)
            throw EReadError("Work-file stream ends before entry " + std::to_string(i + 1) + " of " +
                             std::to_string(count));
        const std::int32_t level = readWorkFileI32(AStream, at);
        at += 4;
        auto series = std::make_unique<TZrKovraWorkfileSeries>();
        series->LoadFromStreamVersion(layout, AStream, at);
        series->Level = level < 0 ? -1 : level;
        read.push_back(std::move(series));
    }
    if (AIsClear)
        ClearSeries();
    for (auto& s : read) {
        s->RefSeries = nullptr;
        FList.Add(std::move(s));
    }
    FList.BindRefernces();
}

void TKovraWorkFileModel::UpdateUIAfterLoad(bool AIsClear) {
    if (AIsClear)
        ClearNodes();
    TNode* prev = nullptr;
    for (TZrKovraWorkfileSeries* s : FList.SeriesList) {
        if (s->IsUpdateUI)
            continue;
        s->IsUpdateUI = true;
        if (s->Level < 0)
            continue;
        TNode* parent = nullptr;
        if (s->Level > 0 && prev) {
            const int p = prev->Level();
            if (s->Level > p) {
                parent = prev;
            } else if (s->Level == p) {
                parent = prev->Parent;
            } else {
                parent = prev->Parent;
                while (parent && parent->Level() > s->Level - 1)
                    parent = parent->Parent;
            }
        }
        prev = AppendNode(parent, s);
    }
}

void TKovraWorkFileModel::LoadFromStreamAndUpdateUI(std::string_view AStream, bool AIsClear) {
    LoadFromStream(AStream, AIsClear);
    IsDirty = false;
    UpdateUIAfterLoad(AIsClear);
    PruneUnusedSeries();
}

std::string TKovraWorkFileModel::SaveSeriesToStream(TZrKovraWorkfileSeries& ASeries) {
    ASeries.ParentList = &FList.SeriesList;
    TZrKovraSeriesList related;
    ASeries.GetRelatedSeries(related);
    if (related.size() + 1 > 0xFFFF)
        throw EWriteError("A series file holds at most 65535 series");
    std::string out;
    out.push_back(static_cast<char>(kSeriesFileVersion));
    putWorkFileU16(out, static_cast<std::uint16_t>(related.size() + 1));
    ASeries.SaveToStream(out);
    for (TZrKovraWorkfileSeries* s : related)
        s->SaveToStream(out);
    return out;
}

void TKovraWorkFileModel::LoadSeriesFromStream(std::string_view AStream) {
    requireHeader(AStream, "Series file");
    const int version = static_cast<std::uint8_t>(AStream[0]);
    const int count = readWorkFileU16(AStream, 1);
    TSeriesVector read;
    std::size_t at = 3;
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
        s->IsUpdateUI = true;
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
    IsDirty = false;
}

void TKovraWorkFileModel::LoadFromFile(const std::filesystem::path& AFileName) {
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
    if (!s || !s->POrigSeriesInfo || s->IsBlankSeries() || s->IsDelReserved)
        return nullptr;
    return s;
}

std::filesystem::path TKovraWorkFileModel::FavoriteFileName(const std::filesystem::path& AFolder) const {
    const TZrKovraWorkfileSeries* s = FavoriteSeries();
    if (!s)
        return {};
    const std::string name =
        RemoveInvalidFileNameChars(platform::text::cp936ToUtf8(FieldText(s->POrigSeriesInfo->Description)));
    return AFolder / std::filesystem::path(name + ".qss");
}

std::string TKovraWorkFileModel::AddFavorite(std::filesystem::path AFileName) {
    TZrKovraWorkfileSeries* s = FavoriteSeries();
    if (!s)
        return {};
    try {
        std::string name = AFileName.string();
        ChangeFileExtension(name, ".qss");
        AFileName = std::filesystem::path(name);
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

}  // namespace kovra
