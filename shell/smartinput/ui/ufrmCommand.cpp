#include "shell/smartinput/ui/ufrmCommand.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <system_error>
#include <utility>

#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"

namespace {

QString u8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QColor fromBgr(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

constexpr int kItemHeight = 19;

// The left strip: a black-to-blue gradient under the images.
class TLeftPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, QColor(0, 0, 255));
        p.fillRect(rect(), g);
    }
};

}  // namespace

// The list rows straight from TZrSmartInputList: a reset per change, which a
// view of uniform rows takes in constant time.
class TfrmCommand::TListModel : public QAbstractListModel {
public:
    explicit TListModel(QObject* AParent) : QAbstractListModel(AParent) {}
    TZrSmartInputList* List = nullptr;
    int rowCount(const QModelIndex& AParent) const override { return AParent.isValid() || !List ? 0 : List->Count(); }
    QVariant data(const QModelIndex& AIndex, int ARole) const override {
        if (!List || !AIndex.isValid() || AIndex.row() >= List->Count())
            return {};
        const auto& item = List->Items()[static_cast<std::size_t>(AIndex.row())];
        if (ARole == Qt::DisplayRole)
            return u8(item.Caption);
        if (ARole == Qt::UserRole)
            return item.ID;
        return {};
    }
    void Reset() {
        beginResetModel();
        endResetModel();
    }
};

class TfrmCommand::TItemDelegate : public QStyledItemDelegate {
public:
    TItemDelegate(TZrSmartInputList& AList, QObject* AParent) : QStyledItemDelegate(AParent), FList(AList) {}
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        const TZrSmartInputItemStyle style =
            SmartInputItemStyle(AIndex.row() == FList.Selected(), AIndex.data(Qt::UserRole).toUInt());
        APainter->save();
        APainter->fillRect(AOption.rect, fromBgr(style.Background));
        QFont font = AOption.font;
        font.setPixelSize(15);
        font.setBold(style.Bold);
        APainter->setFont(font);
        APainter->setPen(fromBgr(style.TextColor));
        const QRect text = AOption.rect.adjusted(2, 2, 0, 0);
        APainter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, AIndex.data().toString());
        APainter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, kItemHeight}; }

private:
    TZrSmartInputList& FList;
};

// The input of the program's other windows while the smart input shows.
// Shown modally, it would have them blocked; but a window that a modal one
// blocks loses the keys sent to it before any filter sees them, and keys
// typed before the window manager has handed the input the keyboard (a fast
// typist's code after its first digit) go to the window that had it. So the
// input shows without a modal block and this application filter (installed
// after the program's own) does the block's work: the other windows' keys go
// on to the input in the order they came, their short-cuts do not fire, and
// their presses, releases and wheel turns are dropped. Menus and windows
// shown modally after it keep their own input.
class TfrmCommand::TOtherWindowsInput : public QObject {
public:
    TOtherWindowsInput(TfrmCommand& AForm, QWidget* AOwner) : QObject(&AForm), FForm(AForm), FOwner(AOwner) {}

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        const QEvent::Type type = AEvent->type();
        switch (type) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
                break;
            default:
                return false;
        }
        if (!OtherWindow(AWatched))
            return false;
        core::Guarded(&FForm, [&] {
            if (type == QEvent::ShortcutOverride) {
                AEvent->accept();
            } else if (type == QEvent::KeyPress) {
                const auto* key = static_cast<QKeyEvent*>(AEvent);
                QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                               key->nativeVirtualKey(), key->nativeModifiers(), key->text(), key->isAutoRepeat(),
                               static_cast<quint16>(key->count()));
                QCoreApplication::sendEvent(FForm.edtInput, &copy);
            } else if (type == QEvent::MouseButtonPress) {
                FForm.KeepInFront();
            }
        });
        return true;
    }

