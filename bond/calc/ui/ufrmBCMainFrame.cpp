/*
 * Runs up to six calculators in slots numbered 1 to 6, each frame living in its own page of
 * pcContainer or in a mini form. ShowBC is the entry: it has CreateCalculator make a missing
 * frame, or moves an existing one through ShowMini or Dock, which change the frame's parent and
 * frame type together. Closing a mini form leads through MiniFormClose back to Dock. The page's
 * handlers are stored here for calculators made later and handed on to those already made. The
 * slots are guarded pointers, so a destroyed frame or form reads as null.
 */
#include "bond/calc/ui/ufrmBCMainFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "bond/calc/uZrBCCalcRules.h"
#include "bond/calc/uZrBCLog.h"
#include "bond/calc/ui/uZrBCCalculators.h"
#include "bond/calc/ui/ufrmBC1Frame.h"
#include "bond/calc/ui/ufrmBC2Frame.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::calc::ui {

// --- TfrmBCMini ------------------------------------------------------------------------------

TfrmBCMini::TfrmBCMini(QWidget* AMainFrame)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), MainFrame(AMainFrame) {
    setObjectName(QStringLiteral("frmBCMini"));
    // ShowMini adds the calculator through layout(), so the form needs a layout from the start.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TfrmBCMini::closeEvent(QCloseEvent* e) {
    // Hidden and kept for the calculator's next float.
    e->accept();
    core::Guarded(this, [&] {
        if (OnClose)
            OnClose(*this);
    });
}

bool TfrmBCMini::event(QEvent* e) {
    if (e->type() == static_cast<QEvent::Type>(base::ui::kB1CodePickedEvent)) {
        // A new event of the same type is posted, because Qt still owns the one being handled and
        // postEvent takes over the one it is given. The event counts as handled even when
        // MainFrame is already gone.
        if (MainFrame)
            QCoreApplication::postEvent(MainFrame, new QEvent(e->type()));
        return true;
    }
    // A deactivation is only watched: the event still goes on to QWidget below.
    if (e->type() == QEvent::WindowDeactivate && OnDeactivate)
        core::Guarded(this, [&] { OnDeactivate(this); });
    return QWidget::event(e);
}

// --- TfrmBCMainFrame -----------------------------------------------------------------------

