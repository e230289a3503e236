/*
 * Merges one user tree into another as a list of add and edit commands, then carries the list out
 * against a store. BuildKovraImportCommands wraps both trees in a TKovraImportTreeView and lets
 * TZrKovraCustomImportHelper walk them; its handlers only record commands. RunKovraCustomImport
 * executes them in list order, which matters because the contents of a new folder take their
 * parent id from that folder's indicator. Commands hold bare pointers into both trees, so the
 * trees must outlive the run.
 */
#include "kovra/core/uZrKovraCustomImport.h"

#include <exception>

#include "kovra/core/ZrKovraCommon.h"

namespace kovra {

namespace {

using TImportNode = IKovraCustomTreeView::Node;

// A handle is an index into FItems cast to a pointer and must not be dereferenced. Index 0 is the
// null handle that Root() returns, and handles stay valid when AddChild makes the vector grow.
TImportNode importNode(std::size_t AIndex) { return reinterpret_cast<TImportNode>(AIndex); }
std::size_t importIndex(TImportNode ANode) { return reinterpret_cast<std::size_t>(ANode); }

}  // namespace

TKovraImportTreeView::TKovraImportTreeView(const TZrKovraCustomTree& ATree, TZrKovraCustomIndicate* ARoot) {
    FItems.push_back({0, "root", ARoot});
    // Parents come before their children in a user tree's order; a parent
    // that is not in the set (or the root's own id) hangs from node 0.
    std::vector<std::pair<std::int64_t, std::size_t>> placed;
    for (int i = 0; i < ATree.Count(); ++i) {
        TZrKovraCustomIndicate* p = ATree.Indicates(i);
        std::size_t parent = 0;
        // The last match wins. Only earlier items can be parents, so each walk upward ends at node
        // 0.
        for (const auto& [id, at] : placed)
            if (id == p->ParentId() && id != p->Id())
                parent = at;
        FItems.push_back({parent, p->IndicateName(), p});
        placed.emplace_back(p->Id(), FItems.size() - 1);
    }
}

std::vector<TImportNode> TKovraImportTreeView::ChildrenOf(TImportNode ANode) {
    std::vector<TImportNode> out;
    // Starts at 1 because item 0 has Parent 0 and would be listed as its own child, making a walk
    // from the root endless.
    for (std::size_t i = 1; i < FItems.size(); ++i)
        if (FItems[i].Parent == importIndex(ANode))
            out.push_back(importNode(i));
    return out;
}

TImportNode TKovraImportTreeView::ParentOf(TImportNode ANode) {
    const std::size_t i = importIndex(ANode);
    // A top-level node yields null too, which ends path building before the "root" caption.
    return i == 0 ? nullptr : importNode(FItems[i].Parent);
}

TZrKovraCustomIndicate* TKovraImportTreeView::DataOf(TImportNode ANode) { return FItems[importIndex(ANode)].Data; }

std::string TKovraImportTreeView::TextOf(TImportNode ANode) { return FItems[importIndex(ANode)].Text; }

TImportNode TKovraImportTreeView::AddChild(TImportNode AParent, const std::string& AText,
                                           TZrKovraCustomIndicate* AData) {
    FItems.push_back({importIndex(AParent), AText, AData});
    return importNode(FItems.size() - 1);
}

std::vector<TKovraCustomImportCommand> BuildKovraImportCommands(
    const TZrKovraCustomTree& ASrc, const TZrKovraCustomTree& ADes, TZrKovraCustomIndicate* ADesRoot,
    const std::function<TKovraOverwriteAnswer(const std::string& APath)>& AAsk, bool& ACancelled) {
    using C = TCustomImportCommandType;
    using A = TKovraOverwriteAnswer;
    std::vector<TKovraCustomImportCommand> commands;
    TKovraImportTreeView src(ASrc, nullptr), des(ADes, ADesRoot);
    TZrKovraCustomImportHelper merge;
    enum { askEach, coverAll, skipAll } cover = askEach;
    ACancelled = false;
    const auto add = [&](TZrKovraCustomIndicate* AParent, TZrKovraCustomIndicate* ASrcIndicate) {
        // For the contents of a new folder the parent is an indicator of the source tree.
        // DesIndicate stays null only when ADesRoot is null, and then means the top level.
        commands.push_back({AParent ? AParent : ADesRoot, ASrcIndicate, C::cictAdd});
    };
    merge.OnAddFolder = add;
    merge.OnAddIndicate = add;
    merge.OnProcessSameIndicate = [&](TZrKovraCustomIndicate*, TZrKovraCustomIndicate* ADesIndicate,
                                      TZrKovraCustomIndicate* ASrcIndicate, bool&) {
        // After a Cancel the walk goes on and still queues additions, so the caller has to look at
        // ACancelled before using the list.
        if (ACancelled || cover == skipAll)
            return;
        bool overwrite = cover == coverAll;
        if (cover == askEach) {
            std::string path = ADesIndicate->NodePath;
            if (!path.empty() && path.back() == '\\')
                path.pop_back();
            // Without AAsk each clash counts as No. A to-all answer settles this clash as well as
            // the later ones.
            switch (AAsk ? AAsk(path) : A::No) {
                case A::Cancel:
                    ACancelled = true;
                    return;
                case A::NoToAll:
                    cover = skipAll;
                    return;
                case A::YesToAll:
                    cover = coverAll;
                    overwrite = true;
                    break;
                case A::Yes:
                    overwrite = true;
                    break;
                case A::No:
                    return;
            }
        }
        if (overwrite)
            commands.push_back({ADesIndicate, ASrcIndicate, C::cictEdit});
    };
    merge.MergeNode(src.Root(), des.Root(), src, des);
    return commands;
}

std::string KovraImportProgressText(int ADone, int ATotal) {
    return SelectTextByLanguage("导入目录和指标", "Import folders and indicators") + " " + std::to_string(ADone) + "/" +
           std::to_string(ATotal);
}

bool RunKovraCustomImport(const std::vector<TKovraCustomImportCommand>& ACommands, const std::atomic<bool>& ACancel,
                          const TKovraImportStore& AStore, const std::function<void(int, const std::string&)>& AReport,
                          std::string& AFailure) {
    const int n = static_cast<int>(ACommands.size());
    if (n == 0)
        return true;
    // Integer division: 3 commands give steps of 233 and positions 433, 666 and 899, and the final
    // report closes the gap to 900. Above 700 commands the step is 0 and the position rests at 200
    // until then.
    const int step = 700 / n;
    int position = 200;
    AReport(position, KovraImportProgressText(0, n));
    for (int i = 0; i < n; ++i) {
        // Cancelling returns true, as success does, and leaves the commands already stored in
        // place.
        if (ACancel)
            return true;
        const TKovraCustomImportCommand& c = ACommands[static_cast<std::size_t>(i)];
        bool done = false;
        try {
            if (c.CommandType == TCustomImportCommandType::cictAdd) {
                // A folder added earlier in the list has its id by now.
                c.SrcIndicate->SetParentId(c.DesIndicate ? c.DesIndicate->Id() : 0);
                done = AStore.AddNode && AStore.AddNode(*c.SrcIndicate);
            } else {
                // Both ids are read before CopyFrom and put back after it, so the existing record
                // keeps its identity and its place in the tree.
                const std::int64_t id = c.DesIndicate->Id(), parent = c.DesIndicate->ParentId();
                c.DesIndicate->CopyFrom(*c.SrcIndicate, true);
                c.DesIndicate->SetId(id);
                c.DesIndicate->SetParentId(parent);
                done = AStore.UpdateNode && AStore.UpdateNode(*c.DesIndicate);
            }
        } catch (const std::exception&) {
            done = false;
        }
        if (!done) {
            const bool folder = c.SrcIndicate->IsFolder();
            AFailure = SelectTextByLanguage("导入失败", "Import failed") + ", " +
                       SelectTextByLanguage(
                           std::string(folder ? "目录" : "指标") + " '" + c.SrcIndicate->IndicateName() + "' 导入失败",
                           std::string("Failed to import ") + (folder ? "folder" : "indicator") + " '" +
                               c.SrcIndicate->IndicateName() + "'");
            return false;
        }
        position += step;
        AReport(position, KovraImportProgressText(i + 1, n));
    }
    AReport(900, KovraImportProgressText(n, n));
    return true;
}

}  // namespace kovra
