#include "upgrader/ui/MessageBoxForm.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTextEdit>

#include <vector>

#include "core/ui/OutsideText.h"
#include "upgrader/UpgradeConfig.h"

namespace upgrader::ui {
namespace {

QString u8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr int kRow = 22;
constexpr int kTop = 8;
constexpr int kLeftCaption = 8, kLeftValue = 76, kRightCaption = 220, kRightValue = 288;

QLabel* label(QWidget* parent, const char* text, int x, int y, int w = 64) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(x, y, w, kRow - 4);
    return l;
}

}  // namespace

TfrmMessageBox::TfrmMessageBox(const std::string& text, TButtonSet buttons, const TZrAgentInfo* agent,
                               const TZrZelmInfo& info, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setFixedSize(448, 262);
    const std::string company = info.Read("ZelmInfo", "CompanyName");
    setWindowTitle(company.empty() ? QString::fromUtf8("Zelm资讯") : u8(company));

    // The account manager in the left column, the service desk in the right.
    Label1 = label(this, "客户经理: ", kLeftCaption, kTop);
    lblAgentName = label(this, "", kLeftValue, kTop, 140);
    Label2 = label(this, "手机号码:", kLeftCaption, kTop + kRow);
    lblAgentMP = label(this, "", kLeftValue, kTop + kRow, 140);
    Label3 = label(this, "电子邮箱:", kLeftCaption, kTop + 2 * kRow);
    lblAgentEmail = label(this, "", kLeftValue, kTop + 2 * kRow, 140);
    Label4 = label(this, "服务电话:", kRightCaption, kTop);
    lblZelmPhone1 = label(this, "", kRightValue, kTop, 150);
    lblZelmPhone2 = label(this, "", kRightValue, kTop + kRow, 150);
    Label5 = label(this, "服务邮箱:", kRightCaption, kTop + 2 * kRow);
    lblZelmEmail = label(this, "", kRightValue, kTop + 2 * kRow, 150);
    bvl1 = new QFrame(this);
    bvl1->setFrameShape(QFrame::HLine);
    bvl1->setFrameShadow(QFrame::Sunken);
    bvl1->setGeometry(8, kTop + 3 * kRow, 432, 4);
    mmInfo = new QTextEdit(this);
    mmInfo->setReadOnly(true);
    mmInfo->setLineWrapMode(QTextEdit::NoWrap);
    mmInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = mmInfo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    mmInfo->setPalette(palette);
    mmInfo->setGeometry(8, kTop + 3 * kRow + 8, 432, 140);

    const std::string message = "    " + text;
    mmInfo->setPlainText(u8("亲爱的客户：\n" + message).replace(QLatin1String("\r\n"), QLatin1String("\n")));

    // Every line comes from the server's files: shown as the characters it
    // holds, never as markup (an <img> would load what it names).
    core::ui::SetOutsideText(lblZelmPhone1, u8(info.Read("ZelmInfo", "Phone1", kHotline)));
    core::ui::SetOutsideText(lblZelmPhone2, u8(info.Read("ZelmInfo", "Phone2", kSecondPhone)));
    core::ui::SetOutsideText(lblZelmEmail, u8(info.Read("ZelmInfo", "EMail", kServiceEmail)));
    if (agent) {
        core::ui::SetOutsideText(lblAgentName, u8(agent->Name));
        core::ui::SetOutsideText(lblAgentMP, u8(agent->MP));
        core::ui::SetOutsideText(lblAgentEmail, u8(agent->EMail));
    } else {
        core::ui::SetOutsideText(lblAgentName, u8(info.Read("AgentInfo", "Name")));
        core::ui::SetOutsideText(lblAgentMP, u8(info.Read("AgentInfo", "MP")));
        core::ui::SetOutsideText(lblAgentEmail, u8(info.Read("AgentInfo", "EMail")));
    }
    if (!info.ShowUser())
        HideUser();

    const int buttonTop = height() - 34;
    Button1 = new QPushButton(this);
    Button2 = new QPushButton(this);
    Button3 = new QPushButton(this);
    Button1->setGeometry(100, buttonTop, 75, 25);
    Button2->setGeometry(186, buttonTop, 75, 25);
    Button3->setGeometry(272, buttonTop, 75, 25);
    for (QPushButton* b : {Button1, Button2, Button3}) {
        b->setAutoDefault(false);
        b->hide();
    }
    std::vector<TButtonEnum> members;
    for (int n = 0; n <= btnNo; ++n)
        if (buttons & (1u << n))
            members.push_back(static_cast<TButtonEnum>(n));
    if (members.size() == 1) {
        SetupButton(Button2, members[0]);
        Button2->setDefault(true);
        Button2->setFocus();
    } else if (members.size() == 2) {
        SetupButton(Button1, members[0]);
        SetupButton(Button3, members[1]);
        Button1->setDefault(true);
        Button1->setFocus();
        escapeButton_ = Button3;
    } else if (members.size() == 3) {
        SetupButton(Button1, members[0]);
        SetupButton(Button2, members[1]);
        SetupButton(Button3, members[2]);
    }
}

void TfrmMessageBox::SetupButton(QPushButton* button, TButtonEnum member) {
    static const struct {
        const char* caption;
        int result;
        bool isDefault;
        bool escape;
    } kButtons[] = {
        {"确定", mrOk, true, false},   {"忽略", mrIgnore, false, false}, {"取消", mrCancel, false, true},
        {"退出", mrOk, false, false},  {"确定", mrOk, true, false},      {"是", mrOk, true, false},
        {"否", mrCancel, false, true},
    };
    const auto& b = kButtons[member];
    button->setText(QString::fromUtf8(b.caption));
    button->show();
    if (b.isDefault) {
        button->setDefault(true);
        button->setFocus();
    }
    if (b.escape)
        escapeButton_ = button;
    const int result = b.result;
    connect(button, &QPushButton::clicked, this, [this, result] {
        closing_ = true;
        done(result);
    });
}

void TfrmMessageBox::HideUser() {
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, lblAgentName, lblAgentMP, lblAgentEmail})
        w->hide();
    // The service desk moves into the agent column: its phones on the
    // left, its mail on the first row at the right, one row fewer.
    Label4->move(Label1->x(), Label4->y());
    lblZelmPhone1->move(lblAgentName->x(), lblZelmPhone1->y());
    lblZelmPhone2->move(lblAgentMP->x(), lblZelmPhone2->y());
    Label5->move(Label5->x(), Label4->y());
    lblZelmEmail->move(lblZelmEmail->x(), lblZelmPhone1->y());
    bvl1->move(bvl1->x(), bvl1->y() - kRow);
    mmInfo->setGeometry(mmInfo->x(), mmInfo->y() - kRow, mmInfo->width(), mmInfo->height() + kRow);
}

void TfrmMessageBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (escapeButton_ && escapeButton_->isVisible())
            escapeButton_->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmMessageBox::closeEvent(QCloseEvent* event) {
    // Only a button answers the form.
    if (!closing_)
        event->ignore();
}

void TfrmMessageBox::reject() {
    if (closing_)
        QDialog::reject();
}

}  // namespace upgrader::ui
