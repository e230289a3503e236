#pragma once

#include <QDialog>

#include <array>
#include <string>

#include "upgrader/UpgradeManager.h"

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace upgrader {
class TZrZelmInfo;
}

// The message form of the upgrade program: the message, how to reach the
// customer's account manager and the service desk, and up to three buttons
// chosen by a button set. It cannot be closed from its title bar; its
// modal result is that of the button pressed.
namespace upgrader::ui {

class TfrmMessageBox : public QDialog {
public:
    // `agent` null: the account manager of zelminfo.ini.
    TfrmMessageBox(const std::string& text, TButtonSet buttons, const TZrAgentInfo* agent, const TZrZelmInfo& info,
                   QWidget* parent = nullptr);

    QTextEdit* mmInfo = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLabel *lblAgentName = nullptr, *lblAgentMP = nullptr, *lblAgentEmail = nullptr;
    QLabel *lblZelmPhone1 = nullptr, *lblZelmPhone2 = nullptr, *lblZelmEmail = nullptr;
    QFrame* bvl1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

    // The built-in service desk, for a zelminfo.ini that names none.
    static constexpr const char* kHotline = "400-820-1080";
    static constexpr const char* kSecondPhone = "021-6888-1080";
    static constexpr const char* kServiceEmail = "service@zelminfo.cn";

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void SetupButton(QPushButton* button, TButtonEnum member);
    void HideUser();

    QPushButton* escapeButton_ = nullptr;
    bool closing_ = false;
};

}  // namespace upgrader::ui
