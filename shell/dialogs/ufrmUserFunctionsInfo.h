#pragma once

// TfrmUserFunctions: the user's function rights with their start and end
// dates as the yyyymmdd numbers the principal holds. Modal; main thread only.

#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"

#include <QDialog>

class IZrPrincipal;
class QPushButton;
class QTreeWidget;

class TfrmUserFunctions : public QDialog {
public:
    explicit TfrmUserFunctions(QWidget* AOwner = nullptr);

    void SetPrincipal(IZrPrincipal* APrincipal) {
        FThread.check();
        FPrincipal = ZrPtr<IZrPrincipal>(APrincipal);
    }
    void FillFunctionList();

    QTreeWidget* lvUserFunctions = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    ZrPtr<IZrPrincipal> FPrincipal;
    platform::ThreadAffinity FThread;
};
