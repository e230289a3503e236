/*
 * Shows a snapshot of the market-data connection: the constructor turns the status into four label
 * texts, and the accessors read those labels back, so they return exactly what is displayed. The
 * status itself is not kept, so a later change of it does not reach a dialog that is already open.
 */
#include "quotes/addin/ui/FrmTavroStatus.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "quotedata/uZrHQRequestDataImpl.h"

namespace quotes::addin {
namespace {

// Passing the size keeps the conversion from stopping at a zero byte inside the text.
QString u8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

QLabel* valueLabel(QWidget* AParent, const char* AName, const QString& AText) {
    auto* l = new QLabel(AText, AParent);
    l->setObjectName(QString::fromLatin1(AName));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    return l;
}

}  // namespace

TFrmTavroStatus::TFrmTavroStatus(QWidget* AParent, const quotedata::TTavroConnectionStatus& AStatus)
    : QDialog(AParent) {
    setObjectName(QStringLiteral("frmTavroStatus"));
    setWindowTitle(QString::fromUtf8("行情连接状态"));
    const QString none = QString::fromUtf8("无");
    QString state = QString::fromUtf8("未连接");
    // HasTavro is tested first and wins: without an interface the text is "无行情接口" even if
    // Connected is true.
    if (!AStatus.HasTavro)
        state = QString::fromUtf8("无行情接口");
    else if (AStatus.Connected)
        state = QString::fromUtf8("已连接");
    QStringList pool;
    // Servers "a" and "b" are shown as "a, b"; an empty pool shows "无".
    for (const std::string& s : AStatus.Pool)
        pool << u8(s);
    lblServer = valueLabel(this, "lblServer", AStatus.Server.empty() ? none : u8(AStatus.Server));
    lblState = valueLabel(this, "lblState", state);
    lblPool = valueLabel(this, "lblPool", pool.isEmpty() ? none : pool.join(QStringLiteral(", ")));
    lblError = valueLabel(this, "lblError", AStatus.LastError.empty() ? none : u8(AStatus.LastError));

    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8("服务器:"), lblServer);
    form->addRow(QString::fromUtf8("状态:"), lblState);
    form->addRow(QString::fromUtf8("服务器列表:"), lblPool);
    form->addRow(QString::fromUtf8("最后错误:"), lblError);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Installing the outer layout on the dialog also gives it ownership of the form layout, which
    // was made without a parent.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString TFrmTavroStatus::ServerText() const { return lblServer->text(); }
QString TFrmTavroStatus::StateText() const { return lblState->text(); }
QString TFrmTavroStatus::PoolText() const { return lblPool->text(); }
QString TFrmTavroStatus::ErrorText() const { return lblError->text(); }

}  // namespace quotes::addin
