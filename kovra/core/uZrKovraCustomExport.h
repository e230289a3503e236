#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The export of the user's own indicators to a folder: every exported
// folder becomes a directory with a ".UPD" file of its chosen children and
// a ".csv" file per chosen indicator. The plan is worked out from the
// check states of the user's tree; its commands then run on a worker with
// progress and cancellation. Every part of a path is an indicator name
// that passed CheckNodeName, so nothing is written outside the target.
// Qt-free.
namespace kovra {

class TZrKovraCustomIndicate;
class TZrKovraCustomTree;

enum class TKovraCustomExportType : std::uint8_t { cetNewFolder, cetNewCSV, cetNewUPD };
enum class TKovraCheckState : std::uint8_t { csUnchecked, csPartial, csChecked };

struct TKovraCustomExportCommand {
    std::filesystem::path Path;
    TKovraCustomExportType ExportType = TKovraCustomExportType::cetNewFolder;
    std::string FileStream;                            // the ".UPD" content
    const TZrKovraCustomIndicate* Indicate = nullptr;  // the ".csv" file's (not owned)

    // False when a directory cannot be made; a file that cannot be written throws.
    bool Execute() const;
};

class TKovraCustomExportPlan {
public:
    // The check state of each indicator by id (absent: unchecked).
    using TCheckStates = std::map<std::int64_t, TKovraCheckState>;

    TKovraCustomExportPlan(const TZrKovraCustomTree& ATree, TCheckStates AStates);

    bool IsAnyChecked() const;
    // The export root: null for the whole tree; a folder otherwise.
    const TZrKovraCustomIndicate* ExportRoot() const;
    // The directory the export writes into (the folder's "UPData" or the root's name).
    std::filesystem::path TargetDirectory(const std::filesystem::path& AFolder) const;
    // The commands in the order they run; a name that may not be a file
    // name throws core's Exception with the node-name message.
    std::vector<TKovraCustomExportCommand> BuildCommands(const std::filesystem::path& AFolder) const;

    // The children of a folder (null: the top level) in tree order.
    std::vector<const TZrKovraCustomIndicate*> ChildrenOf(const TZrKovraCustomIndicate* AParent) const;

private:
    TKovraCheckState stateOf(const TZrKovraCustomIndicate* AIndicate) const;
    bool chosen(const TZrKovraCustomIndicate* AIndicate) const {
        return stateOf(AIndicate) != TKovraCheckState::csUnchecked;
    }

    const TZrKovraCustomTree& FTree;
    TCheckStates FStates;
};

// The export run's states, in their order.
enum class TKovraCustomExportState : std::uint8_t {
    begin,
    structure,
    indicators,
    data,
    files,
    failed,
    succeeded,
    cancelled
};
// The state's text in the interface language, the detail after a blank.
std::string KovraExportStateText(TKovraCustomExportState AState, const std::string& ADetail = {});

// Runs the commands, stopping before the next when ACancel is set; reports
// the progress (0 to 1000) and the state after each step. An exception
// ends the run in the failed state after AOnError got its message.
void RunKovraCustomExport(const std::vector<TKovraCustomExportCommand>& ACommands, const std::atomic<bool>& ACancel,
                          const std::function<void(int, TKovraCustomExportState, const std::string&)>& AReport,
                          const std::function<void(const std::string&)>& AOnError);

}  // namespace kovra
