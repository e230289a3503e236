#include "pad/ui/PadDialogs.h"

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "platform/gfx/ImageCanvas.h"
#include "widgets/UGdiMgr.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>

namespace pad::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QPushButton* button(QWidget* parent, const char* caption) {
    return new QPushButton(QString::fromUtf8(caption), parent);
}

}  // namespace

PadWarningFn& PadWarning() {
    static PadWarningFn fn = [](QWidget* parent, const std::string& text) {
        core::ui::ShowBox(parent, core::ui::BoxKind::Warning, QString(), qs(text));
    };
    return fn;
}

// ---------------------------------------------------------------- input --

TfrmInputDialog::TfrmInputDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QString::fromUtf8("标题"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* layout = new QVBoxLayout(this);
    lblPrompt = new QLabel(this);
    edtInput = new QLineEdit(this);
    btnOk = button(this, "确定");
    btnCancel = button(this, "取消");
    btnOk->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    layout->addWidget(lblPrompt);
    layout->addWidget(edtInput);
    layout->addLayout(row);
    QObject::connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    QObject::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmInputDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    core::ui::SetOutsideText(lblPrompt, qs(Prompt));
    edtInput->setText(qs(InputValue));
    edtInput->setFocus();
}

void TfrmInputDialog::btnOkClick() {
    FThread.check();
    InputValue = edtInput->text().trimmed().toStdString();
    if (!ValidateProc || ValidateProc(this, InputValue, Data))
        accept();
}

// ------------------------------------------------------------ short key --

std::string ShortCutText(int key) {
    if (key == 0)
        return {};
    return QKeySequence(key).toString(QKeySequence::PortableText).toStdString();
}

bool ShortKeyAccepted(const std::string& text) {
    if (text.empty())
        return false;
    return (text >= "A" && text <= "Z") || (text >= "a" && text <= "z");
}

TfrmShortKeyInput::TfrmShortKeyInput(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QString::fromUtf8("快捷键输入"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ctrl + "), this));
    hkComponent = new QLineEdit(this);
    hkComponent->setReadOnly(true);
    hkComponent->installEventFilter(this);
    layout->addWidget(hkComponent);
    auto* ok = button(this, "确定");
    ok->setDefault(true);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    hkComponent->setFocus();
}

void TfrmShortKeyInput::SetKey(int qtKey, Qt::KeyboardModifiers mods) {
    FThread.check();
    // The field takes plain keys only: a combination with Shift, Ctrl or
    // Alt, or a modifier key alone, leaves it as it was.
    if (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return;
    if (qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt || qtKey == Qt::Key_Meta)
        return;
    key_ = qtKey;
    hkComponent->setText(qs(ShortCutText(qtKey)));
}

void TfrmShortKeyInput::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        QDialog::keyPressEvent(e);
        return;
    }
    SetKey(e->key(), e->modifiers());
}

