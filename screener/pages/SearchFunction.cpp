#include "screener/pages/SearchFunction.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/pinyin/ZrToolsChinese.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/pages/ScreenerKeyCapture.h"

namespace screener::pages {

using namespace secquery;

namespace {

QString searchFunctionQ(const std::string& AText) {
    return QString::fromUtf8(AText.data(), static_cast<int>(AText.size()));
}
std::string searchFunctionS(const QString& AText) { return AText.toUtf8().toStdString(); }

constexpr int kSearchFunctionDefineRole = Qt::UserRole + 1;

TQEFunctionDefine* DefineOf(const QListWidgetItem* AItem) {
    return AItem ? reinterpret_cast<TQEFunctionDefine*>(AItem->data(kSearchFunctionDefineRole).value<quintptr>())
                 : nullptr;
}

void Colour(QWidget* AWidget, const QColor& AColour) {
    QPalette p = AWidget->palette();
    p.setColor(QPalette::Window, AColour);
    p.setColor(QPalette::Base, AColour);
    p.setColor(QPalette::Button, AColour);
    AWidget->setPalette(p);
    AWidget->setAutoFillBackground(true);
}

}  // namespace

TSearchFunctionForm::TSearchFunctionForm(QWidget* AOwner, TQEFuncDisplay AFuncDisplay, TQEFunctionManager* ACatalogue)
    : QDialog(AOwner, Qt::Dialog | Qt::FramelessWindowHint),
      FFuncDisplay(AFuncDisplay),
      FFunctionManager(ACatalogue ? ACatalogue : TQEFunctionManager::CreateInstance()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("SearchFunction");
    resize(360, 207);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* strip = new QWidget(this);
    strip->setObjectName("pnlLeft");
    strip->setFixedWidth(24);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(2, 2, 2, 2);
    btnClose = new QToolButton(strip);
    btnClose->setObjectName("btnClose");
    btnClose->setText("x");
    stripLayout->addWidget(btnClose);
    stripLayout->addStretch(1);
    row->addWidget(strip);

    auto* content = new QWidget(this);
    content->setObjectName("pnlContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ListBox_Function = new QListWidget(content);
    ListBox_Function->setObjectName("ListBox_Function");
    ListBox_Function->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont listFont(QString::fromUtf8("宋体"));
    listFont.setPixelSize(15);
    ListBox_Function->setFont(listFont);
    QPalette blue = ListBox_Function->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    ListBox_Function->setPalette(blue);
    column->addWidget(ListBox_Function, 1);
    RzEdit_Input = new QLineEdit(content);
    RzEdit_Input->setObjectName("RzEdit_Input");
    QFont inputFont = RzEdit_Input->font();
    inputFont.setBold(true);
    inputFont.setPixelSize(14);
    RzEdit_Input->setFont(inputFont);
    column->addWidget(RzEdit_Input);
    row->addWidget(content, 1);

    Colour(content, Qt::white);
    Colour(RzEdit_Input, Qt::white);
    Colour(ListBox_Function, Qt::white);
    Colour(strip, QColor(0xE6, 0xF2, 0xF2));  // $F2F2E6, blue-green-red
    Colour(btnClose, QColor(0xE6, 0xF2, 0xF2));

    RzEdit_Input->installEventFilter(this);
    ListBox_Function->installEventFilter(this);
    connect(RzEdit_Input, &QLineEdit::textChanged, this, [this] { Filter(); });
    connect(ListBox_Function, &QListWidget::itemDoubleClicked, this, [this] { ConfirmSelected(); });
    connect(btnClose, &QToolButton::clicked, this, [this] {
        RzEdit_Input->clear();
        close();
    });
    FFrontTimer = new QTimer(this);
    FFrontTimer->setInterval(kFrontInterval);
    connect(FFrontTimer, &QTimer::timeout, this, [this] { raise(); });
    FFrontTimer->start();
}

TSearchFunctionForm::~TSearchFunctionForm() = default;

void TSearchFunctionForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    ListBox_Function->clear();
    ListBox_Function->addItem(QString::fromUtf8("<请输入指标的拼音首字母>"));
    RzEdit_Input->setFocus();
    SetMasterKeyCapture(false);
    AList.clear();
    FFunctionManager->Lock();
    FillList(FFunctionManager->RootGroup());
    FFunctionManager->Unlock();
}

void TSearchFunctionForm::FillList(TQEFunctionDefine& AGroup) {
    FThread.check();
    // A group offers its children only when it belongs to the set itself (the root too).
    if (!(AGroup.FuncDisplays & FuncDisplayBit(FFuncDisplay)) || !AGroup.Visible)
        return;
    for (std::int32_t i = 0; i < AGroup.Count(); ++i) {
        TQEFunctionDefine& child = AGroup[i];
        if (!(child.FuncDisplays & FuncDisplayBit(FFuncDisplay)) || !child.Visible)
            continue;
        if (child.IsGroup)
            FillList(child);
        else
            AList.emplace_back(child.DisplayName, &child);
    }
}

void TSearchFunctionForm::Filter() {
    FThread.check();
    ListBox_Function->clear();
    const std::string pattern = platform::text::asciiUpper(searchFunctionS(RzEdit_Input->text().trimmed()));
    if (pattern.empty())
        return;
    for (const auto& [name, define] : AList) {
        const std::string initials = platform::text::asciiUpper(TextToPinYinInitials(name, true));
        if (initials.find(pattern) == std::string::npos)
            continue;
        auto* item = new QListWidgetItem(searchFunctionQ(name), ListBox_Function);
        item->setData(kSearchFunctionDefineRole, QVariant::fromValue(reinterpret_cast<quintptr>(define)));
    }
    if (ListBox_Function->count() > 0)
        ListBox_Function->setCurrentRow(0);
}

void TSearchFunctionForm::ConfirmSelected() {
    FThread.check();
    if (!FOnConfirmEvent)
        return;
    QListWidgetItem* item = ListBox_Function->currentItem();
    TQEFunctionDefine* define = DefineOf(item);
    if (!define)
        return;  // the prompt line or nothing: the form stays open
    const std::string text = searchFunctionS(item->text());
    FOnConfirmEvent(text, define);
    close();
}

bool TSearchFunctionForm::InputKey(int AKey) {
    const int row = ListBox_Function->currentRow();
    switch (AKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            ListBox_Function->setFocus();
            if (!FOnConfirmEvent)
                return true;
            QListWidgetItem* item = ListBox_Function->currentItem();
            if (!item)
                return true;
            const std::string text = searchFunctionS(item->text());
            for (const auto& [name, define] : AList)
                if (name == text) {
                    if (define) {
                        FOnConfirmEvent(text, define);
                        close();
                    }
                    break;
                }
            return true;
        }
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Up:
            if (row > 0)
                ListBox_Function->setCurrentRow(row - 1);
            ListBox_Function->setFocus();
            return true;
        case Qt::Key_Down:
            if (row >= 0 && row < ListBox_Function->count() - 1)
                ListBox_Function->setCurrentRow(row + 1);
            ListBox_Function->setFocus();
            return true;
        default:
            return false;
    }
}

