#pragma once

#include "export/writers/ExportHost.h"
#include "platform/thread/ThreadAffinity.h"

// The export writers' host in a Qt program: message boxes over the
// foreground window and documents opened by the desktop. Main thread only.
namespace exportwriters {

class TQtExportHost final : public IExportHost {
public:
    TMsgResult MessageBox(const std::string& AText, const std::string& ACaption, TMsgIcon AIcon,
                          TMsgButtons AButtons) override;
    void OpenDocument(const std::filesystem::path& AFile) override;

private:
    platform::ThreadAffinity FThread;
};

// Once the application exists: hands the workbook writer the screen's
// resolution and whether "宋体" is installed, and makes a Qt host the
// writers' host for the rest of the run.
void InstallQtExportHost();

}  // namespace exportwriters