bool TfrmShortKeyInput::eventFilter(QObject* watched, QEvent* e) {
    if (watched == hkComponent && e->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmShortKeyInput::btnOKClick() {
    FThread.check();
    const std::string text = ShortCutText(key_);
    if (!ShortKeyAccepted(text)) {
        PadWarning()(this, "快捷键不合法");
        return;
    }
    if (OnShortKeyInput && !OnShortKeyInput(text)) {
        PadWarning()(this, "快捷键冲突");
        return;
    }
    accept();
}

// ----------------------------------------------------------- page order --

bool PageOrder::MoveTo(int target) {
    if (selected_ < 0 || target == selected_)
        return false;
    std::string item = items_[std::size_t(selected_)];
    items_.erase(items_.begin() + selected_);
    items_.insert(items_.begin() + target, std::move(item));
    selected_ = target;
    return true;
}

bool PageOrder::MoveTop() { return MoveTo(0); }
bool PageOrder::MoveUp() { return selected_ > 0 && MoveTo(selected_ - 1); }
bool PageOrder::MoveDown() { return selected_ >= 0 && selected_ + 1 < int(items_.size()) && MoveTo(selected_ + 1); }
bool PageOrder::MoveBottom() { return selected_ >= 0 && MoveTo(int(items_.size()) - 1); }

TfrmFreePadReArrange::TfrmFreePadReArrange(std::vector<std::string>& items, QWidget* owner)
    : QDialog(owner), items_(items), order_(items) {
    setWindowTitle(QString::fromUtf8("页面次序设置"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("页面次序："), this));
    auto* middle = new QHBoxLayout;
    lstPages = new QListWidget(this);
    middle->addWidget(lstPages);
    auto* moves = new QVBoxLayout;
    btnTop = button(this, "上移至顶(T)");
    btnUp = button(this, "上  移(&P)");
    btnDown = button(this, "下  移(&N)");
    btnBottom = button(this, "下移至底(&B)");
    for (QPushButton* b : {btnTop, btnUp, btnDown, btnBottom})
        moves->addWidget(b);
    middle->addLayout(moves);
    layout->addLayout(middle);
    layout->addWidget(new QLabel(QString::fromUtf8("* 选择页面，进行次序调整。"), this));
    auto* row = new QHBoxLayout;
    auto* ok = button(this, "确定");
    auto* cancel = button(this, "取消");
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    const auto move = [this](bool (PageOrder::*op)()) {
        order_.Select(lstPages->currentRow());
        if ((order_.*op)())
            Refill();
    };
    QObject::connect(btnTop, &QPushButton::clicked, this, [move] { move(&PageOrder::MoveTop); });
    QObject::connect(btnUp, &QPushButton::clicked, this, [move] { move(&PageOrder::MoveUp); });
    QObject::connect(btnDown, &QPushButton::clicked, this, [move] { move(&PageOrder::MoveDown); });
    QObject::connect(btnBottom, &QPushButton::clicked, this, [move] { move(&PageOrder::MoveBottom); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Refill();
}

void TfrmFreePadReArrange::Refill() {
    FThread.check();
    lstPages->clear();
    for (const auto& s : order_.Items())
        lstPages->addItem(qs(s));
    lstPages->setCurrentRow(order_.Selected());
}

void TfrmFreePadReArrange::btnOKClick() {
    FThread.check();
    items_ = order_.Items();
    accept();
}

// ------------------------------------------------------------- settings --

TfrmFreePadSetting::TfrmFreePadSetting(PadOptions& options, std::function<bool()> captionsHidden, QWidget* owner)
    : QDialog(owner), options_(options) {
    setWindowTitle(QString::fromUtf8("设置"));
    auto* layout = new QVBoxLayout(this);
    const struct {
        const char* label;
        bool value;
    } rows[] = {
        {"组件边框靠近时自动粘合", options.LinkWindow},
        {"组件跟随管理面板同步移动", options.MoveWithFreePadMain},
        {"隐藏所有组件标题栏", captionsHidden ? captionsHidden() : false},
        {"激活组件鼠标自动定位", options.MouseDirect},
        {"启动主程序时自动启动ZelmPad", options.AutoStartFreePad},
    };
    for (const auto& r : rows) {
        auto* panel = new QWidget(this);
        auto* row = new QHBoxLayout(panel);
        row->addWidget(new QLabel(QString::fromUtf8(r.label), panel));
        auto* y = new QRadioButton(QStringLiteral("是(Yes)"), panel);
        auto* n = new QRadioButton(QStringLiteral("否(No)"), panel);
        auto* group = new QButtonGroup(panel);
        group->addButton(y);
        group->addButton(n);
        (r.value ? y : n)->setChecked(true);
        row->addWidget(y);
        row->addWidget(n);
        layout->addWidget(panel);
        yes.push_back(y);
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = button(this, "确定");
    auto* cancel = button(this, "取消");
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFreePadSetting::btnOKClick() {
    FThread.check();
    options_.MoveWithFreePadMain = yes[1]->isChecked();
    options_.LinkWindow = yes[0]->isChecked();
    options_.HideCaption = yes[2]->isChecked();
    options_.MouseDirect = yes[3]->isChecked();
    options_.AutoStartFreePad = yes[4]->isChecked();
    accept();
}

// ------------------------------------------------------- key-input box --

TfrmZelmPadKeyInput::TfrmZelmPadKeyInput(QWidget* owner) : QDialog(owner, Qt::FramelessWindowHint) {
    setWindowTitle(QString::fromUtf8("ZelmPad快捷键输入框"));
    setFixedSize(260, 23);
    edtInput = new QLineEdit(this);
    edtInput->setFrame(false);
    edtInput->setGeometry(0, 0, 260, 23);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(15);
    font.setBold(true);
    edtInput->setFont(font);
    setStyleSheet(QStringLiteral("background: #000080;"));
    edtInput->setStyleSheet(QStringLiteral("background: #000080; color: #FF8F59;"));
    edtInput->installEventFilter(this);
    // The box never stays longer than five seconds: typing does not
    // restart the timer.
    m_uTimer = new QTimer(this);
    m_uTimer->setInterval(5000);
    m_uTimer->setSingleShot(true);
    QObject::connect(m_uTimer, &QTimer::timeout, this, [this] { reject(); });
    m_uTimer->start();
    QObject::connect(edtInput, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            reject();
    });
}

void TfrmZelmPadKeyInput::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    const QSignalBlocker block(edtInput);
    edtInput->setText(qs(InitText));
    edtInput->setFocus();
    CaretToEnd();
}

void TfrmZelmPadKeyInput::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // Showing a dialog focuses its first field as by Tab, which selects
    // the text: the caret goes back to the end.
    if (visible)
        CaretToEnd();
}

void TfrmZelmPadKeyInput::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        CaretToEnd();
}

void TfrmZelmPadKeyInput::CaretToEnd() {
    FThread.check();
    edtInput->deselect();
    edtInput->setCursorPosition(int(edtInput->text().size()));
}

bool TfrmZelmPadKeyInput::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edtInput && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Backspace) {
            ResultText.clear();
            reject();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ResultText = edtInput->text().toStdString();
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmZelmPadKeyInput::done(int r) {
    FThread.check();
    m_uTimer->stop();
    QDialog::done(r);
}

// ------------------------------------------------------- number overlay --

TfrmNumber::TfrmNumber(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {}

void TfrmNumber::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    resize(180, 100);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, 180, 100), 3, 3);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TfrmNumber::paintEvent(QPaintEvent*) {
    gfx::Bitmap bmp(std::max(1, width()), std::max(1, height()), 0xFFFFFF);
    gfx::ImageCanvas c(bmp);
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(200))
        c.setFont(*f);
    c.setTextColor(TextColor);
    c.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect r = bmp.rect();
    c.drawText(Text, r, gfx::DT_SINGLELINE | gfx::DT_CENTER | gfx::DT_VCENTER);
    const QImage image(reinterpret_cast<const uchar*>(bmp.bits()), bmp.width(), bmp.height(), bmp.bytesPerLine(),
                       QImage::Format_RGB32);
    QPainter(this).drawImage(0, 0, image);
}

}  // namespace pad::ui
