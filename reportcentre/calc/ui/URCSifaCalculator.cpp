/*
 * Hosts the spot model's layout and exports its values. A click runs Snapshot to copy the layout,
 * SifaWorkbook turns the copy into sheets, and FWorker writes them through WriteExportSheets. The
 * worker reports back by posting tasks to the Qt loop, which open the file and call UpdateUI.
 * FWaitExcel marks an export under way and is changed on the main thread; a finished FWorker stays
 * joinable and has to be joined before the next is assigned.
 */
#include "reportcentre/calc/ui/URCSifaCalculator.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QUrl>
#include <ctime>

#include "core/datetime/ServerClock.h"
#include "core/log/uZrBaseLogger.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/writers/XlsValues.h"
#include "export/xls/uZrXlsFile.h"
#include "platform/paths/Paths.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/URCSifaExport.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCFrameManager.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::calc::ui {

namespace {

class TSIFALog : public TZrBaseLogger {
public:
    TSIFALog() { ModuleName = "SIFA"; }
    std::filesystem::path GetLogFolder() const override { return platform::paths::logDir() / "SIFA"; }
};

}  // namespace

// Reached from the OnLog hook and from the export worker; the local static is built once even if
// two threads make the first call together.
void SIFALog(const std::string& ALine) {
    static const std::unique_ptr<TSIFALog> log = TZrBaseLogger::Make<TSIFALog>();
    try {
        log->AddLog(ALine);
    } catch (const std::exception&) {
        // The model's log never fails the model.
    }
}

TfrmSIFAMain::TfrmSIFAMain(IZrContext* AContext, QWidget* AParent)
    : TfrmURCCalculatorBase(AContext, AParent, "Tarsk::股指期货套利现货模型", 798, 561),
      FSelf(std::make_shared<TfrmSIFAMain*>(this)) {
    setObjectName("frmSIFAMain");
    btnExcel = ToolBar()->addAction("导出Excel ");
    ToolBar()->addSeparator();
    btnHelp = ToolBar()->addAction("使用帮助 ");
    QAction* copy = ToolBar()->addAction("优化复制法");
    copy->setCheckable(true);
    copy->setChecked(true);
    copy->setVisible(false);
    connect(btnExcel, &QAction::triggered, this, [this] { core::Guarded(nullptr, [&] { btnExcelClick(); }); });
    // Set before LoadLayout, so the load's own log lines already reach the SIFA log.
    OnLog = [](const std::string& ALine) { SIFALog(ALine); };
    LoadLayout(kSifaLayoutID, kSifaLayoutPath);
}

TfrmSIFAMain::~TfrmSIFAMain() {
    // Expired before the join, so a notification posted while this waits finds nothing to lock.
    // The join is needed because destroying a joinable std::thread terminates the program.
    FSelf.reset();
    if (FWorker.joinable())
        FWorker.join();
}

TSifaSnapshot TfrmSIFAMain::Snapshot() const {
    TSifaSnapshot snapshot;
    reportcentre::ui::TfrmBinderFrame* frame = Frame();
    if (!frame)
        return snapshot;
    for (const auto& [name, object] : frame->Components()) {
        snapshot.Order.push_back(name);
        // Tested before ControlText, which would give a picker's date padded: 5 March 2024 becomes
        // 2024-3-5 here, not 2024-03-05.
        if (auto* date = qobject_cast<QDateEdit*>(object)) {
            const QDate d = date->date();
            snapshot.Dates[name] =
                std::to_string(d.year()) + "-" + std::to_string(d.month()) + "-" + std::to_string(d.day());
        } else if (std::optional<std::string> text = ControlText(name); text && !frame->GridView(name)) {
            snapshot.Texts[name] = *text;
        }
        if (reportcentre::ui::TZrURCF9Grid* grid = Grid(name)) {
            // The entry is created even for a grid without rows. Captions and cells follow the
            // same column positions, so Cells[c] belongs under Captions[c].
            TSifaGrid& copy = snapshot.Grids[name];
            for (int c = 0; c < grid->Columns().ColumnCount(); ++c)
                copy.Captions.push_back(grid->Columns().GetColumn(c)->Caption);
            for (int r = 0; r < grid->VisibleNodeCount(); ++r) {
                TSifaGrid::TRow row;
                for (int c = 0; c < grid->Columns().ColumnCount(); ++c)
                    row.Cells.push_back(grid->Cell2Str(c, r));
                copy.Rows.push_back(std::move(row));
            }
        }
    }
    return snapshot;
}

void TfrmSIFAMain::btnExcelClick() {
    FThread.check();
    if (!Frame()) {
        Error(kSifaNotLoaded);
        return;
    }
    // Joinable covers both a running worker and one that has ended; FWaitExcel tells them apart.
    if (FWorker.joinable()) {
        if (FWaitExcel)
            return;  // one export at a time
        FWorker.join();
    }
    FExportting = true;
    // Set here, not left to the worker's first notification: a second click before that arrived
    // would reach the join above and block the main thread.
    FWaitExcel = true;
    MainPanel()->setEnabled(false);
    // Copied here, on the main thread: the worker reads no widget.
    auto sheets = std::make_shared<std::vector<TSifaSheet>>(SifaWorkbook(Snapshot()));
    std::filesystem::path target;
    if (WorkbookPath) {
        target = WorkbookPath();
    } else {
        const std::time_t now = std::chrono::system_clock::to_time_t(core::ServerNow());
        std::tm tm{};
        gmtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &tm);
        target = (ExportFolder ? std::filesystem::path(ExportFolder()) : platform::paths::userDir() / "export") /
                 (std::string("SIFA") + stamp + ".xls");
    }
    std::weak_ptr<TfrmSIFAMain*> self = FSelf;
    const auto notify = [self](bool AFlag, std::string AOpen) {
        core::PostToQtLoop([self, AFlag, open = std::move(AOpen)] {
            const auto form = self.lock();
            if (!form)
                return;  // the form went: nothing to enable
            // A path comes only with a written file; the start and failure notifications pass an
            // empty one and just update the controls.
            if (!open.empty()) {
                if ((*form)->OpenFile)
                    (*form)->OpenFile(open);
                else
                    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(open)));
            }
            (*form)->UpdateUI(AFlag);
        });
    };
    FWorker = std::thread([sheets, target, notify] {
        notify(false, {});
        try {
            WriteExportSheets(*sheets, target);
            notify(true, target.string());
        } catch (const std::exception& e) {
            // An exception leaving the thread function would terminate the program. The failure is
            // logged, and the controls are still enabled again.
            SIFALog(std::string("Export failed: ") + e.what());
            notify(true, {});
        }
    });
}

void TfrmSIFAMain::UpdateUI(bool AFlag) {
    FThread.check();
    btnExcel->setEnabled(AFlag);
    MainPanel()->setEnabled(AFlag);
    FWaitExcel = !AFlag;
}

}  // namespace reportcentre::calc::ui