bool TSearchFunctionForm::ListKey(int AKey, const QString& AText) {
    switch (AKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ConfirmSelected();
            return true;
        case Qt::Key_Backspace: {
            QString text = RzEdit_Input->text();
            if (!text.isEmpty()) {
                text.chop(1);
                RzEdit_Input->setText(text);  // filters again
                RzEdit_Input->setCursorPosition(int(text.size()));
            }
            RzEdit_Input->setFocus();
            return true;
        }
        case Qt::Key_Escape:
            RzEdit_Input->clear();
            close();
            return true;
        default:
            break;
    }
    // Digits and letters go on typing into the input box.
    if ((AKey >= Qt::Key_0 && AKey <= Qt::Key_9) || (AKey >= Qt::Key_A && AKey <= Qt::Key_Z)) {
        const QString typed = AText.isEmpty() ? QString(QChar(AKey)) : AText;
        const QString text = (RzEdit_Input->text() + typed).toLower();
        RzEdit_Input->setText(text);
        RzEdit_Input->setCursorPosition(int(text.size()));
        return true;
    }
    return false;
}

bool TSearchFunctionForm::eventFilter(QObject* AObject, QEvent* AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (AObject == RzEdit_Input && InputKey(key->key()))
            return true;
        if (AObject == ListBox_Function && ListKey(key->key(), key->text()))
            return true;
    }
    return QDialog::eventFilter(AObject, AEvent);
}

bool TSearchFunctionForm::event(QEvent* AEvent) {
    // A click elsewhere takes the activation away: the popup closes without a choice.
    if (AEvent->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QDialog::event(AEvent);
}

void TSearchFunctionForm::closeEvent(QCloseEvent* AEvent) {
    if (!FClosing) {
        FClosing = true;
        FFrontTimer->stop();
        SetMasterKeyCapture(true);
        RzEdit_Input->clear();
    }
    QDialog::closeEvent(AEvent);
}

}  // namespace screener::pages
