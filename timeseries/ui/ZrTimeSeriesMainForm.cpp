/*
 * Builds the time-series page and the command that opens it. Tool buttons run actions of the
 * frame's grid or open dialogs, while the frame calls back through handlers set in the constructor
 * for searches, stock picking and tab changes. Keys typed in the code edit are caught by the event
 * filter, which opens the smart input and adds the chosen stock. The host's smart input is a
 * shared switch: code that turns it off for its own typing must turn it on again. The command
 * looks the page up by its host window and makes one when none is left.
 */
#include "timeseries/ui/ZrTimeSeriesMainForm.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/commands/ZrCommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ISession.h"
#include "core/format/UILanguage.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "platform/text/Text.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"
#include "timeseries/core/ZrTimeSeriesLog.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"
#include "timeseries/ui/ZrTimeSeriesChgUnit.h"
#include "timeseries/ui/ZrTimeSeriesFrame.h"
#include "timeseries/ui/ZrTimeSeriesGridView.h"
#include "timeseries/ui/ZrTimeSeriesPYSearch.h"
#include "timeseries/ui/ZrTimeSeriesSearchForm.h"
#include "timeseries/ui/ZrTimeSeriesSector.h"

namespace timeseries {

namespace {

QString mainFormText(const char* ACn, const char* AEn) { return QString::fromStdString(PickByLanguage(ACn, AEn)); }

// Fills the first "%s" by plain replacement, so a percent sign inside the code has no effect; a
// format without the mark comes back unchanged. "[%s]" with 600000 gives "[600000]".
std::string withCode(std::string AFormat, const std::string& ACode) {
    if (const std::size_t p = AFormat.find("%s"); p != std::string::npos)
        AFormat.replace(p, 2, ACode);
    return AFormat;
}

}  // namespace

TfrmTimeSeriesAddinMainForm::TfrmTimeSeriesAddinMainForm(IZrContext* AContext, QWidget* AParent)
    : widgets::TfrmChildPageBase(AParent), FContext(AContext) {
    setObjectName(QStringLiteral("frmTimeSeriesAddinMainForm"));
    Error = [this](const std::string& AText) {
        core::ui::OpenBox(this, core::ui::BoxKind::Error, QString::fromStdString(GetAddInCaption()),
                          QString::fromStdString(AText), 0, {});
    };
    // The frame is not made yet at this point; the lambda reads FMainFrame only when a key
    // arrives.
    PickSecurity = [this](QKeyEvent& AKey) { return ShowSmartInputAt(FMainFrame->CodeEdit(), AKey); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("KovraToolBar"));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto button = [this](const char* AName) {
        auto* b = new QToolButton(FToolBar);
        b->setObjectName(QString::fromLatin1(AName));
        b->setAutoRaise(true);
        FToolBar->addWidget(b);
        return b;
    };
    FViewData = button("BtnViewData");
    FToolBar->addSeparator();
    FExport = button("btnExport");
    FToolBar->addSeparator();
    FNewTemplate = button("BtnNewTemplate");
    FSaveTemplate = button("BtnSaveTemplate");
    FDelTemplate = button("btnDelTemplate");
    FToolBar->addSeparator();
    FRptCtl = button("RptCtl");
    FToolBar->addSeparator();
    FChangeUnit = button("BtnChangeUnit");
    FToolBar->addSeparator();
    FOptCtl = button("OptCtl");
    FToolBar->addSeparator();
    FGraph = button("BtnGraph");
    // Stays off until TabChanging reports a tab other than 0.
    FGraph->setEnabled(false);
    FMainFrame = new TframeTimeSeries(AContext, this);
    layout->addWidget(FToolBar);
    CreatePanels();
    layout->addWidget(FMainFrame, 1);

    // The handlers below keep this reference, which holds because the grid view owns the same grid
    // for its whole life.
    TZrTimeSeriesGrid& grid = FMainFrame->GridView()->grid();
    const auto action = [this, &grid](QToolButton* AButton, TTimeSeriesAction AAction) {
        connect(AButton, &QToolButton::clicked, this,
                [this, &grid, AAction] { core::Guarded(this, [&] { grid.ExecuteAction(AAction); }); });
    };
    action(FViewData, TTimeSeriesAction::LoadData);
    action(FNewTemplate, TTimeSeriesAction::NewTemplate);
    action(FSaveTemplate, TTimeSeriesAction::SaveTemplate);
    action(FExport, TTimeSeriesAction::ExportData);
    FMainFrame->OnTabChanging = [this](int AIndex) { TabChanging(AIndex); };
    FMainFrame->OnSelectStock = [this] { SelectStocks(); };
    // The searches: typing in them is no smart input.
    FMainFrame->OnSearch = [this] {
        auto* search = new TfrmTimeSeriesSearch(
            FMainFrame, TZrTimeSeriesProfile::ProfileFileName(FContext ? FContext->GetUserID() : ""), this);
        // Smart input follows the dialog's own show and close handlers here, whereas the pinyin
        // search below switches it around the run.
        search->BeforeShowEvent = [this] { SetSmartInput(false); };
        search->BeforeCloseEvent = [this] { SetSmartInput(true); };
        core::ui::ExecWatched(search);
    };
    FMainFrame->OnPYSearch = [this] {
        // The dialog runs an event loop in which the page itself may be deleted. After it returns,
        // nothing of this object may be used until the pointer has been tested.
        const QPointer<QWidget> self(this);
        auto* pinyin = new TfrmTimeSeriesPYSearch(this);
        pinyin->Clear();
        PlacePinyinSearch(*pinyin, *FMainFrame->PinyinPanel());
        SetSmartInput(false);
        std::int64_t node = 0;
        // The node is copied out in the callback, so the dialog pointer is not needed once the
        // call has returned.
        const bool chosen = core::ui::ExecAccepted(pinyin, [&] { node = pinyin->SelNodeID; });
        if (!self)
            return;
        SetSmartInput(true);
        if (chosen) {
            FMainFrame->AddIndicationByIndex(node);
            FMainFrame->IndicatorTree()->setFocus();
        }
    };
    connect(FChangeUnit, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [&] {
            auto* dialog = new TfrmTimeSeriesChgUnit(this);
            dialog->SetMainFrame(FMainFrame);
            // An accepted dialog means the grid has to be bound anew; a cancelled one leaves it as
            // it is.
            if (core::ui::ExecAccepted(dialog))
                FMainFrame->GridView()->Rebind();
        });
    });
    // The code edit takes no typing of its own: a digit or a letter opens
    // the smart input, whose pick joins the stock list.
    FMainFrame->CodeEdit()->installEventFilter(this);
    // The form sees Space before its trees and lists, which would take it
    // for themselves.
    for (QAbstractItemView* view : FMainFrame->findChildren<QAbstractItemView*>())
        view->installEventFilter(this);
    // Focus given to the page goes on to the indicator tree.
    setFocusProxy(FMainFrame->IndicatorTree());
    // The buttons have had no text so far. This runs last because it writes to all of them and
    // reads the frame's current tab.
    UpdateUILanguage();
}

