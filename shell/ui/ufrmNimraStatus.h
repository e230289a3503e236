#pragma once

#include <QWidget>

#include "platform/thread/ThreadAffinity.h"
#include "shell/uZrNimraHelper.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The messaging status window: connection state and event counters (kept by
// the status model, changed on the main thread only), the client's
// connection settings and its subscriptions. The application object owns the
// one instance; the system command NIMRASTATUS shows it. What its event
// handlers throw goes to the application's exception handler. The window
// keeps a platform::ThreadAffinity and checks it at its entry points.
class TfrmNimraStatus : public QWidget {
public:
    explicit TfrmNimraStatus(platform::MsgTarget::Handle AMainThread, QWidget* AParent = nullptr);
    ~TfrmNimraStatus() override;

    void SetContext(IZrContext* AContext) { FContext = AContext; }
    void Attach();
    void Detach();
    void FormShow();
    void Button1Click() { hide(); }
    void btnRefreshClick() { FillSubscriptions(); }

    TZrNimraStatusModel& Model() { return FModel; }

    QLabel* lblConnectInfo = nullptr;
    QPlainTextEdit* mmoConnectInfo = nullptr;
    QLabel* lblOnConnectConut = nullptr;
    QLabel* lblOnDisConnectCount = nullptr;
    QLabel* lblOnSocketErrorCount = nullptr;
    QLabel* lblOnAutoReConnectedCount = nullptr;
    QLabel* lblOnAutoReConnectFailedCount = nullptr;
    QLabel* lblOnSubInfoAvailable = nullptr;
    QPlainTextEdit* mmoSubscribe = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* Button1 = nullptr;
    QTabWidget* PageControl = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void UpdateCounters();
    void FillConnection();
    void FillSubscriptions();
    ZrPtr<IBaseNimraClient> Client() const;

    IZrContext* FContext = nullptr;
    TZrNimraStatusModel FModel;
    platform::ThreadAffinity FThread;
};
