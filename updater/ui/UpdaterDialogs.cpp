#include "updater/ui/UpdaterDialogs.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include "core/ui/OutsideText.h"
#include "updater/UpdaterUi.h"

namespace updater::ui {
namespace {

// Dialog units of the templates' 8-point font: 4 horizontal units are 6
// pixels, 8 vertical units 13.
QRect dlu(int x, int y, int w, int h) { return QRect(x * 6 / 4, y * 13 / 8, w * 6 / 4, h * 13 / 8); }

const QString kZelmCaption = QString::fromUtf8("Zelm\xE8\xB5\x84\xE8\xAE\xAF");  // Zelm资讯

// A modal frame without a system menu; `closeBox` adds one with its close box.
void frame(QDialog& d, const QString& caption, int w, int h, bool closeBox = false) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    d.setWindowFlags(flags);
    d.setWindowTitle(caption);
    d.setModal(true);
    d.setFixedSize(dlu(0, 0, w, h).size());
}

QLabel* label(QDialog& d, const QString& text, QRect where) {
    auto* l = new QLabel(text, &d);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(where);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

void okButton(QDialog& d, const QString& text, QRect where) {
    auto* b = new QPushButton(text, &d);
    b->setGeometry(where);
    b->setDefault(true);
    QObject::connect(b, &QPushButton::clicked, &d, &QDialog::accept);
}

}  // namespace

CProgressDlg::CProgressDlg(QWidget* parent) : QDialog(parent) {
    frame(*this, kZelmCaption, 229, 50);
    status_ = label(*this, QString(), dlu(17, 13, 203, 9));
    bar_ = new QProgressBar(this);
    bar_->setGeometry(dlu(17, 28, 193, 14));
    bar_->setTextVisible(false);
    bar_->setRange(0, 100);
    bar_->setValue(0);
}

void CProgressDlg::SetDialogCaption(const QString& caption) {
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

void CProgressDlg::SetProgressRange(int low, int high) {
    bar_->setRange(low, high);
    bar_->setValue(std::clamp(position_, low, high));
}

void CProgressDlg::SetStatusText(const QString& text) { core::ui::SetOutsideText(status_, text); }

void CProgressDlg::OnProgressMessage(int wParam) {
    if (wParam == kProgressClose) {
        accept();
        return;
    }
    ++position_;
    bar_->setValue(std::min(position_, bar_->maximum()));
}

CUpdateInfoDlg::CUpdateInfoDlg(QWidget* parent) : QDialog(parent) {
    frame(*this, kZelmCaption, 160, 52);
    okButton(*this, QString::fromUtf8("\xE7\xA1\xAE\xE5\xAE\x9A"), dlu(52, 31, 50, 14));  // 确定
    label(*this,
          QString::fromUtf8("\xE5\xB0\x8A\xE6\x95\xAC\xE7\x9A\x84\xE5\xAE\xA2\xE6\x88\xB7\xEF\xBC\x8C\xE7\xB3\xBB\xE7"
                            "\xBB\x9F\xE5\x8D\xB3\xE5\xB0\x86\xE8\xBF\x9B\xE8\xA1\x8C\xE5\x8D\x87\xE7\xBA\xA7\xEF\xBC"
                            "\x81"),  // 尊敬的客户，系统即将进行升级！
          dlu(22, 12, 123, 13));
}

void CUpdateInfoDlg::SetDialogCaption(const QString& caption) {
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

CCnProductOldDlg::CCnProductOldDlg(QWidget* parent) : CProductOldDlg(parent) {
    frame(*this, QString::fromUtf8("\xE5\x8D\x87\xE7\xBA\xA7"), 261, 92);                  // 升级
    okButton(*this, QString::fromUtf8("\xE7\xA1\xAE\xE8\xAE\xA4"), dlu(159, 64, 50, 14));  // 确认
    address_ = label(*this, QStringLiteral("Static"), dlu(31, 41, 222, 15));
    label(*this,
          QString::fromUtf8(
              "\xE6\x82\xA8\xE5\xA5\xBD\xEF\xBC\x8C\xE6\xA3\x80\xE6\xB5\x8B\xE5\x88\xB0\xE7\xBB\x88\xE7\xAB\xAF\xE7\x89"
              "\x88\xE6\x9C\xAC\xE8\xBF\x87\xE6\x97\xA7\xEF\xBC\x8C\xE8\xAF\xB7\xE6\x82\xA8\xE5\x88\xB0\xE4\xBB\xA5\xE4"
              "\xB8\x8B\xE7\xBD\x91\xE5\x9D\x80\xE4\xB8\x8B\xE8\xBD\xBD\xE6\x9C\x80\xE6\x96\xB0\xE5\xAE\x89\xE8\xA3\x85"
              "\xE5\x8C\x85\xE8\xBF\x9B\xE8\xA1\x8C\xE5\xAE\x89\xE8\xA3\x85\xE3\x80\x82"),
          // 您好，检测到终端版本过旧，请您到以下网址下载最新安装包进行安装。
          dlu(31, 22, 207, 16));
}

CEnProductOldDlg::CEnProductOldDlg(QWidget* parent) : CProductOldDlg(parent) {
    frame(*this, QStringLiteral("Update"), 272, 95, true);
    okButton(*this, QStringLiteral("assure"), dlu(172, 67, 50, 14));
    address_ = label(*this, QStringLiteral("Static"), dlu(25, 42, 219, 19));
    label(*this,
          QStringLiteral("Dear sir or madam, we detect that your termial is an old version. Please to download the "
                         "latest installation package for installation."),
          dlu(25, 22, 232, 20));
}

void CProductOldDlg::SetAddress(const QString& address) { core::ui::SetOutsideText(address_, address); }

}  // namespace updater::ui