private:
    bool OtherWindow(QObject* AWatched) const {
        // Once a choice has closed it, what follows in the same batch (the
        // next command's key) is the other windows' again.
        if (!AWatched->isWidgetType() || !FForm.isVisible() || QApplication::activePopupWidget())
            return false;
        const QWidget* top = static_cast<QWidget*>(AWatched)->window();
        if (top == &FForm)
            return false;
        return top->windowModality() == Qt::NonModal || top == FOwner.data();
    }

    TfrmCommand& FForm;
    // The modal window that was active when the input opened.
    QPointer<QWidget> FOwner;
};

TfrmCommand::TfrmCommand(TZrCommandIndexManager& AIndexManager, platform::MsgTarget::Handle AMainThread,
                         TOptions AOptions, QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FOptions(std::move(AOptions)) {
    TZrSmartInputList::THooks hooks = FOptions.Hooks;
    hooks.OnChanged = [this, outer = FOptions.Hooks.OnChanged] {
        ListChanged();
        if (outer)
            outer();
    };
    FList = std::make_unique<TZrSmartInputList>(AIndexManager, std::move(AMainThread), std::move(hooks));

    setFixedSize(282, 307);
    setWindowOpacity(235.0 / 255.0);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(1, 1, 1, 1);
    root->setSpacing(0);

    auto* left = new TLeftPanel(this);
    left->setFixedWidth(19);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    imgLeft = new QLabel(left);
    imgLeft_Tarsk = new QLabel(left);
    imgLeft_Tarsk->hide();
    std::error_code ec;
    QPixmap company;
    if (!FOptions.CompanyImage.empty() && std::filesystem::exists(FOptions.CompanyImage, ec) &&
        company.load(QString::fromStdString(FOptions.CompanyImage.string())))
        imgLeft->setPixmap(company);
    else
        imgLeft->hide();
    leftLayout->addWidget(imgLeft);
    leftLayout->addWidget(imgLeft_Tarsk);
    leftLayout->addStretch();
    imgLeft->installEventFilter(this);
    imgLeft_Tarsk->installEventFilter(this);
    root->addWidget(left);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    lbMatchedCommands = new QListView(right);
    lbMatchedCommands->setUniformItemSizes(true);
    lbMatchedCommands->setSelectionMode(QAbstractItemView::NoSelection);
    lbMatchedCommands->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbMatchedCommands->setFrameShape(QFrame::NoFrame);
    lbMatchedCommands->setMouseTracking(true);
    FModel = new TListModel(lbMatchedCommands);
    FModel->List = FList.get();
    lbMatchedCommands->setModel(FModel);
    lbMatchedCommands->setItemDelegate(new TItemDelegate(*FList, lbMatchedCommands));
    QPalette white = lbMatchedCommands->palette();
    white.setColor(QPalette::Base, Qt::white);
    lbMatchedCommands->setPalette(white);
    lbMatchedCommands->installEventFilter(this);
    lbMatchedCommands->viewport()->installEventFilter(this);

    lblDesc = new QLabel(QStringLiteral(" "), right);
    lblDesc->setFixedHeight(19);
    lblDesc->setAutoFillBackground(true);
    lblDesc->setStyleSheet(QStringLiteral("background:#000080; color:#FFFF00; font-weight:bold; font-size:19px;"));

    edtInput = new QLineEdit(right);
    edtInput->setFixedHeight(17);
    edtInput->setFrame(false);
    edtInput->setMaxLength(20);
    edtInput->setAttribute(Qt::WA_InputMethodEnabled, false);
    edtInput->setStyleSheet(
        QStringLiteral("background:#000080; color:#FF8F59; font-weight:bold; font-size:19px; border:none;"));
    edtInput->installEventFilter(this);
    connect(edtInput, &QLineEdit::textChanged, this, [this] { core::Guarded(this, [&] { InputChanged(); }); });
    connect(lbMatchedCommands, &QListView::clicked, this,
            [this](const QModelIndex& i) { core::Guarded(this, [&] { SelectRow(i.row()); }); });
    connect(lbMatchedCommands, &QListView::doubleClicked, this,
            [this](const QModelIndex&) { core::Guarded(this, [&] { AcceptChoice(); }); });

    rightLayout->addWidget(lbMatchedCommands, 1);
    rightLayout->addWidget(lblDesc);
    rightLayout->addWidget(edtInput);
    root->addWidget(right, 1);
}

TfrmCommand::~TfrmCommand() {
    FThread.check();
    if (FLoop)
        FLoop->exit();
    // The list (and its thread) goes before the widgets it repaints.
    FModel->List = nullptr;
    FList.reset();
}

TZrCommand* TfrmCommand::Execute(IZrMasterPage* AMasterPage, TPoint APos, TZrAnchor AAnchor, char32_t AChar,
                                 bool AIsOnlyEquity, bool AIsFullCategory, TZrBaseSectorCategorySet ACategorySet) {
    FThread.check();
    // Open already: the Execute that opened it returns the choice.
    if (FLoop)
        return nullptr;
    FMasterPage = AMasterPage;
    FList->SetIsOnlyEquity(AIsOnlyEquity);
    FList->SetIsFullCategory(AIsFullCategory);
    FList->SetCategorySet(ACategorySet);
    const TPoint at = AnchoredTopLeft(APos, AAnchor, width(), height());
    move(at.X, at.Y);
    FCommand = {};
    FCommandID = 0;
    edtInput->setText(AChar ? QString::fromUcs4(&AChar, 1) : QString());
    // Shown without a modal block (see TOtherWindowsInput). Opened from a
    // modal window, it is that window's child, which that window does not
    // block.
    QWidget* owner = QApplication::activeModalWidget();
    winId();
    if (QWindow* window = windowHandle())
        window->setTransientParent(owner && owner != this ? owner->windowHandle() : nullptr);
    QEventLoop loop;
    FLoop = &loop;
    FOtherInput = new TOtherWindowsInput(*this, owner);
    QCoreApplication::instance()->installEventFilter(FOtherInput);
    const QPointer<TfrmCommand> alive(this);
    setResult(QDialog::Rejected);
    show();
    activateWindow();
    loop.exec(QEventLoop::DialogExec);
    // Freed under its own loop (the program closing): nothing was chosen.
    if (!alive)
        return nullptr;
    FLoop = nullptr;
    delete std::exchange(FOtherInput, nullptr);
    return result() == QDialog::Accepted ? FCommand.get() : nullptr;
}

void TfrmCommand::KeepInFront() {
    FThread.check();
    raise();
    activateWindow();
}

void TfrmCommand::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    core::Guarded(this, [&] {
        edtInput->setFocus();
        edtInput->setCursorPosition(std::min<int>(1, static_cast<int>(edtInput->text().size())));
        FList->SetInput(edtInput->text().toStdString());
        if (FIsFirstShow && FOptions.UserRole && FOptions.UserRole() == "S7") {
            imgLeft->hide();
            imgLeft_Tarsk->show();
        }
        FIsFirstShow = false;
        raise();
    });
}