TfrmTimeSeriesAddinMainForm::~TfrmTimeSeriesAddinMainForm() {
    // The frame and its views are child widgets that the base destructor deletes after this one,
    // when this class's members are gone. Without the filters, none of their last events come back
    // here.
    FMainFrame->CodeEdit()->removeEventFilter(this);
    for (QAbstractItemView* view : FMainFrame->findChildren<QAbstractItemView*>())
        view->removeEventFilter(this);
}

// The host's switch is stated the other way round, as "disabled", hence the negation. Without a
// context there is nothing to switch.
void TfrmTimeSeriesAddinMainForm::SetSmartInput(bool AOn) {
    if (FContext)
        FContext->SetIsDisableSmartInput(!AOn);
}

bool TfrmTimeSeriesAddinMainForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Covers the trees, lists and tables that existed when the constructor ran. A plain Space is
    // taken from them to change the tab; with a modifier, or while something is edited, it passes
    // through to the view.
    if (auto* view = qobject_cast<QAbstractItemView*>(AWatched); view && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // A view being edited has passed the focus to its editor.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && !FMainFrame->IsEditing()) {
            core::Guarded(this, [&] {
                FMainFrame->SwitchTab();
                FMainFrame->DataGraphPages()->setFocus();
            });
            return true;
        }
        return false;
    }
    if (AWatched != FMainFrame->CodeEdit())
        return widgets::TfrmChildPageBase::eventFilter(AWatched, AEvent);
    switch (AEvent->type()) {
        case QEvent::FocusIn:
            SetSmartInput(false);
            // Remembers that the code edit holds the focus, so PageEnter can turn smart input off
            // again after PageLeave turned it on.
            FIsDisableSmartInput = true;
            break;
        case QEvent::FocusOut:
            SetSmartInput(true);
            FIsDisableSmartInput = false;
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            const QString text = key->text();
            // Arrow and function keys carry no text and go on to the edit. A key with text is
            // consumed below, whether or not it opens the smart input.
            if (text.isEmpty())
                return false;
            const QChar c = text.at(0);
            // Letters count only within ASCII: "a" opens the smart input, while a Chinese
            // character is swallowed without effect.
            if (c.isDigit() || (c.unicode() < 128 && c.isLetter())) {
                core::Guarded(this, [&] {
                    // A cancelled pick, or no PickSecurity at all, leaves a null pointer, and then
                    // the list stays as it was.
                    const ZrPtr<IZrSecurity> security = PickSecurity ? PickSecurity(*key) : nullptr;
                    if (security)
                        AddChosenSecurity(security.get(), security->GetZelmCode());
                });
            }
            // Typing itself never changes the edit.
            return true;
        }
        default:
            break;
    }
    return false;
}

