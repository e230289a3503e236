#pragma once

#include <QDialog>

#include <string>

#include "platform/thread/ThreadAffinity.h"

class IZrContext;
class QLabel;
class QPlainTextEdit;

// The about dialog (command 509): product, version, contact and web
// addresses from the maker's information file, the user and the current
// server. Modal; main thread only.
namespace quotes::addin::personal {

class TfrmZelmNETAbout : public QDialog {
public:
    TfrmZelmNETAbout(QWidget* AOwner, IZrContext* AContext);

    // Open the contact address (as mailto:) and the web address.
    void RzLabel1Click();
    void RzLabel2Click();

    // "当前服务器：" and the name of a server id ("CTC" 电信 ...).
    static std::string ServerLine(const std::string& AServerID);

    QLabel* lblProduct;
    QLabel* lblVersion;
    QLabel* lblUser;
    QLabel* lblServer;
    QLabel* RzLabel1;  // contact address
    QLabel* RzLabel2;  // web address
    QLabel* imgLogo;
    QPlainTextEdit* mmoPrivate;

private:
    std::string FEMail;
    std::string FWebAddress;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin::personal
