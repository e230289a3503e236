/*
 * Keeps one program-wide host pointer and falls back to a built-in silent host while it is null.
 */
#include "export/writers/ExportHost.h"

#include "platform/thread/ThreadAffinity.h"

namespace exportwriters {
namespace {

class TSilentHost final : public IExportHost {
public:
    TMsgResult MessageBox(const std::string&, const std::string&, TMsgIcon, TMsgButtons AButtons) override {
        // With No, ExportDataSetToExcel gives up on an oversized table before writing.
        return AButtons == TMsgButtons::YesNo ? TMsgResult::No : TMsgResult::Ok;
    }
    void OpenDocument(const std::filesystem::path&) override {}
};

TSilentHost gSilentHost;
IExportHost* gHost = nullptr;
// The thread that set up the program (static initialisation).
const platform::ThreadAffinity gHostThread;

}  // namespace

IExportHost& ExportHost() {
    gHostThread.check();
    return gHost ? *gHost : gSilentHost;
}

// A TExcelOut built earlier keeps the host its constructor took.
void SetExportHost(IExportHost* AHost) {
    gHostThread.check();
    gHost = AHost;
}

}  // namespace exportwriters