void TfrmTimeSeriesAddinMainForm::AddChosenSecurity(IZrSecurity* ASecurity, const std::string& ACode) {
    QLineEdit* edit = FMainFrame->CodeEdit();
    // Brings the code to one form for the messages and the list: " 000001.sz " becomes
    // "000001.SZ".
    const std::string code = platform::text::asciiUpper(QString::fromStdString(ACode).trimmed().toStdString());
    if (!ASecurity) {
        Error(withCode(PickByLanguage("无效的证券代码:[%s].", "Invalid security code [%s]."), code));
        edit->clear();
        edit->setFocus();
        return;
    }
    const std::string type = ASecurity->GetStockType();
    // Only these three stock types are let in. A security of another type is refused with its own
    // message, and the edit is cleared and focused for the next try, as for an unknown code.
    if (type != "A" && type != "B" && type != "T") {
        Error(withCode(PickByLanguage("无效的股票代码:[%s].", "Invalid stock code [%s]."), code));
        edit->clear();
        edit->setFocus();
        return;
    }
    // The list entry joins the code and the name, for example "000001.SZ[Name]".
    FMainFrame->AddAStock(code + "[" + ASecurity->GetStockName() + "]");
    edit->clear();
}

void TfrmTimeSeriesAddinMainForm::AddSecurities(const std::vector<std::string>& ASecIDs) {
    // The count is read afresh for each entry, as the list grows during the loop. With room for
    // two and five ids given, two are added, the third is passed on just for the warning and the
    // last two are skipped.
    for (const std::string& s : ASecIDs) {
        if (FMainFrame->StockList()->count() >= kMaxTimeSeriesStocks) {
            // One warning for the whole rest.
            FMainFrame->AddAStock(s);
            break;
        }
        FMainFrame->AddAStock(s);
    }
    SetSmartInput(true);
}

void TfrmTimeSeriesAddinMainForm::SelectStocks() {
    // The dialog gets only the raw pointer, so this smart pointer has to live until the dialog has
    // finished.
    const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    const QPointer<QWidget> self(this);
    auto* dialog = new TfrmTimeSeriesSector(cache.get(), this);
    // The dialog's code edit picks through the active master page's smart input.
    dialog->PickCode = [this, dialog](QKeyEvent& AKey) -> std::string {
        const ZrPtr<IZrMasterPage> master = FContext ? FContext->GetActiveMasterPage() : nullptr;
        if (!master)
            return {};
        // The smart input is placed by screen coordinates, so the edit's top left corner is mapped
        // out of the dialog first.
        const QPoint at = dialog->CodeEdit()->mapToGlobal(QPoint(0, 0));
        TZrCommand* command = master->ShowSmartInputEx(TPoint{at.x(), at.y()}, anTopLeft,
                                                       core::SmartInputFirstChar(core::VirtualKeyFromQt(AKey)), true);
        return command ? command->CommandName() : std::string();
    };
    std::vector<std::string> selected;
    // The selection is copied in the callback for the same reason as in the pinyin search, and the
    // page may be gone afterwards here too.
    const bool chosen = core::ui::ExecAccepted(dialog, [&] { selected = dialog->Selected(); });
    if (!self)
        return;
    // The host's smart input is on again, however the dialog ended.
    SetSmartInput(true);
    if (chosen)
        AddSecurities(selected);
}

// Gets the keys that the focused child left unhandled. Space in a tree or list does not come this
// way, since the event filter has already consumed it.
void TfrmTimeSeriesAddinMainForm::keyPressEvent(QKeyEvent* AEvent) {
    // The keys are a chart's own while one of its objects is edited.
    if (AEvent->key() == Qt::Key_Space && !FMainFrame->IsEditing()) {
        FMainFrame->SwitchTab();
        FMainFrame->DataGraphPages()->setFocus();
        return;
    }
    if (AEvent->key() == Qt::Key_Delete && !FMainFrame->IsEditing()) {
        FMainFrame->DeleteSelectedChartObject();
        return;
    }
    widgets::TfrmChildPageBase::keyPressEvent(AEvent);
}

