#pragma once

#include "widgets/pages/ufrmChildPageBase.h"

namespace datacube::ui {

class TfrmVantorE2Frame;

// The quotation-sequence window: a top-level window of its own (with its
// own task-bar entry, no parent) that hosts the export form. Closing it
// (关闭, the title's close, Escape) while a worker runs asks first. Main
// thread only.
class TfrmQuoltVantorE2Page : public widgets::TfrmChildPageBase {
public:
    TfrmQuoltVantorE2Page();
    ~TfrmQuoltVantorE2Page() override;

    int E2SecType() const;
    void SetE2SecType(int AValue);
    TfrmVantorE2Frame& Frame() { return *FVantorE2Frame; }

protected:
    ZrPtr<IZrContext> PageContext() override;
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TfrmVantorE2Frame* FVantorE2Frame;
    platform::ThreadAffinity FThread;
};

}  // namespace datacube::ui
