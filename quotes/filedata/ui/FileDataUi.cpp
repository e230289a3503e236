/*
 * Connects the file-data widgets to their user interface: it registers the widget groups and fills
 * the shared services with the progress runner and the subject detail dialog.
 */
#include "quotes/filedata/ui/FileDataUi.h"

#include "core/ui/ModalSteps.h"
#include "quotes/filedata/F11Reports.h"
#include "quotes/filedata/FileDataServices.h"
#include "quotes/filedata/StaticReports.h"
#include "quotes/filedata/SubjectWidgets.h"
#include "quotes/filedata/ui/ShowProgress.h"
#include "quotes/filedata/ui/SubjectDetail.h"

void quotes::filedata::RegisterFileDataUi() {
    // The static initialiser runs once per process, so later calls neither register again nor
    // overwrite services replaced since.
    static const bool once = [] {
        RegisterF11Widgets();
        RegisterSubjectWidgets();
        RegisterStaticReportWidgets();
        TFileDataServices& s = FileDataServices();
        s.JobRunner = ShowProgressRunner();
        s.OpenSubjectDetail = [](const TSubjectDetailRequest& r) {
            auto* form = new TfrmSubjectDetail;
            form->InitializeForm(r.SubjectID, r.ZelmCode, r.Host, r.Port, r.Title, r.FollowID);
            core::ui::ExecWatched(form);
        };
        return true;
    }();
    (void)once;
}