TfrmBCMainFrame::TfrmBCMainFrame(QWidget* AParent) : TfrmZrBCBaseFrame(AParent) {
    setObjectName(QStringLiteral("frmBCMainFrame"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    pnCalc = new QWidget(this);
    auto* calc = new QVBoxLayout(pnCalc);
    calc->setContentsMargins(0, 0, 0, 0);
    root->addWidget(pnCalc);
    pcContainer = new QTabWidget(pnCalc);
    pcContainer->setObjectName(QStringLiteral("pcContainer"));
    // The calculators choose their tab themselves.
    pcContainer->tabBar()->hide();
    pcContainer->setDocumentMode(true);
    calc->addWidget(pcContainer);
    // Pages 0 to 5 hold calculators 1 to 6, so calculator 3 sits in tsBC[2] on page 2. Pages are
    // picked with AIndex - 1, so these six must stay first and in this order.
    for (int i = 0; i < 6; ++i) {
        tsBC[std::size_t(i)] = new QWidget(pcContainer);
        tsBC[std::size_t(i)]->setObjectName(QStringLiteral("tsBC%1").arg(i + 1));
        auto* layout = new QVBoxLayout(tsBC[std::size_t(i)]);
        layout->setContentsMargins(0, 0, 0, 0);
        pcContainer->addTab(tsBC[std::size_t(i)], QStringLiteral("BC%1").arg(i + 1));
    }
    // A blank seventh page, in front at the start and again whenever a calculator moves into its
    // mini form.
    tsBlock = new QWidget(pcContainer);
    tsBlock->setObjectName(QStringLiteral("tsBlock"));
    pcContainer->addTab(tsBlock, QString());
    pcContainer->setCurrentWidget(tsBlock);
}

TfrmBCMainFrame::~TfrmBCMainFrame() {
    // The calculators first (a floating one sits in its mini form), then
    // the mini forms, which have no parent.
    for (auto& frame : FFrameList)
        delete frame.data();
    for (auto& mini : FMiniFormList)
        delete mini.data();
}

// Number 1 maps to slot 0 and 6 to slot 5; 0 or 7 gives null instead of reading outside the array.
TfrmCalcBase* TfrmBCMainFrame::GetFrame(int AIndex) const {
    return AIndex >= 1 && AIndex <= 6 ? FFrameList[std::size_t(AIndex - 1)].data() : nullptr;
}

TfrmBCMini* TfrmBCMainFrame::GetMiniForm(int AIndex) const {
    return AIndex >= 1 && AIndex <= 6 ? FMiniFormList[std::size_t(AIndex - 1)].data() : nullptr;
}

// Gives 0 for a null or unknown frame. The test of AFrame matters: an empty slot is null too and
// would otherwise match a null argument.
int TfrmBCMainFrame::IndexOf(const QObject* AFrame) const {
    for (int i = 1; i <= 6; ++i)
        if (AFrame && GetFrame(i) == AFrame)
            return i;
    return 0;
}

// For a calculator made here an empty code means its default; for one that exists it leaves the
// present code alone. An AIndex outside 1 to 6 also reads as a missing frame, and CreateCalculator
// then drops it.
void TfrmBCMainFrame::ShowBC(bool AFloating, int AIndex, const std::string& AZelmCode) {
    FThread.check();
    TfrmCalcBase* frame = GetFrame(AIndex);
    if (!frame) {
        CreateCalculator(AFloating, AIndex, AZelmCode);
        return;
    }
    if (AFloating) {
        ShowMini(*frame);
        frame->SetFrameType(ftBCFloat);
        if (TfrmBCMini* mini = GetMiniForm(AIndex); mini && !mini->isVisible())
            mini->show();
    } else {
        // A mini form is kept once made, so this branch also runs for a calculator that is already
        // docked. hide sends no close event, so OnClose does not run and the docking must be done
        // here.
        if (TfrmBCMini* mini = GetMiniForm(AIndex)) {
            mini->hide();
            Dock(AIndex);
        } else {
            frame->SetFrameType(ftBCMax);
        }
        // An earlier float may have left the blank page in front, so the calculator's own page is
        // chosen again.
        pcContainer->setCurrentIndex(AIndex - 1);
    }
    if (!AZelmCode.empty())
        SetCalculatorCode(AIndex, AZelmCode);
}

void TfrmBCMainFrame::CreateCalculator(bool AFloating, int AIndex, const std::string& AZelmCode) {
    if (AIndex < 1 || AIndex > 6)
        return;
    pcContainer->setCurrentIndex(AIndex - 1);
    try {
        TfrmCalcBase* frame = NewCalculatorFrame(AIndex, this);
        if (!frame)
            return;
        // The slot is filled before SetCalculatorCode, which finds the frame through GetFrame and
        // would do nothing for an empty slot.
        FFrameList[std::size_t(AIndex - 1)] = frame;
        frame->SetOnCreateBQFrame(FOnCreateBQFrame);
        frame->SetOnFillRepoSector(FOnFillRepoSector);
        SetCalculatorCode(AIndex, AZelmCode);
        QWidget* tab = tsBC[std::size_t(AIndex - 1)];
        frame->setParent(tab);
        tab->layout()->addWidget(frame);
        // These handlers go in after the first code, so setting that code cannot call them
        // directly. The quote frame and repo handlers above are already in place by then.
        frame->OnReadTax = FOnReadTax;
        frame->OnZelmCodeChanged = OnZelmCodeChanged;
        frame->SetOnZelmCodeBtnClick(FOnZelmCodeBtnClick);
        frame->SetOnZelmCodeEditEnter(FOnZelmCodeEditEnter);
        frame->SetOnZelmCodeEditExit(FOnZelmCodeEditExit);
        // The frame keeps the lambda below, so it holds a guarded pointer and does nothing once
        // the main frame is gone.
        QPointer<TfrmBCMainFrame> self(this);
        frame->OnTypeChanged = [self](TfrmCalcBase& AFrame) {
            if (self)
                self->ShowMini(AFrame);
        };
        GiveBQZelmCodeChange(*frame);
        frame->OnEditEnter = FOnEditEnter;
        frame->OnEditExit = FOnEditExit;
        frame->show();
        // ShowMini comes first, as it makes the form that is centred here. For a window at (100,
        // 50) of 1000 by 800 the centre is (599, 449), and a 400 by 300 form moves to (399, 299).
        // Only a calculator created floating is centred; ShowBC leaves the position of later
        // floats alone.
        if (AFloating) {
            ShowMini(*frame);
            if (TfrmBCMini* mini = GetMiniForm(AIndex))
                if (QWidget* main = window(); main && main != mini)
                    mini->move(main->geometry().center() - QPoint(mini->width() / 2, mini->height() / 2));
        } else {
            frame->SetFrameType(ftBCMax);
        }
    } catch (const std::exception& e) {
        // A failure while making or wiring the frame is logged and not passed on to the caller.
        TZrBCLog::Add("Create BC" + std::to_string(AIndex) + " Frame Error" + e.what());
    }
}

void TfrmBCMainFrame::GiveBQZelmCodeChange(TfrmCalcBase& AFrame) { AFrame.SetOnBQZelmCodeChange(FOnBQZelmCodeChange); }

void TfrmBCMainFrame::SetCalculatorCode(int AIndex, const std::string& AZelmCode) {
    TfrmCalcBase* frame = GetFrame(AIndex);
    if (!frame)
        return;
    // BC6 selects the code in its list (the first item when absent).
    frame->SetZelmCode(AZelmCode.empty() ? BCDefaultCode(AIndex) : AZelmCode);
}

// Serves ShowBC, CreateCalculator and the frame's own OnTypeChanged. A frame that is in no slot is
// ignored, and the mini form is made on the slot's first float and reused afterwards.
void TfrmBCMainFrame::ShowMini(TfrmCalcBase& AFrame) {
    FThread.check();
    const int i = IndexOf(&AFrame);
    if (!i)
        return;
    TfrmBCMini* mini = GetMiniForm(i);
    if (!mini) {
        const TZrBCCalculatorInfo* info = BCCalculatorInfo(i);
        mini = CreateMiniForm(base::GetLangText(Context, info->CaptionCN, info->CaptionEN));
        FMiniFormList[std::size_t(i - 1)] = mini;
    }
    // setParent hides a widget, so the frame has to be shown again after the move.
    AFrame.setParent(mini);
    mini->layout()->addWidget(&AFrame);
    AFrame.SetFrameType(ftBCFloat);
    AFrame.show();
    mini->show();
    // The calculator's own page is empty now, so the blank page goes in front, even if another
    // calculator's page was showing.
    pcContainer->setCurrentWidget(tsBlock);
    if (OnShowMini)
        OnShowMini(AFrame);
}

// The form gets parentWidget(), not this frame, so picked codes are posted to the widget that
// holds the main frame. Leaving the floating window runs the edit-exit handler with the form as
// its argument.
TfrmBCMini* TfrmBCMainFrame::CreateMiniForm(const std::string& ACaption) {
    auto* mini = new TfrmBCMini(parentWidget());
    mini->setWindowTitle(QString::fromStdString(ACaption));
    QPointer<TfrmBCMainFrame> self(this);
    mini->OnClose = [self](TfrmBCMini& AForm) {
        if (self)
            self->MiniFormClose(AForm);
    };
    mini->OnDeactivate = FOnEditExit;
    return mini;
}

// Puts the frame back on its own page without bringing that page to the front; ShowBC does that
// when the calculator is next asked for.
void TfrmBCMainFrame::MiniFormClose(TfrmBCMini& AForm) {
    for (int i = 1; i <= 6; ++i)
        if (GetMiniForm(i) == &AForm) {
            Dock(i);
            return;
        }
}

void TfrmBCMainFrame::Dock(int AIndex) {
    TfrmCalcBase* frame = GetFrame(AIndex);
    if (!frame)
        return;
    QWidget* tab = tsBC[std::size_t(AIndex - 1)];
    // A frame already in its tab keeps its place in the layout; type and visibility are set in
    // both cases.
    if (frame->parentWidget() != tab) {
        frame->setParent(tab);
        tab->layout()->addWidget(frame);
    }
    frame->SetFrameType(ftBCMax);
    frame->show();
}

void TfrmBCMainFrame::SetFrameZelmCode(const QObject* AOwner, const std::string& AZelmCode) {
    FThread.check();
    if (!AOwner)
        return;
    // The first calculator that knows the owner takes the code and ends the search; without a
    // match the code is dropped.
    for (int i = 1; i <= 6; ++i)
        if (TfrmCalcBase* frame = GetFrame(i); frame && frame->OwnsCodeEditOwner(AOwner)) {
            frame->SetZelmCode(AZelmCode);
            return;
        }
}

// --- the page's handlers ------------------------------------------------------------------

void TfrmBCMainFrame::SetOnZelmCodeBtnClick(TfrmCalcBase::TCodeEditEvent AValue) {
    // As in the setters below, the value is stored first and then given to the frames that exist,
    // so a handler set after the first ShowBC still reaches them.
    FOnZelmCodeBtnClick = std::move(AValue);
    for (auto& f : FFrameList)
        if (f)
            f->SetOnZelmCodeBtnClick(FOnZelmCodeBtnClick);
}

void TfrmBCMainFrame::SetOnCreateBQFrame(TCreateBQFrameEvent AValue) {
    FOnCreateBQFrame = std::move(AValue);
    for (auto& f : FFrameList)
        if (f)
            f->SetOnCreateBQFrame(FOnCreateBQFrame);
}

void TfrmBCMainFrame::SetOnZelmCodeEditEnter(TfrmCalcBase::TCodeEditEvent AValue) {
    FOnZelmCodeEditEnter = std::move(AValue);
    for (auto& f : FFrameList)
        if (f)
            f->SetOnZelmCodeEditEnter(FOnZelmCodeEditEnter);
}

void TfrmBCMainFrame::SetOnZelmCodeEditExit(TfrmCalcBase::TCodeEditEvent AValue) {
    FOnZelmCodeEditExit = std::move(AValue);
    for (auto& f : FFrameList)
        if (f)
            f->SetOnZelmCodeEditExit(FOnZelmCodeEditExit);
}

void TfrmBCMainFrame::SetOnBQZelmCodeChange(TBQCodeEvent AValue) {
    FOnBQZelmCodeChange = std::move(AValue);
    for (auto& f : FFrameList)
        if (f)
            GiveBQZelmCodeChange(*f);
}

void TfrmBCMainFrame::SetOnEditEnter(std::function<void(QWidget*)> AValue) {
    FOnEditEnter = std::move(AValue);
    for (auto& f : FFrameList)
        if (f)
            f->OnEditEnter = FOnEditEnter;
}

void TfrmBCMainFrame::SetOnEditExit(std::function<void(QWidget*)> AValue) {
    FOnEditExit = std::move(AValue);
    for (auto& f : FFrameList)
        if (f)
            f->OnEditExit = FOnEditExit;
    // Mini forms run the same handler on deactivation, so those already made need the new one too.
    for (auto& m : FMiniFormList)
        if (m)
            m->OnDeactivate = FOnEditExit;
}

void TfrmBCMainFrame::SetOnReadTax(TReadTaxEvent AValue) {
    FOnReadTax = std::move(AValue);
    for (auto& f : FFrameList)
        if (f)
            f->OnReadTax = FOnReadTax;
}

void TfrmBCMainFrame::SetOnFillRepoSector(TfrmCalcBase::TFillRepoSectorEvent AValue) {
    FOnFillRepoSector = std::move(AValue);
    for (auto& f : FFrameList)
        if (f)
            f->SetOnFillRepoSector(FOnFillRepoSector);
}

void TfrmBCMainFrame::SetOnZelmCodeChanged(std::function<void(TfrmZrBCBaseFrame&, const std::string&)> AValue) {
    // Among calculators already made only BC1 is updated, unlike in the other setters;
    // CreateCalculator gives the stored handler to the calculators it makes.
    OnZelmCodeChanged = std::move(AValue);
    if (TfrmCalcBase* bc1 = GetFrame(1))
        bc1->OnZelmCodeChanged = OnZelmCodeChanged;
}

void TfrmBCMainFrame::SetBondType(TZrBCBondType AValue) {
    TfrmZrBCBaseFrame::SetBondType(AValue);
    if (TfrmCalcBase* bc1 = GetFrame(1))
        bc1->SetBondType(AValue);
}

}  // namespace bond::calc::ui
