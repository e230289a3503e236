#pragma once

#include <cstdint>

#include <QPointer>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrCommand.h"
#include "platform/thread/ThreadAffinity.h"

// The data-cube add-in ("Data Cube", compiled in as "Q1105.DLL"): the
// screener's two commands and the quotation-sequence export. The screener
// and the export reach the context through it. Main thread only.
namespace datacube::ui {

class TfrmQuoltVantorE2Page;

inline constexpr std::uint32_t kHQSequenceCommand = 1603;

class TZrDataCubeAddIn : public TZrUserAddInBase {
public:
    TZrDataCubeAddIn();
    ~TZrDataCubeAddIn() override;
    void SetContext(IZrContext* Value) override;
    void RegisterCommands() override;
    void RegisterAutoEvents() override {}
};

// 1603: one export window, made on the first run and brought to the front
// on later ones; the command frees it when it goes.
class TZrHQSequenceCommand : public TZrCommand {
public:
    TZrHQSequenceCommand();
    ~TZrHQSequenceCommand() override;
    void Execute(TZrParamInfo* AParamInfo) override;
    TfrmQuoltVantorE2Page* Form() const;

private:
    QPointer<TfrmQuoltVantorE2Page> FfrmQuoltVantorE2Page;
    platform::ThreadAffinity FThread;
};

// The one add-in object, null before CreateDataCubeAddIn.
ZrPtr<TZrDataCubeAddIn>& DataCubeAddIn();
void CreateDataCubeAddIn();

}  // namespace datacube::ui

// Adds the data-cube add-in to the compiled-in add-ins.
void registerStartupDataCube();
