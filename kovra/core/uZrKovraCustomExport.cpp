/*
 * Turns a user's checked indicators into directories, UPD record files and CSV files. The plan
 * finds the folder to export from, walks down from it and lists commands without touching the
 * disk; RunKovraCustomExport then executes them in order and reports progress up to 1000. Names
 * are checked while the commands are built, so a bad name throws before anything is written. CSV
 * commands point at indicators in the tree, which must therefore outlive both the plan and the
 * run.
 */
#include "kovra/core/uZrKovraCustomExport.h"

#include <exception>
#include <system_error>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraCustomImportHelper.h"

namespace kovra {

namespace fs = std::filesystem;

bool TKovraCustomExportCommand::Execute() const {
    std::error_code ec;
    // File commands create their parent directory themselves, so they do not depend on an earlier
    // folder command.
    const fs::path folder = ExportType == TKovraCustomExportType::cetNewFolder ? Path : Path.parent_path();
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        return false;
    switch (ExportType) {
        case TKovraCustomExportType::cetNewFolder:
            return true;
        case TKovraCustomExportType::cetNewCSV:
            return Indicate && TZrKovraCustomCommonHelper::IndicateToCSV(*Indicate, Path);
        case TKovraCustomExportType::cetNewUPD: {
            FILE* f = std::fopen(Path.c_str(), "wb");
            if (!f)
                throw EWriteError("Cannot create file \"" + Path.string() + "\"");
            const bool written = std::fwrite(FileStream.data(), 1, FileStream.size(), f) == FileStream.size();
            // The file is closed even after a short write, and the result counts because buffered
            // bytes may reach the disk only now.
            const bool closed = std::fclose(f) == 0;
            if (!written || !closed)
                throw EWriteError("Cannot write file \"" + Path.string() + "\"");
            return true;
        }
    }
    return false;
}

TKovraCustomExportPlan::TKovraCustomExportPlan(const TZrKovraCustomTree& ATree, TCheckStates AStates)
    : FTree(ATree), FStates(std::move(AStates)) {}

TKovraCheckState TKovraCustomExportPlan::stateOf(const TZrKovraCustomIndicate* AIndicate) const {
    const auto it = FStates.find(AIndicate->Id());
    // An id missing from the map counts as unchecked.
    return it == FStates.end() ? TKovraCheckState::csUnchecked : it->second;
}

std::vector<const TZrKovraCustomIndicate*> TKovraCustomExportPlan::ChildrenOf(
    const TZrKovraCustomIndicate* AParent) const {
    std::vector<const TZrKovraCustomIndicate*> out;
    for (int i = 0; i < FTree.Count(); ++i) {
        const TZrKovraCustomIndicate* p = FTree.Indicates(i);
        // An indicator that names itself as parent counts as top. With Id 7 and ParentId 7 it
        // would otherwise be its own child and the walk in BuildCommands would not end.
        const bool top = FTree.IndicateById(p->ParentId()) == nullptr || p->ParentId() == p->Id();
        if (AParent ? (!top && p->ParentId() == AParent->Id()) : top)
            out.push_back(p);
    }
    return out;
}

bool TKovraCustomExportPlan::IsAnyChecked() const {
    for (int i = 0; i < FTree.Count(); ++i)
        if (chosen(FTree.Indicates(i)))
            return true;
    return false;
}

const TZrKovraCustomIndicate* TKovraCustomExportPlan::ExportRoot() const {
    const TZrKovraCustomIndicate* parent = nullptr;
    // The bound ends the descent even if parent links form a loop.
    for (std::size_t depth = 0; depth <= static_cast<std::size_t>(FTree.Count()); ++depth) {
        std::vector<const TZrKovraCustomIndicate*> marked;
        for (const TZrKovraCustomIndicate* c : ChildrenOf(parent))
            if (chosen(c))
                marked.push_back(c);
        if (marked.empty())
            return parent;
        const TZrKovraCustomIndicate* root = parent;
        // A single partly checked child means the choice lies deeper, so the search moves into it.
        // If A is partial and B is the one chosen child in it, fully checked, the root is B, or A
        // when B is an indicator. Two chosen children in A make A the root.
        if (marked.size() == 1 && stateOf(marked[0]) == TKovraCheckState::csPartial) {
            parent = marked[0];
            continue;
        }
        if (marked.size() == 1)
            root = marked[0];
        // An indicator is exported from its folder.
        if (root && !root->IsFolder())
            root = FTree.IndicateById(root->ParentId());
        // Null means that no single folder holds the choice; callers then use the name UPData.
        return root;
    }
    return parent;
}

fs::path TKovraCustomExportPlan::TargetDirectory(const fs::path& AFolder) const {
    const TZrKovraCustomIndicate* root = ExportRoot();
    return AFolder / (root ? root->IndicateName() : std::string("UPData"));
}

namespace {

// A name that joins a path: one the node-name rule allows, never empty.
std::string exportPart(const TZrKovraCustomIndicate& AIndicate) {
    const std::string name = AIndicate.IndicateName();
    // This throws on separators, "." and "..", so a name adds exactly one level to a path.
    CheckNodeName(name);
    if (name.empty() || IsBlankText(name))
        throw Exception(SelectTextByLanguage("节点名不能为空", "The node name cannot be empty"));
    return name;
}

}  // namespace

std::vector<TKovraCustomExportCommand> TKovraCustomExportPlan::BuildCommands(const fs::path& AFolder) const {
    std::vector<TKovraCustomExportCommand> out;
    const TZrKovraCustomIndicate* root = ExportRoot();
    const fs::path top = AFolder / (root ? exportPart(*root) : std::string("UPData"));
    // A folder's directory: the target, then its ancestors below the root and itself.
    const auto baseOf = [&](const TZrKovraCustomIndicate* ANode) {
        if (ANode == root)
            return top;
        // Names are collected from the folder upwards and joined in reverse: B inside A inside
        // root R collects B, A and gives R/A/B below AFolder. The size test stops a loop of
        // parents.
        std::vector<std::string> parts;
        for (const TZrKovraCustomIndicate* p = ANode; p && p != root && parts.size() <= std::size_t(FTree.Count());
             p = FTree.IndicateById(p->ParentId()))
            parts.push_back(exportPart(*p));
        fs::path base = top;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            base /= *it;
        return base;
    };
    const auto records = [](const std::vector<const TZrKovraCustomIndicate*>& AList) {
        TZrKovraIndicateList list;
        for (const TZrKovraCustomIndicate* p : AList) {
            auto copy = std::make_unique<TZrKovraCustomIndicate>();
            // The list owns its items, so it gets copies, without observations, and the tree keeps
            // its own.
            copy->CopyFrom(*p, false);
            list.push_back(std::move(copy));
        }
        std::string stream;
        TZrKovraCustomCommonHelper::IndicateListToStream(list, stream);
        return stream;
    };
    std::vector<const TZrKovraCustomIndicate*> stack;
    if (!root) {
        std::vector<const TZrKovraCustomIndicate*> listed;
        for (const TZrKovraCustomIndicate* c : ChildrenOf(nullptr))
            if (chosen(c)) {
                // Called only for its exception; the returned name is not needed.
                exportPart(*c);
                listed.push_back(c);
            }
        out.push_back({top / "UPData.UPD", TKovraCustomExportType::cetNewUPD, records(listed), nullptr});
        for (auto it = listed.rbegin(); it != listed.rend(); ++it)
            if ((*it)->IsFolder())
                stack.push_back(*it);
    } else {
        stack.push_back(root);
    }
    while (!stack.empty()) {
        const TZrKovraCustomIndicate* folder = stack.back();
        stack.pop_back();
        const fs::path base = baseOf(folder);
        out.push_back({base, TKovraCustomExportType::cetNewFolder, {}, nullptr});
        const std::vector<const TZrKovraCustomIndicate*> children = ChildrenOf(folder);
        std::vector<const TZrKovraCustomIndicate*> listed, files;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (chosen(*it))
                listed.push_back(*it);
            // The UPD file lists the chosen children, while a CSV file also requires the state
            // csChecked.
            if (stateOf(*it) == TKovraCheckState::csChecked)
                files.push_back(*it);
        }
        out.push_back(
            {base / (exportPart(*folder) + ".UPD"), TKovraCustomExportType::cetNewUPD, records(listed), nullptr});
        for (const TZrKovraCustomIndicate* f : files)
            if (!f->IsFolder())
                out.push_back({base / (exportPart(*f) + ".csv"), TKovraCustomExportType::cetNewCSV, {}, f});
        // Subfolders from the last child to the first, so the first comes next.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->IsFolder() && chosen(*it))
                stack.push_back(*it);
    }
    return out;
}

