#include "export/writers/ExportHost.h"

namespace exportwriters {
namespace {

class TSilentHost final : public IExportHost {
public:
    TMsgResult MessageBox(const std::string&, const std::string&, TMsgIcon, TMsgButtons AButtons) override {
        return AButtons == TMsgButtons::YesNo ? TMsgResult::No : TMsgResult::Ok;
    }
    void OpenDocument(const std::filesystem::path&) override {}
};

TSilentHost gSilentHost;
IExportHost* gHost = nullptr;

}  // namespace

IExportHost& ExportHost() { return gHost ? *gHost : gSilentHost; }

void SetExportHost(IExportHost* AHost) { gHost = AHost; }

}  // namespace exportwriters
