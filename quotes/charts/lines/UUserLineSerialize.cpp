/*
 * Moves user-drawn lines between chart line managers, in-memory groups and a line file. SaveLines
 * copies a manager's lines into the group of their cycle and pane type, and Save turns the groups
 * into records and writes them; Load and LoadLines make the same trip back. SaveLines and
 * LoadLines touch memory alone, so a change reaches the disk with the next Save. The index name
 * and the frame or configuration path go into the file path, so they must be set before Load or
 * Save.
 */
#include "quotes/charts/lines/UUserLineSerialize.h"

#include "hqcalc/LocalQuoteFiles.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"
#include "quotes/charts/lines/UserLineFile.h"
#include "widgets/chart/ChartLines.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <system_error>

namespace quotes::charts::lines {

namespace fs = std::filesystem;

TUserLineSerialize::TUserLineSerialize(widgets::TGraphicsObject* AOwner) : FParent(AOwner) {}

// Stands here because the header only forward-declares TLineMgr, and destroying the map's
// unique_ptrs needs the complete type.
TUserLineSerialize::~TUserLineSerialize() { Clear(); }

void TUserLineSerialize::Clear() { m_lstLinesGroup.clear(); }

std::unique_ptr<TUserLine> TUserLineSerialize::CreateUserLine(int nType) const {
    // The namespace is spelled out because the bare name would find this one-argument member
    // first. Callers treat a null result as a kind to skip.
    return lines::CreateUserLine(nType, FParent);
}

std::string TUserLineSerialize::GroupKey(int nCircleType, int nIndexType) {
    return std::to_string(nCircleType) + std::to_string(nIndexType);
}

fs::path TUserLineSerialize::Folder() const {
    // A set frame decides alone: if its path is empty, FConfigPath is not tried. An empty base
    // gives an empty path, not a relative "userline".
    fs::path base = FParentFrame ? fs::path(FParentFrame->FrameConfigPath()) : FConfigPath;
    return base.empty() ? fs::path() : base / "userline";
}

fs::path TUserLineSerialize::FileOf(const std::string& strCode) const {
    const fs::path folder = Folder();
    const std::string name = hqcalc::CodeToFileName(strCode + FIndexName);
    // The code is tested by itself because an index name alone could still make a file name.
    if (folder.empty() || strCode.empty() || name.empty())
        return {};
    return folder / (name + ".lne");
}

const widgets::TLineMgr* TUserLineSerialize::Group(const std::string& key) const {
    auto it = m_lstLinesGroup.find(key);
    return it == m_lstLinesGroup.end() ? nullptr : it->second.get();
}

bool TUserLineSerialize::Load(const std::string& strCode) {
    FCode = strCode;
    const fs::path file = FileOf(strCode);
    if (file.empty())
        return false;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const auto bytes = platform::file::readFile(file, kMaxLineFileSize);
    if (!bytes)
        return false;
    std::vector<LineGroup> groups;
    const bool whole = ParseLineFile(*bytes, groups);
    if (!whole)
        quotedata::LogQuoteError("damaged line file, whole groups kept: " + file.string());
    for (const LineGroup& g : groups) {
        const std::string key = platform::text::utf16ToUtf8(g.key);
        // Groups already in memory count too, since Load does not clear them; call Clear first to
        // take the file's groups instead.
        if (m_lstLinesGroup.count(key))
            continue;  // the first group of a key wins
        auto mgr = std::make_unique<widgets::TLineMgr>();
        for (const LineRecord& rec : g.records) {
            std::unique_ptr<TUserLine> line = CreateUserLine(rec.kind);
            if (!line)
                continue;  // unknown kinds are skipped
            line->m_aptSelect = rec.points;
            line->m_szText = rec.text;
            line->m_szText[kUserTextUnits] = 0;
            // The file holds no ids, so a loaded line gets the next number of the counter.
            line->m_nLineId = Add();
            line->m_nStatus = kStatusComplete;
            // A true result means the manager now owns the line, so the unique_ptr must let go or
            // the line would be freed twice; on false the unique_ptr frees it.
            if (mgr->AddLine(static_cast<std::uint32_t>(line->m_nLineId), line.get(), false, true))
                line.release();
        }
        m_lstLinesGroup.emplace(key, std::move(mgr));
    }
    return true;
}

bool TUserLineSerialize::Save(const std::string& strCode) {
    const fs::path file = FileOf(strCode);
    if (file.empty())
        return false;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::vector<LineGroup> groups;
    for (const auto& [key, mgr] : m_lstLinesGroup) {
        LineGroup g;
        g.key = platform::text::utf8ToUtf16(key);
        for (int i = 0; i < mgr->LineCount(); ++i) {
            const auto* line = dynamic_cast<const TUserLine*>(mgr->GetLineByOrder(i));
            if (!line)
                continue;
            LineRecord rec;
            rec.kind = line->m_nUserLineType;
            rec.points = line->m_aptSelect;
            rec.text = line->m_szText;
            rec.text[kUserTextUnits] = 0;
            g.records.push_back(rec);
        }
        groups.push_back(std::move(g));
    }
    if (groups.empty()) {
        // Removing a file that does not exist is no error and resets ec, so saving nothing twice
        // returns true both times.
        fs::remove(file, ec);
        return !ec;
    }
    try {
        const std::string bytes = WriteLineFile(groups);
        platform::file::writeFileAtomic(file, {bytes});
        return true;
    } catch (const std::exception& e) {
        quotedata::LogQuoteError(std::string("line file not written: ") + e.what());
        return false;
    }
}

bool TUserLineSerialize::LoadLines(int nCircleType, int nIndexType, widgets::TLineMgr& lineMgr) {
    const widgets::TLineMgr* group = Group(GroupKey(nCircleType, nIndexType));
    if (!group)
        return false;
    for (int i = 0; i < group->LineCount(); ++i) {
        const auto* stored = dynamic_cast<const TUserLine*>(group->GetLineByOrder(i));
        if (!stored)
            continue;
        std::unique_ptr<TUserLine> line = CreateUserLine(stored->m_nUserLineType);
        if (!line)
            continue;
        line->Copy(*stored);
        // The copy goes in under the stored line's id, so a line has the same id in the group and
        // in the chart.
        if (lineMgr.AddLine(static_cast<std::uint32_t>(stored->m_nLineId), line.get(), true, true))
            line.release();
    }
    return true;
}

bool TUserLineSerialize::SaveLines(int nCircleType, int nIndexType, widgets::TLineMgr& lineMgr) {
    const std::string key = GroupKey(nCircleType, nIndexType);
    // Erased first because emplace does not overwrite an existing key, and so that a manager
    // without user lines leaves no old group behind.
    m_lstLinesGroup.erase(key);
    auto mgr = std::make_unique<widgets::TLineMgr>();
    for (int i = 0; i < lineMgr.LineCount(); ++i) {
        const auto* src = dynamic_cast<const TUserLine*>(lineMgr.GetLineByOrder(i));
        if (!src)
            continue;
        std::unique_ptr<TUserLine> line = CreateUserLine(src->m_nUserLineType);
        if (!line)
            continue;
        line->Copy(*src);
        if (mgr->AddLine(static_cast<std::uint32_t>(src->m_nLineId), line.get(), false, true))
            line.release();
    }
    if (mgr->LineCount() > 0)
        m_lstLinesGroup.emplace(key, std::move(mgr));
    return true;
}

}  // namespace quotes::charts::lines
