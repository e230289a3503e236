#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kovra/core/uZrKovraCustomImportHelper.h"

// The bulk import of user indicators into a folder of the user's tree: the
// file's tree merges into a copy of the folder, indicators that exist
// already are overwritten or skipped as the user answers, and the
// additions and overwrites then go to the user-data store one command at a
// time, with progress and cancellation. Qt-free.
namespace kovra {

// A user tree as the merge walks it: node 0 is the folder the tree hangs
// from (its data may be null), the others the indicators by parent id.
class TKovraImportTreeView final : public IKovraCustomTreeView {
public:
    TKovraImportTreeView(const TZrKovraCustomTree& ATree, TZrKovraCustomIndicate* ARoot);

    Node Root() const { return nullptr; }
    std::vector<Node> ChildrenOf(Node ANode) override;
    Node ParentOf(Node ANode) override;
    TZrKovraCustomIndicate* DataOf(Node ANode) override;
    std::string TextOf(Node ANode) override;
    Node AddChild(Node AParent, const std::string& AText, TZrKovraCustomIndicate* AData) override;

private:
    struct Item {
        std::size_t Parent;
        std::string Text;
        TZrKovraCustomIndicate* Data;
    };
    std::vector<Item> FItems;
};

enum class TCustomImportCommandType : std::uint8_t { cictAdd, cictEdit };

struct TKovraCustomImportCommand {
    TZrKovraCustomIndicate* DesIndicate = nullptr;  // the parent (add) or the existing one (edit)
    TZrKovraCustomIndicate* SrcIndicate = nullptr;
    TCustomImportCommandType CommandType = TCustomImportCommandType::cictAdd;
};

// The answers to "overwrite?": as the message box's buttons.
enum class TKovraOverwriteAnswer : std::uint8_t { Yes, No, Cancel, NoToAll, YesToAll };

// Merges ASrc (hung from nothing) into ADes (hung from ADesRoot) and gives
// the commands, every folder before its contents. AAsk decides on an
// indicator that exists (its path without the final "\"), unless a to-all
// answer came; a Cancel sets ACancelled and stops the questions.
std::vector<TKovraCustomImportCommand> BuildKovraImportCommands(
    const TZrKovraCustomTree& ASrc, const TZrKovraCustomTree& ADes, TZrKovraCustomIndicate* ADesRoot,
    const std::function<TKovraOverwriteAnswer(const std::string& APath)>& AAsk, bool& ACancelled);

struct TKovraImportStore {
    std::function<bool(TZrKovraCustomIndicate&)> AddNode;
    std::function<bool(const TZrKovraCustomIndicate&)> UpdateNode;
};

// Runs the commands, stopping quietly when ACancel is set; AReport gets the
// progress (200 to 900) and the text after each. False with AFailure set
// when the store refused a command.
bool RunKovraCustomImport(const std::vector<TKovraCustomImportCommand>& ACommands, const std::atomic<bool>& ACancel,
                          const TKovraImportStore& AStore, const std::function<void(int, const std::string&)>& AReport,
                          std::string& AFailure);

// "导入目录和指标" and " done/total" in the interface language.
std::string KovraImportProgressText(int ADone, int ATotal);

}  // namespace kovra