void TfrmTimeSeriesAddinMainForm::TabChanging(int AIndex) {
    // Tab 0 is the data page and any other is a graph, which decides both the graph button and the
    // export caption. UpdateUILanguage repeats the caption test, so the two must be changed
    // together.
    FGraph->setEnabled(AIndex != 0);
    PanelsTabChanging(AIndex);
    FExport->setText(AIndex == 0 ? mainFormText("数据导出", "Data Export") : mainFormText("图形导出", "Graph Export"));
}

void TfrmTimeSeriesAddinMainForm::SwitchLanguage() {
    widgets::TfrmChildPageBase::SwitchLanguage();
    UpdateUILanguage();
    FMainFrame->UpdateUILanguage();
}

void TfrmTimeSeriesAddinMainForm::UpdateUILanguage() {
    SetPageCaption(PickByLanguage("财务纵比", "Time series"));
    FViewData->setText(mainFormText("提取数据", "Extract Data"));
    FExport->setText(FMainFrame->DataGraphPages()->currentIndex() == 0 ? mainFormText("数据导出", "Data Export")
                                                                       : mainFormText("图形导出", "Graph Export"));
    FNewTemplate->setText(mainFormText("新建模板", "New Template"));
    FSaveTemplate->setText(mainFormText("保存模板", "Save Template"));
    FDelTemplate->setText(mainFormText("删除模板", "Delete template"));
    FChangeUnit->setText(mainFormText("修改单位", "Change unit"));
    UpdatePanelsLanguage();
    FGraph->setText(mainFormText("图形", "Graph"));
    // The tip is made from the caption, so it has to follow setText to be in the same language.
    FGraph->setToolTip(core::ui::PlainToolTip(FGraph->text()));
}

void TfrmTimeSeriesAddinMainForm::PageEnter() {
    widgets::TfrmChildPageBase::PageEnter();
    // PageLeave turned smart input on for the rest of the host. If the code edit kept the focus
    // meanwhile, no new FocusIn need come, so the remembered flag restores the off state.
    if (FIsDisableSmartInput)
        SetSmartInput(false);
}

void TfrmTimeSeriesAddinMainForm::PageLeave() {
    widgets::TfrmChildPageBase::PageLeave();
    SetSmartInput(true);
}

TZrTimeSeriesAddInCommand::TZrTimeSeriesAddInCommand(TZrUserAddInBase& AAddIn)
    : TZrFormCommand(kTimeSeriesCommand, "CWZB 财务纵比", "F_BASE"), FAddIn(AAddIn) {
    SetCommandDesc("财务纵比");
    SetIsShowInSmartInput(true);
}

void TZrTimeSeriesAddInCommand::Execute(TZrParamInfo*) {
    IZrContext* context = FAddIn.Context();
    if (!context)
        return;
    const ZrHandle host = context->GetMasterPageHandle();
    // A missing form and one of another type both cast to null. Together with a form whose page is
    // gone, they lead to a new page below.
    auto* form = dynamic_cast<TTimeSeriesPageForm*>(FindForm(host));
    TfrmTimeSeriesAddinMainForm* page = form ? form->Page() : nullptr;
    if (!page) {
        // A page Qt freed with its master page leaves its form behind: drop it.
        std::erase_if(FList, [host](const std::unique_ptr<TZrCommandForm>& f) {
            // Drops only forms of this type on this host whose page is null; pages open under
            // other master pages stay. It happens before AddForm, so that no dead form remains
            // beside the new one.
            auto* t = dynamic_cast<TTimeSeriesPageForm*>(f.get());
            return t && t->GetParentWindow() == host && !t->Page();
        });
        // The host handle is the master page's widget pointer. As the new page's parent it also
        // deletes the page, which is why a form can be left with a null Page().
        auto* parent = reinterpret_cast<QWidget*>(host);
        page = new TfrmTimeSeriesAddinMainForm(context, parent);
        widgets::PlaceInMasterPage(page, parent);
        AddForm(std::make_unique<TTimeSeriesPageForm>(page, host));
    }
    // Every run aligns the page with the locale, which may have changed
    // since the page was made.
    const ZrPtr<IZrConfiguration> config = context->GetConfiguration();
    if (config && platform::text::asciiUpper(config->GetLocale()) == "ENU")
        page->SwitchLanguage();
    widgets::ActivateInMasterPage(context->GetPages().get(), page);
}

}  // namespace timeseries
