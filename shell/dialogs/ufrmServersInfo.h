#pragma once

// TfrmServersInfo: the session's server list, numbered from 1; a double
// click copies the selected server's address. Modal; main thread only.

#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"

#include <QDialog>

class IZrSession;
class QLabel;
class QPushButton;
class QTreeWidget;

class TfrmServersInfo : public QDialog {
public:
    explicit TfrmServersInfo(QWidget* AOwner = nullptr);

    void SetSession(IZrSession* ASession) {
        FThread.check();
        FSession = ZrPtr<IZrSession>(ASession);
    }
    void FillServerList();

    QTreeWidget* lvServers = nullptr;
    QLabel* lblTips = nullptr;
    QPushButton* btnOK = nullptr;

    void lvServersDblClick();

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    ZrPtr<IZrSession> FSession;
    platform::ThreadAffinity FThread;
};
