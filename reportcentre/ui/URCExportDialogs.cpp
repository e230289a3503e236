/*
 * Puts the exports' questions to the user as Qt dialogs: whether the export right is held, which
 * file to write, and warnings. Callers see only the interface that MakeQtExportDialogs returns.
 * The parent widget and context are borrowed, so both must outlive the object, and its methods
 * check the calling thread first.
 */
#include "reportcentre/ui/URCExportDialogs.h"

#include <QFileDialog>
#include <QPointer>
#include <filesystem>

#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/ui/ModalSteps.h"
#include "platform/thread/ThreadAffinity.h"
#include "reportcentre/export/URCExport.h"

namespace reportcentre::ui {

namespace {

QString QExport(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// The exports' questions as dialogs over a page.
class TQtExportDialogs : public IURCExportDialogs {
public:
    TQtExportDialogs(QWidget* AParent, IZrContext* AContext) : FParent(AParent), FContext(AContext) {}

    // Without a context or a principal the answer is no.
    bool CanExportToExcel() override {
        FThread.check();
        const ZrPtr<IZrPrincipal> principal = FContext ? FContext->GetPrincipal() : nullptr;
        return principal && principal->IsAuthorized("F_EXPORT2EXCEL");
    }
    // Returns an empty string when the user cancels or the dialog is destroyed while open.
    std::string AskExportFileName(const std::string& ATitle, const std::string& AFilter, const std::string& ADefaultExt,
                                  const std::string& AInitialFolder,
                                  const std::function<bool(const std::string&)>& ACanClose) override {
        FThread.check();
        // A folder that cannot be created is no error here; the dialog opens all the same.
        std::error_code ec;
        std::filesystem::create_directories(AInitialFolder, ec);
        // "DBF文件(.DBF)|*.DBF" as Qt writes a filter.
        const std::size_t bar = AFilter.find('|');
        // The example becomes "DBF文件(.DBF) (*.DBF)"; a filter without a bar is passed unchanged.
        const QString filter = bar == std::string::npos
                                   ? QExport(AFilter)
                                   : QExport(AFilter.substr(0, bar) + " (" + AFilter.substr(bar + 1) + ")");
        auto* dialog = new QFileDialog(FParent, QExport(ATitle), QExport(AInitialFolder), filter);
        // Turns null if the parent deletes the dialog during its event loop, so it is tested again
        // after each run.
        const QPointer<QFileDialog> watched(dialog);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(QExport(ADefaultExt));
        // Qt's own overwrite question is off, leaving the decision on a name to ACanClose.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        std::string chosen;
        // The dialog goes with the page; a name refused asks again.
        while (watched && core::ui::ExecWatched(dialog, true) == QDialog::Accepted && watched) {
            const QStringList files = watched->selectedFiles();
            if (files.isEmpty())
                break;
            const std::string name = files.front().toUtf8().toStdString();
            if (ACanClose(name)) {
                chosen = name;
                break;
            }
        }
        // Does nothing if the dialog has already gone with its parent.
        delete watched.data();
        return chosen;
    }
    void Warning(const std::string& ACaption, const std::string& AText) override {
        FThread.check();
        core::ui::ShowBox(FParent, core::ui::BoxKind::Warning, QExport(ACaption), QExport(AText));
    }

private:
    QWidget* FParent;
    IZrContext* FContext;
    platform::ThreadAffinity FThread;
};

}  // namespace

std::unique_ptr<IURCExportDialogs> MakeQtExportDialogs(QWidget* AParent, IZrContext* AContext) {
    return std::make_unique<TQtExportDialogs>(AParent, AContext);
}

}  // namespace reportcentre::ui
