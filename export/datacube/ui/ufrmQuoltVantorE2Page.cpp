#include "export/datacube/ui/ufrmQuoltVantorE2Page.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/ui/ZrQtBoundary.h"
#include "export/datacube/uZrDCType.h"
#include "export/datacube/ui/ufrmVantorE2Frame.h"

namespace datacube::ui {

TfrmQuoltVantorE2Page::TfrmQuoltVantorE2Page() : widgets::TfrmChildPageBase(nullptr) {
    setObjectName("TfrmQuoltVantorE2Page");
    // A window of its own: caption, system menu and minimise, not sizeable.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QString::fromUtf8("行情序列"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FVantorE2Frame = new TfrmVantorE2Frame(this);
    layout->addWidget(FVantorE2Frame);
    FVantorE2Frame->edCode->installEventFilter(this);
    FVantorE2Frame->PickSecurity = [this](QKeyEvent& AKey) { return ShowSmartInputAt(FVantorE2Frame->edCode, AKey); };
    connect(FVantorE2Frame->btnClose, &QPushButton::clicked, this, [this] { close(); });
}

TfrmQuoltVantorE2Page::~TfrmQuoltVantorE2Page() { FVantorE2Frame->edCode->removeEventFilter(this); }

int TfrmQuoltVantorE2Page::E2SecType() const { return FVantorE2Frame->E2SecType(); }
void TfrmQuoltVantorE2Page::SetE2SecType(int AValue) { FVantorE2Frame->SetE2SecType(AValue); }

ZrPtr<IZrContext> TfrmQuoltVantorE2Page::PageContext() { return DCContext(); }

void TfrmQuoltVantorE2Page::showEvent(QShowEvent* AEvent) {
    TfrmChildPageBase::showEvent(AEvent);
    if (AEvent->spontaneous())
        return;
    core::Guarded(this, [this] {
        FVantorE2Frame->InitData();
        setFixedSize(FVantorE2Frame->sizeHint().expandedTo(QSize(920, 680)));
        // Centred on the screen the main window is on.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    });
}

void TfrmQuoltVantorE2Page::closeEvent(QCloseEvent* AEvent) {
    FThread.check();
    bool close = true;
    // The question may outlast the page: then nothing of it is touched.
    const QPointer<TfrmQuoltVantorE2Page> alive(this);
    core::Guarded(this, [&] { close = FVantorE2Frame->FormCloseQuery(); });
    if (!alive) {
        AEvent->ignore();
        return;
    }
    if (close)
        AEvent->accept();
    else
        AEvent->ignore();
}

void TfrmQuoltVantorE2Page::keyPressEvent(QKeyEvent* AEvent) {
    // Escape that no control took ends the page as its close does.
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        AEvent->accept();
        close();
        return;
    }
    TfrmChildPageBase::keyPressEvent(AEvent);
}

bool TfrmQuoltVantorE2Page::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FVantorE2Frame->edCode && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // A typed character opens smart input with it; keys that type
        // nothing (Tab, arrows, Enter) keep their own meaning.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && !(key->modifiers() & Qt::AltModifier)) {
            core::Guarded(this, [&] { FVantorE2Frame->CodeEditKeyDown(*key); });
            return true;
        }
    }
    return TfrmChildPageBase::eventFilter(AWatched, AEvent);
}

}  // namespace datacube::ui
