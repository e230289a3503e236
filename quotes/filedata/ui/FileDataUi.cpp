#include "quotes/filedata/ui/FileDataUi.h"

#include <QWidget>

#include "quotes/filedata/F11Reports.h"
#include "quotes/filedata/FileDataServices.h"
#include "quotes/filedata/StaticReports.h"
#include "quotes/filedata/SubjectWidgets.h"
#include "quotes/filedata/ui/ShowProgress.h"
#include "quotes/filedata/ui/SubjectDetail.h"
#include "widgets/hint/ufrmHint.h"

namespace quotes::filedata {
namespace {

// The frame's hint window behind the widgets' interface.
class TFormHintAdapter : public IFileDataHint {
public:
    void ShowText(const gfx::Rect& ABounds, const std::string& AText) override {
        Place(ABounds);
        FHint.SetShowMessage(AText);
        FHint.Form()->show();
    }
    void ShowUrl(const gfx::Rect& ABounds, const std::string& AUrl) override {
        Place(ABounds);
        FHint.SetURL(AUrl);
        FHint.Form()->show();
    }
    void Close() override {
        FHint.Close();
        FHint.Form()->hide();
    }
    bool Visible() const override { return FHint.Form()->isVisible(); }

private:
    void Place(const gfx::Rect& r) { FHint.Form()->setGeometry(r.left, r.top, r.width(), r.height()); }
    ::widgets::TFormHint FHint;
};

}  // namespace
}  // namespace quotes::filedata

void quotes::filedata::RegisterFileDataUi() {
    static const bool once = [] {
        RegisterF11Widgets();
        RegisterSubjectWidgets();
        RegisterStaticReportWidgets();
        TFileDataServices& s = FileDataServices();
        s.JobRunner = ShowProgressRunner();
        s.HintFactory = [] { return std::unique_ptr<IFileDataHint>(new TFormHintAdapter); };
        s.OpenSubjectDetail = [](const TSubjectDetailRequest& r) {
            TfrmSubjectDetail form;
            form.InitializeForm(r.SubjectID, r.ZelmCode, r.Host, r.Port, r.Title, r.FollowID);
            form.exec();
        };
        return true;
    }();
    (void)once;
}