std::string KovraExportStateText(TKovraCustomExportState AState, const std::string& ADetail) {
    static const char* const texts[8][2] = {{"开始导出", "Start to export"},
                                            {"计算导出目录结构", "Calculate directory structure"},
                                            {"统计导出指标", "Calculate indicators"},
                                            {"提取指标数据", "Load indicator data"},
                                            {"创建指标文件", "Create indicators file"},
                                            {"导出失败", "Export failed"},
                                            {"导出成功", "Export succeeded"},
                                            {"导出被取消", "Export canceled"}};
    // The state's number picks the row, so the rows must follow the enum's order and a new state
    // needs a new row.
    const auto i = static_cast<std::size_t>(AState);
    std::string text = SelectTextByLanguage(texts[i][0], texts[i][1]);
    if (!ADetail.empty())
        text += " " + ADetail;
    return text;
}

void RunKovraCustomExport(const std::vector<TKovraCustomExportCommand>& ACommands, const std::atomic<bool>& ACancel,
                          const std::function<void(int, TKovraCustomExportState, const std::string&)>& AReport,
                          const std::function<void(const std::string&)>& AOnError) {
    using S = TKovraCustomExportState;
    try {
        if (ACancel) {
            AReport(0, S::cancelled, {});
            return;
        }
        AReport(200, S::files, {});
        AReport(600, S::files, {});
        const int n = static_cast<int>(ACommands.size());
        // Integer division rounds down: three commands step by 133 through 733, 866 and 999, and
        // the final report supplies 1000. The test for 0 avoids dividing by zero.
        const int step = n == 0 ? 400 : 400 / n;
        int position = 600;
        AReport(position, S::files, "0/" + std::to_string(n));
        // Cancelling takes effect between commands; the current one finishes, and files already
        // written stay.
        for (int i = 0; i < n && !ACancel; ++i) {
            ACommands[static_cast<std::size_t>(i)].Execute();
            position += step;
            AReport(position, S::files, std::to_string(i + 1) + "/" + std::to_string(n));
        }
        if (ACancel)
            AReport(0, S::cancelled, {});
        else
            AReport(1000, S::succeeded, {});
    } catch (const std::exception& e) {
        // The first exception skips the remaining commands. Its text is passed on before the
        // failed state is reported.
        if (AOnError)
            AOnError(e.what());
        AReport(0, S::failed, {});
    }
}

}  // namespace kovra
