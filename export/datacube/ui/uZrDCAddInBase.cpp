/*
 * Holds the one data-cube add-in and its commands, and tells the shell how to create, fetch and
 * finalise it. registerStartupDataCube only stores three callbacks; the object is made when Create
 * runs. SetContext passes the add-in on to the screener and takes it back, and the sequence
 * command keeps a single export window for its repeated runs.
 */
#include "export/datacube/ui/uZrDCAddInBase.h"

#include "export/datacube/VantorE2Types.h"
#include "export/datacube/ui/ufrmQuoltVantorE2Page.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/pages/ScreenerCommand.h"
#include "shell/uZrLoadStaticAddIns.h"

namespace datacube::ui {

ZrPtr<TZrDataCubeAddIn>& DataCubeAddIn() {
    static ZrPtr<TZrDataCubeAddIn> addIn;
    return addIn;
}

void CreateDataCubeAddIn() {
    if (!DataCubeAddIn())
        DataCubeAddIn() = ZrPtr<TZrDataCubeAddIn>(new TZrDataCubeAddIn);
}

TZrDataCubeAddIn::TZrDataCubeAddIn() : TZrUserAddInBase("Data Cube") {}

// The screener's holder counts its reference, so the add-in cannot go
// while it is set there.
TZrDataCubeAddIn::~TZrDataCubeAddIn() = default;

// The base takes the context first, so the screener is given an add-in that already has it. A null
// context empties the screener's holder.
void TZrDataCubeAddIn::SetContext(IZrContext* Value) {
    TZrUserAddInBase::SetContext(Value);
    screener::secquery::SetDataCubeAddIn(Value ? this : nullptr);
}

void TZrDataCubeAddIn::RegisterCommands() {
    using screener::pages::TScreenerFormCommand;
    const auto described = [](TZrCommand* ACommand, const char* AAlias) {
        ACommand->SetCommandAliases({AAlias});
        ACommand->SetCommandDesc(AAlias);
        return ACommand;
    };
    AddCommand(described(
        new TScreenerFormCommand(*this, screener::pages::kEquityScreenerCommand, "EquityScreener 条件选股", "F_BASE"),
        "条件选股"));
    AddCommand(described(
        new TScreenerFormCommand(*this, screener::pages::kFundScreenerCommand, "FundScreener 基金筛选", "F_FUNDFILTER"),
        "基金筛选"));
    TZrCommand* sequence = described(new TZrHQSequenceCommand, "行情序列");
    sequence->SetIsShowInSmartInput(true);
    AddCommand(sequence);
}

TZrHQSequenceCommand::TZrHQSequenceCommand() : TZrCommand(kHQSequenceCommand, "EQUITYSERIAL", "F_BASE") {}

TZrHQSequenceCommand::~TZrHQSequenceCommand() { delete FfrmQuoltVantorE2Page.data(); }

TfrmQuoltVantorE2Page* TZrHQSequenceCommand::Form() const { return FfrmQuoltVantorE2Page.data(); }

void TZrHQSequenceCommand::Execute(TZrParamInfo*) {
    FThread.check();
    // The QPointer turns null when the window is destroyed elsewhere, so the next run makes a new
    // one.
    if (FfrmQuoltVantorE2Page) {
        FfrmQuoltVantorE2Page->raise();
        FfrmQuoltVantorE2Page->activateWindow();
    } else {
        FfrmQuoltVantorE2Page = new TfrmQuoltVantorE2Page;
    }
    // Set before show, because the page's showEvent runs InitData, which picks the class from this
    // value.
    FfrmQuoltVantorE2Page->SetE2SecType(kSecTypeStocks);
    FfrmQuoltVantorE2Page->show();
}

}  // namespace datacube::ui

void registerStartupDataCube() {
    using datacube::ui::DataCubeAddIn;
    shell::TZrCompiledInProcs procs;
    procs.Create = [] { datacube::ui::CreateDataCubeAddIn(); };
    procs.GetAddIn = []() -> ZrPtr<IZrAddIn> { return ZrPtr<IZrAddIn>(DataCubeAddIn().get()); };
    // The add-in's own finalisation does nothing; its object goes with the
    // program, after its context is taken back.
    procs.Finalize = [] {
        // The context goes first: the screener's counted reference would otherwise keep the object
        // alive after the pointer below is cleared.
        if (DataCubeAddIn())
            DataCubeAddIn()->SetContext(nullptr);
        DataCubeAddIn() = nullptr;
    };
    shell::CompiledInAddIns().Register("Q1105.DLL", std::move(procs));
}
