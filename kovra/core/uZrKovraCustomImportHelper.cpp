/*
 * Moves the user's indicators between files and memory and merges one tree of them into another.
 * ImportFromUPD starts at one ".UPD" file and follows its records down the directories, reading a
 * further ".UPD" for a folder and a ".csv" for an indicator. The record and CSV loaders parse into
 * local lists and hand them over only once the whole input was good, so a bad file leaves the
 * caller's data as it was. MergeNode compares two trees level by level through
 * IKovraCustomTreeView and reports what it finds through events.
 */
#include "kovra/core/uZrKovraCustomImportHelper.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace kovra {

namespace fs = std::filesystem;

namespace {

// User-data files stay far below this; a larger one is not read into memory.
constexpr std::size_t kMaxUserDataFile = std::size_t{256} << 20;

std::string readUserDataFile(const fs::path& APath) {
    std::optional<std::string> bytes = platform::file::readFile(APath, kMaxUserDataFile);
    if (!bytes)
        throw EReadError(core::format::Format("Cannot open file \"%s\"", {APath.string()}));
    return std::move(*bytes);
}

// The text of a ".csv" file as UTF-8, by its byte-order mark.
std::string csvTextOf(std::string_view ABytes) {
    if (ABytes.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(ABytes.substr(3));
    const bool le = ABytes.substr(0, 2) == "\xFF\xFE", be = ABytes.substr(0, 2) == "\xFE\xFF";
    if (le || be) {
        std::u16string units;
        // Starts after the two mark bytes; an odd last byte is dropped. Little-endian FF FE 41 00
        // and big-endian FE FF 00 41 both give the unit 0x0041.
        for (std::size_t i = 2; i + 1 < ABytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(ABytes[le ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(ABytes[le ? i + 1 : i]);
            units += static_cast<char16_t>(hi << 8 | lo);
        }
        return platform::text::utf16ToUtf8(units);
    }
    return platform::text::cp936ToUtf8(ABytes);
}

// "yyyy-mm-dd" (parts of any width) as a day number, 0 when it is none.
int csvDateOf(std::string_view s) {
    int parts[3] = {};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        // The last part runs to the end of the text, so trailing characters fail the pointer test
        // below. "2024-1-5" gives 2024, 1 and 5; "2024-01" lacks a second dash and "2024--5" has
        // an empty part, so both return 0.
        const std::size_t end = i < 2 ? s.find('-', at) : s.size();
        if (end == std::string_view::npos || end == at)
            return 0;
        const auto r = std::from_chars(s.data() + at, s.data() + end, parts[i]);
        if (r.ec != std::errc() || r.ptr != s.data() + end)
            return 0;
        at = end + 1;
    }
    return EncodeKovraDay(parts[0], parts[1], parts[2]);
}

std::string csvFailure(int ALine, int ACol, std::string_view ACn, std::string_view AEn, const fs::path& APath) {
    return KovraCellMessage(ALine, ACol, ACn, AEn) + core::format::Format(" '%s' ", {APath.string()});
}

// A name from a file, checked before it becomes a path part.
std::string checkedPathName(const TZrKovraCustomIndicate& AIndicate) {
    const std::string name = AIndicate.IndicateName();
    CheckNodeName(name);
    return name;
}

}  // namespace

bool TZrKovraCustomCommonHelper::IndicateListToStream(const TZrKovraIndicateList& AIndicateList, std::string& AStream) {
    try {
        // The count is stored in 16 bits, so 65535 records are the limit. Records go to a local
        // buffer first, which leaves AStream untouched when WriteStream throws.
        if (AIndicateList.size() > 0xFFFF)
            return false;
        std::string out;
        AppendKovraLe<std::uint16_t>(out, 1);
        AppendKovraLe<std::uint16_t>(out, static_cast<std::uint16_t>(AIndicateList.size()));
        for (const auto& p : AIndicateList)
            p->WriteStream(out, false);
        AStream += out;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TZrKovraCustomCommonHelper::LoadIndicateFromUPD(TZrKovraIndicateList& AIndicateList, std::string_view AUPDStream) {
    try {
        TKovraLeReader in(AUPDStream);
        in.U16();  // the version, not examined
        const std::uint16_t n = in.U16();
        // A record takes at least 54 bytes: no count can ask for more.
        in.Need(n, 54, "records");
        // Records collect here and move to the caller's list only after the last one was read, so
        // a failure halfway appends nothing.
        TZrKovraIndicateList read;
        std::size_t at = in.Position();
        for (std::uint16_t i = 0; i < n; ++i) {
            auto p = std::make_unique<TZrKovraCustomIndicate>();
            p->ReadStream(AUPDStream, at, false);
            read.push_back(std::move(p));
        }
        for (auto& p : read)
            AIndicateList.push_back(std::move(p));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TZrKovraCustomCommonHelper::LoadIndicateFromUPD(TZrKovraIndicateList& AIndicateList, const fs::path& AUPDPath) {
    // The temporary string lives until the call returns, so the view stays valid. Reading happens
    // outside the other overload's try: an unreadable file throws, while malformed content returns
    // false.
    return LoadIndicateFromUPD(AIndicateList, std::string_view(readUserDataFile(AUPDPath)));
}

bool TZrKovraCustomCommonHelper::ImportFromUPD(TZrKovraCustomTree& ACustomTree, const fs::path& AUPDPath) {
    struct Entry {
        std::unique_ptr<TZrKovraCustomIndicate> indicate;
        fs::path file;
    };
    // Handled last in, first out: for a level holding folder A and then indicator b, b comes
    // first, then A, then A's contents. A folder thus enters the tree before its children, the
    // order TKovraImportTreeView needs to find parents.
    std::vector<Entry> stack;
    const auto pushFile = [&stack](const fs::path& AFile) {
        TZrKovraIndicateList list;
        if (!LoadIndicateFromUPD(list, AFile))
            throw EReadError(core::format::Format("Invalid user data file \"%s\"", {AFile.string()}));
        for (auto& p : list) {
            // Every name is checked as it is read, so a refused one stops the
            // import before anything of its level is joined to a path.
            checkedPathName(*p);
            stack.push_back({std::move(p), AFile});
        }
    };
    pushFile(AUPDPath);
    while (!stack.empty()) {
        Entry e = std::move(stack.back());
        stack.pop_back();
        // Ownership passes to the tree here. If a later file throws, the indicators added so far
        // stay in the tree.
        TZrKovraCustomIndicate* p = e.indicate.release();
        ACustomTree.AddIndicate(p);
        const std::string name = checkedPathName(*p);
        // Paths start from the directory of the file that held the record: from "x/top.UPD",
        // folder A leads to "x/A/A.UPD" and its indicator b to "x/A/b.csv".
        const fs::path folder = e.file.parent_path();
        if (p->IsFolder())
            pushFile(folder / name / (name + ".UPD"));
        else
            LoadIndicateDataFromCSV(*p, folder / (name + ".csv"));
    }
    return true;
}

bool TZrKovraCustomCommonHelper::IndicateToCSV(const TZrKovraCustomIndicate& AIndicate, const fs::path& ACSVName) {
    std::string text;
    for (const TZrKovraCustomObs& o : AIndicate.DataList) {
        int y, m, d;
        DecodeKovraDay(o.Date, y, m, d);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d,", y, m, d);
        text += date + core::format::FloatToStr(o.Value) + "\r\n";
    }
    // No byte-order mark is written, so csvTextOf reads the file back as code page 936.
    platform::file::writeFileAtomic(ACSVName, {platform::text::utf8ToCp936(text)});
    return true;
}

bool TZrKovraCustomCommonHelper::LoadIndicateDataFromCSV(TZrKovraCustomIndicate& AIndicate, const fs::path& ACSVPath) {
    return LoadIndicateDataFromCSVBytes(AIndicate, readUserDataFile(ACSVPath), ACSVPath);
}

bool TZrKovraCustomCommonHelper::LoadIndicateDataFromCSVBytes(TZrKovraCustomIndicate& AIndicate,
                                                              std::string_view ABytes, const fs::path& ACSVPath) {
    const std::vector<std::string> lines = platform::text::splitLines(csvTextOf(ABytes));
    std::vector<TZrKovraCustomObs> data;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i + 1);
        const std::vector<std::string> fields = platform::text::splitDelimited(lines[i]);
        // Blank lines and rows with another number of fields are passed over, but a two-field
        // heading fails on its date.
        if (fields.size() != 2)
            continue;
        const int date = csvDateOf(platform::text::trim(fields[0]));
        if (date == 0)
            throw EConvertError(csvFailure(line, 1, "日期", "Date", ACSVPath));
        // The date is checked first, so "2024-01-05," is skipped while a bad date with no value
        // still throws.
        const std::string_view text = platform::text::trim(fields[1]);
        if (text.empty())
            continue;
        double value = 0;
        if (!KovraParseNumber(text, value))
            throw EConvertError(csvFailure(line, 2, "数值", "Numeric", ACSVPath));
        data.push_back({static_cast<std::uint16_t>(date), value});
    }
    // Replaced only after all lines parsed, so a throw keeps the old observations. Update then
    // runs on the new list.
    AIndicate.DataList = std::move(data);
    AIndicate.Update();
    return true;
}

// --- merging an imported tree ---------------------------------------------------------

namespace {

using TreeNode = IKovraCustomTreeView::Node;

// Each level's caption followed by "\", from the top level down.
std::string nodePathOf(IKovraCustomTreeView& AView, TreeNode ANode) {
    // Climbs until ParentOf gives null, putting each caption in front: B under A gives "A\B\".
    std::string path;
    for (TreeNode n = ANode; n; n = AView.ParentOf(n))
        path.insert(0, AView.TextOf(n) + "\\");
    return path;
}

// The caption of a node added to the destination: the source's and its ids.
std::string mergedCaption(IKovraCustomTreeView& AView, TreeNode ANode, const TZrKovraCustomIndicate& AData) {
    // "Rates" with id 12 and parent 3 becomes "Rates(12,3)". Such captions differ from the names,
    // which is why MergeNode compares IndicateName.
    return AView.TextOf(ANode) + core::format::Format("(%d,%d)", {AData.Id(), AData.ParentId()});
}

}  // namespace

void TZrKovraCustomImportHelper::copySubtree(TreeNode ASrc, TreeNode ADesParent, IKovraCustomTreeView& ASrcTreeView,
                                             IKovraCustomTreeView& ADesTreeView) {
    TZrKovraCustomIndicate* data = ASrcTreeView.DataOf(ASrc);
    if (!data)
        return;
    // Below the first copied level this is the source folder's own indicator, because AddChild
    // stored it in the destination node.
    TZrKovraCustomIndicate* parent = ADesTreeView.DataOf(ADesParent);
    const TAddFolderEvent& event = data->IsFolder() ? OnAddFolder : OnAddIndicate;
    // Fires before the children are visited, so a handler learns of a folder before its contents.
    if (event)
        event(parent, data);
    TreeNode added = ADesTreeView.AddChild(ADesParent, mergedCaption(ASrcTreeView, ASrc, *data), data);
    for (TreeNode child : ASrcTreeView.ChildrenOf(ASrc))
        copySubtree(child, added, ASrcTreeView, ADesTreeView);
}

void TZrKovraCustomImportHelper::MergeNode(TreeNode ASrcNode, TreeNode ADesNode, IKovraCustomTreeView& ASrcTreeView,
                                           IKovraCustomTreeView& ADesTreeView) {
    for (TreeNode s : ASrcTreeView.ChildrenOf(ASrcNode)) {
        TZrKovraCustomIndicate* src = ASrcTreeView.DataOf(s);
        if (!src)
            continue;
        TreeNode same = nullptr;
        // The children are fetched anew for each source node, so nodes added earlier in the outer
        // loop count too: of two new source folders with one name, the second merges into the
        // first. A folder and an indicator of the same name do not match.
        for (TreeNode d : ADesTreeView.ChildrenOf(ADesNode)) {
            const TZrKovraCustomIndicate* des = ADesTreeView.DataOf(d);
            if (des && des->IsFolder() == src->IsFolder() && des->IndicateName() == src->IndicateName()) {
                same = d;
                break;
            }
        }
        if (src->IsFolder()) {
            if (same)
                MergeNode(s, same, ASrcTreeView, ADesTreeView);
            else
                copySubtree(s, ADesNode, ASrcTreeView, ADesTreeView);
            continue;
        }
        if (!same) {
            copySubtree(s, ADesNode, ASrcTreeView, ADesTreeView);
            continue;
        }
        TZrKovraCustomIndicate* des = ADesTreeView.DataOf(same);
        // Both paths are set before the handler runs, since it may show them when asking about an
        // overwrite.
        src->NodePath = nodePathOf(ASrcTreeView, s);
        des->NodePath = nodePathOf(ADesTreeView, same);
        bool cover = false;
        if (OnProcessSameIndicate)
            OnProcessSameIndicate(ADesTreeView.DataOf(ADesNode), des, src, cover);
    }
}

// The workbook is read in full before the list is touched, so a failed read leaves the list
// unchanged.
void TZrKovraCustomCommonHelper::LoadIndicateListFromExcel(TZrKovraIndicateList& AIndicateList,
                                                           const fs::path& AExcelPath, bool AIsLastDay) {
    LoadIndicateListFromSheet(AIndicateList, ReadKovraWorksheet(AExcelPath), AIsLastDay);
}

}  // namespace kovra