void TfrmCommand::hideEvent(QHideEvent* AEvent) {
    QDialog::hideEvent(AEvent);
    // Closed by a choice, a cancel or the program: Execute returns. A hide
    // by the window system (its desktop switched away) is none of these.
    if (FLoop && !AEvent->spontaneous())
        FLoop->exit();
}

void TfrmCommand::InputChanged() {
    if (FSettingText)
        return;
    // The input is upper case, as it is searched.
    const QString upper = edtInput->text().toUpper();
    if (upper != edtInput->text()) {
        const int pos = edtInput->cursorPosition();
        FSettingText = true;
        edtInput->setText(upper);
        edtInput->setCursorPosition(pos);
        FSettingText = false;
    }
    FList->SetInput(upper.toStdString());
}

void TfrmCommand::ListChanged() {
    if (!FModel || !FModel->List)
        return;
    // A selection that moved only repaints: a reset would scroll the list
    // away from under the mouse that moved it.
    if (FList->ItemsVersion() != FShownVersion) {
        FShownVersion = FList->ItemsVersion();
        FModel->Reset();
    } else {
        lbMatchedCommands->viewport()->update();
    }
    const int selected = FList->Selected();
    if (selected >= 0)
        lbMatchedCommands->scrollTo(FModel->index(selected));
    const std::string& desc = FList->Description();
    core::ui::SetOutsideText(lblDesc, desc.empty() ? QStringLiteral(" ") : u8(desc));
    // Out of the list's own report: choosing restarts its search.
    if (FAcceptWhenSearched && !FList->Searching())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FAcceptWhenSearched)
                    AcceptChoice();
            },
            Qt::QueuedConnection);
}

