#include "shell/ui/ufrmMessageBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <QPointer>
#include <filesystem>
#include <system_error>

#include "core/contracts/ISession.h"
#include "core/log/AppLogs.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "platform/dynlib/VersionNote.h"
#include "platform/text/Text.h"

namespace {

QString u8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

shell::TZrModalPresenter& presenter() {
    static shell::TZrModalPresenter p;
    return p;
}

QLabel* hiddenLabel(QWidget* AParent) {
    auto* l = new QLabel(AParent);
    l->hide();
    return l;
}

}  // namespace

TfrmMessageBox::TfrmMessageBox(QWidget* AParent) : QDialog(AParent, Qt::Dialog | Qt::WindowSystemMenuHint) {
    setWindowTitle(QString::fromUtf8("Zelm资讯 :: 错误"));
    setFixedSize(629, 384);  // cannot be resized
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    lblPartners = new QLabel(QString::fromUtf8("错误信息"), this);
    lblPartners->setGeometry(16, 12, 200, 16);
    mmInfo = new QPlainTextEdit(this);
    mmInfo->setGeometry(16, 36, 597, 332);
    mmInfo->setReadOnly(true);
    mmInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette memo = mmInfo->palette();
    memo.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));  // cream
    mmInfo->setPalette(memo);

    for (QLabel** l : {&lblVersion, &lblUserID, &lblUserName, &lblCompany, &lblExpireDate, &lblLoginServer,
                       &lblAgentName, &lblAgentPhone, &lblAgentEmail})
        *l = hiddenLabel(this);
}

void TfrmMessageBox::FillProductInfo(IZrSession* ASession, IZrUser* AUser, const std::string& AMessage,
                                     IZrPrincipal* APrincipal) {
    FThread.check();
    mmInfo->setPlainText(u8(AMessage));
    if (AUser) {
        const std::string role = AUser->GetRole();
        if (role == "S5" || role == "Plovan")
            setWindowTitle(QString::fromUtf8("错误"));
        core::ui::SetOutsideText(lblUserID, u8(AUser->GetUserID()));
        core::ui::SetOutsideText(lblUserName, u8(AUser->GetUserName()));
        core::ui::SetOutsideText(lblCompany, u8(AUser->GetUserCompany()));
    }
    if (APrincipal) {
        for (std::int32_t i = 0; i < APrincipal->GetUserFunctionCount(); ++i) {
            const TZrUserFunction f = APrincipal->GetUserFunction(i);
            if (f.FFunctionCode == "F_BASE") {
                lblExpireDate->setText(QString::number(f.FEndDate));
                break;
            }
        }
    }
    if (ASession) {
        core::ui::SetOutsideText(lblLoginServer, u8(ASession->GetLoginServer()));
        const TZrAgentInfo agent = ASession->GetAgentInfo();
        core::ui::SetOutsideText(lblAgentName, u8(agent.FName));
        core::ui::SetOutsideText(lblAgentPhone, u8(agent.FMobile));
        core::ui::SetOutsideText(lblAgentEmail, u8(agent.FEmail));
    }
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    core::ui::SetOutsideText(lblVersion,
                             QString::fromUtf8("版本号: ") + u8(ec ? std::string() : platform::ReadVersionNote(exe)));
}

void TfrmMessageBox::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        done(0);  // modal result none
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

void TfrmMessageBox::ShowErrorMessage(IZrSession* ASession, IZrUser* AUser, const std::string& AMessage,
                                      IZrPrincipal* APrincipal) {
    auto* box = new TfrmMessageBox;
    box->FillProductInfo(ASession, AUser, AMessage, APrincipal);
    shell::PresentModal(box, AMessage);
}

namespace shell {

void SetModalPresenter(TZrModalPresenter APresenter) { presenter() = std::move(APresenter); }

int PresentModal(QDialog* ADialog, const std::string& AText) {
    const QPointer<QDialog> dialog(ADialog);
    int result = QDialog::Rejected;
    if (presenter()) {
        result = presenter()(*ADialog, AText);
    } else if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        try {
            AppLog::AppLine(ADialog->windowTitle().toStdString() + ": " + AText);
        } catch (...) {
            // Nothing else can be done with it.
        }
    } else {
        result = core::ui::ExecWatched(ADialog, true).value_or(QDialog::Rejected);
    }
    delete dialog.data();
    return result;
}

void ShowPlainMessageBox(const std::string& AText) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok);
    core::ui::SetOutsideText(box, u8(AText));
    PresentModal(box, AText);
}

}  // namespace shell