void TfrmCommand::SelectRow(int ARow) {
    if (ARow != FList->Selected())
        FList->Select(ARow);
}

void TfrmCommand::AcceptChoice() {
    // A fast typist's "600000" and Return must choose 600000, not what "600"
    // listed before the rest of the code's matches arrived.
    if (FList->Searching()) {
        FAcceptWhenSearched = true;
        return;
    }
    FAcceptWhenSearched = false;
    TZrCommand* command = FList->Accept();
    if (command) {
        FCommand = core::Weak<TZrCommand>(command);
        FCommandID = command->CommandID();
        accept();
        return;
    }
    CancelChoice();
}

void TfrmCommand::CancelChoice() {
    FAcceptWhenSearched = false;
    FCommand = {};
    FList->Cancel();
    FSettingText = true;
    edtInput->clear();
    FSettingText = false;
    lblDesc->setText(QStringLiteral(" "));
    reject();
}

bool TfrmCommand::HandleKey(QObject* AWatched, int AKey) {
    const bool listFocused = AWatched == lbMatchedCommands;
    switch (AKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            AcceptChoice();
            return true;
        case Qt::Key_Escape:
            CancelChoice();
            return true;
        case Qt::Key_Backspace:
            if (!edtInput->text().isEmpty())
                return false;
            CancelChoice();
            return true;
        case Qt::Key_Up:
            if (listFocused)
                return false;
            FList->MoveUp();
            return true;
        case Qt::Key_Down:
            if (listFocused)
                return false;
            FList->MoveDown();
            return true;
        default:
            return false;
    }
}

bool TfrmCommand::eventFilter(QObject* AWatched, QEvent* AEvent) {
    bool handled = false;
    core::Guarded(this, [&] {
        const QEvent::Type type = AEvent->type();
        if (type == QEvent::KeyPress && (AWatched == edtInput || AWatched == lbMatchedCommands)) {
            handled = HandleKey(AWatched, static_cast<QKeyEvent*>(AEvent)->key());
        } else if (type == QEvent::FocusIn && AWatched == edtInput) {
            // The window's activation may focus the input with its text
            // selected, so the next key would replace the first character
            // the user typed: the caret goes after the text instead, once the
            // input has handled its focus.
            QTimer::singleShot(0, edtInput, [input = edtInput] {
                if (input->hasSelectedText())
                    input->setCursorPosition(static_cast<int>(input->text().size()));
            });
        } else if (type == QEvent::MouseButtonPress && (AWatched == imgLeft || AWatched == imgLeft_Tarsk)) {
            CancelChoice();
            handled = true;
        } else if (type == QEvent::MouseMove && AWatched == lbMatchedCommands->viewport() &&
                   lbMatchedCommands->hasFocus()) {
            const QModelIndex at = lbMatchedCommands->indexAt(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
            if (at.isValid())
                SelectRow(at.row());
        }
    });
    return handled || QDialog::eventFilter(AWatched, AEvent);
}
