/*
 * Builds the news sheet around the base sheet's grid and turns what the user picks into conditions
 * of the grid's model. Init applies the command's subject, builds the topic buttons and starts the
 * list; later a button, a tree topic, a bookmark, a date range, a code or the advanced search
 * changes the conditions and loads again. Loading has two modes: push, where StartPush loads a
 * page and subscribes the model, and pull, where actStopRolling unsubscribes it and starts the
 * timer. FSearchText holds the title condition that comes from the topic, and it must be read
 * again after a topic is applied, since ApplyKeywords puts the typed words on top of it. Topic
 * trees may arrive later from the receiver and are kept by the manager.
 */
#include "news/ii/pages/ufrmIISheet.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/ui/HeapDialog.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "news/ii/pages/ufrmIIFavorite.h"
#include "news/ii/pages/ufrmIIReportAdvSearch.h"
#include "news/ii/pages/ufrmIISideBar.h"
#include "news/ii/pages/ufrmIIUserTopicManager.h"
#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIInstanceManager.h"
#include "news/ii/uZrIIReceiver.h"
#include "news/ii/uZrIISheetRules.h"
#include "news/ii/uZrIITheme.h"
#include "news/ii/uZrIITopic.h"
#include "news/ii/uZrIIUserConfig.h"
#include "news/ii/ui/dmIIMain.h"
#include "news/ii/ui/uZrIIGrid.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "platform/text/Text.h"

namespace news::ii {

namespace {

QString IIText(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// The day number plus the part of the day that has passed, so 18:00 adds 0.75. The clock is read
// once, which keeps date and time from falling on two sides of midnight.
TDateTime IINowDateTime() {
    const QDateTime now = QDateTime::currentDateTime();
    return IIDateTimeOf(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

QToolButton* IIToolButton(QToolBar* ABar, const QString& AText, int AImage) {
    auto* b = new QToolButton(ABar);
    b->setText(AText);
    b->setIcon(TdmIIMain::CreateInstance().Icon(AImage));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ABar->addWidget(b);
    return b;
}

}  // namespace

// Adds this sheet's controls to the panels and layouts the base constructor has made. The casts of
// those layouts rely on their being the box layouts named here. No topic is applied and nothing is
// loaded until Init.
TfrmIISheet::TfrmIISheet(TZrIIPagesEnv& AEnv) : TfrmIIBaseSheet(AEnv) {
    setObjectName("TfrmIISheet");
    SetSheetType(stNormal);
    const TdmIIMain& images = TdmIIMain::CreateInstance();
    FTopicGroup = new QButtonGroup(this);
    // Pressing one topic button releases the one pressed before, also when it is done by
    // setChecked.
    FTopicGroup->setExclusive(true);

    // The topic tree's button and the left panel.
    pnl5 = new QWidget(pnlMainTop);
    pnl5->setObjectName("pnl5");
    auto* l5 = new QHBoxLayout(pnl5);
    l5->setContentsMargins(0, 0, 0, 0);
    auto* tbr4 = new QToolBar(pnl5);
    l5->addWidget(tbr4);
    QToolButton* btn1 = IIToolButton(tbr4, "新闻栏目", iiTopicTree);
    btn1->setObjectName("btn1");
    // Goes in first: the position 2 given to the manage bar below counts this panel.
    static_cast<QHBoxLayout*>(pnlMainTop->layout())->insertWidget(0, pnl5);
    pnl5->hide();
    auto* tbr2 = new QToolBar(pnlMainTop);
    tbr2->setObjectName("tbr2");
    QToolButton* btnTopicManage = IIToolButton(tbr2, "管理", iiTopicManage);
    btnTopicManage->setObjectName("btnTopicManage");
    btnTopicManage->setToolTip("管理已有主题");
    static_cast<QHBoxLayout*>(pnlMainTop->layout())->insertWidget(2, tbr2);
    connect(btnTopicManage, &QToolButton::clicked, this,
            [this] { core::Guarded(this, [this] { btnTopicManageClick(); }); });

    pnl4 = new QWidget(pnlParentClient);
    pnl4->setObjectName("pnl4");
    pnl4->setFixedWidth(166);
    auto* l4 = new QVBoxLayout(pnl4);
    l4->setContentsMargins(0, 0, 0, 0);
    auto* pnl7 = new QWidget(pnl4);
    auto* l7 = new QHBoxLayout(pnl7);
    l7->setContentsMargins(0, 0, 0, 0);
    l7->addWidget(new QLabel("   请双击选择栏目", pnl7), 1);
    auto* btnCloseLeft = new QToolButton(pnl7);
    btnCloseLeft->setText("×");
    l7->addWidget(btnCloseLeft);
    l4->addWidget(pnl7);
    tvTopicList = new QTreeWidget(pnl4);
    tvTopicList->setObjectName("tvTopicList");
    tvTopicList->setHeaderHidden(true);
    l4->addWidget(tvTopicList, 1);
    // Position 0 puts the topic tree left of what the splitter already holds. It stays hidden
    // until its button is clicked.
    splClient->insertWidget(0, pnl4);
    pnl4->hide();
    connect(btn1, &QToolButton::clicked, this, [this] { pnl4->show(); });
    connect(btnCloseLeft, &QToolButton::clicked, this, [this] { pnl4->hide(); });
    connect(tvTopicList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        core::Guarded(this, [this, item] {
            auto* topic =
                item && item->parent() ? static_cast<TZrIITopic*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
            if (!topic)
                return;
            // The order matters: the conditions are reset, the topic sets its own, FSearchText
            // takes over the resulting title condition, the search edit goes back to its prompt,
            // and then the list is loaded from page 1.
            InitIndicator();
            ApplyTopic(*topic);
            FSearchText = InfoGrid().Model().GetConditionValue(IICondTitle);
            ResetSearchEdit();
            InfoGridView()->setFocus();
            StartRolling();
        });
    });

    // The right panel's security-code bar and keyword bar.
    auto* rightLayout = static_cast<QVBoxLayout*>(pnlRight->layout());
    pnl3 = new QWidget(pnlRight);
    pnl3->setObjectName("pnl3");
    auto* l3 = new QHBoxLayout(pnl3);
    l3->setContentsMargins(0, 0, 0, 0);
    edt1 = new QLineEdit(pnl3);
    edt1->setObjectName("edt1");
    // Read-only for the user; setText still works. Codes come in through the smart input that
    // eventFilter opens.
    edt1->setReadOnly(true);
    edt1->installEventFilter(this);
    l3->addWidget(edt1, 1);
    auto* btnSearch1 = new QToolButton(pnl3);
    btnSearch1->setText("公司查询");
    btnSearch1->setIcon(images.Icon(iiCompanySearch));
    btnSearch1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    l3->addWidget(btnSearch1);
    btnRptSearch = new QToolButton(pnl3);
    btnRptSearch->setText("高级检索");
    btnRptSearch->setIcon(images.Icon(iiAdvSearch));
    btnRptSearch->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnRptSearch->setObjectName("btnRptSearch");
    l3->addWidget(btnRptSearch);
    rightLayout->insertWidget(0, pnl3);
    pnl3->hide();
    connect(btnRptSearch, &QToolButton::clicked, this,
            [this] { core::Guarded(this, [this] { btnRptSearchClick(); }); });
    connect(btnSearch1, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            // Takes the code as it stands in the edit and searches from page 1. An empty edit
            // empties the code condition. The date range stays, because StartRolling is not
            // involved.
            InfoGrid().Model().SetConditionValue(IICondCodes, edt1->text().toStdString());
            edtPage->setText("1");
            InfoGrid().Model().PageNo = 1;
            DoLoadData();
            ResubscribeFirstPage();
        });
    });

    auto* l1 = new QHBoxLayout(pnlRightCaption);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->setSpacing(2);
    edtSearch = new QLineEdit(pnlRightCaption);
    edtSearch->setObjectName("edtSearch");
    edtSearch->setToolTip("请使用逗号\",\"或空格\" \"进行分隔.");
    edtSearch->installEventFilter(this);
    l1->addWidget(edtSearch, 1);
    btnSearch = new QToolButton(pnlRightCaption);
    btnSearch->setObjectName("btnSearch");
    btnSearch->setPopupMode(QToolButton::MenuButtonPopup);
    btnSearch->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* pmSearch = new QMenu(btnSearch);
    FSearchAction = pmSearch->addAction(images.Icon(iiSearch), "标题检索");
    FFullSearchAction = pmSearch->addAction(images.Icon(iiFullSearch), "全文检索");
    btnSearch->setMenu(pmSearch);
    // The button shows its default action, so it tells which kind of search the next click or
    // Enter will run. actSearch and ApplyAdvSearch change it together with FSearchIsTitle.
    btnSearch->setDefaultAction(FSearchAction);
    l1->addWidget(btnSearch);
    connect(FSearchAction, &QAction::triggered, this, [this] { core::Guarded(this, [this] { actSearch(false); }); });
    connect(FFullSearchAction, &QAction::triggered, this, [this] { core::Guarded(this, [this] { actSearch(true); }); });
    cbbSelectDate = new QComboBox(pnlRightCaption);
    cbbSelectDate->setObjectName("cbbSelectDate");
    for (const char* t : {"选择时间", "最近1日", "最近1周", "最近1月", "最近3月", "其他"})
        cbbSelectDate->addItem(t);
    l1->addWidget(cbbSelectDate);
    // The activated signal comes from the user's picks and not from setCurrentIndex, so SelectDate
    // can put the box back to entry 0 without being called again.
    connect(cbbSelectDate, &QComboBox::activated, this,
            [this](int i) { core::Guarded(this, [this, i] { SelectDate(i); }); });
    // textEdited is sent for typing but not for setText, so putting the prompt into the edit does
    // not make it a keyword. Typing changes the model's conditions without loading; the search
    // starts with Enter or the button.
    connect(edtSearch, &QLineEdit::textEdited, this, [this](const QString& t) {
        core::Guarded(this, [this, t] {
            if (t.toStdString() != IISearchPrompt)
                ApplyKeywords(t.toStdString());
        });
    });
    connect(edtSearch, &QLineEdit::returnPressed, this,
            [this] { core::Guarded(this, [this] { btnSearch->defaultAction()->trigger(); }); });

    // The time-range panel of "其他", over the sheet's other controls.
    auto* dateFrame = new QFrame(this);
    dateFrame->setFrameShape(QFrame::StyledPanel);
    dateFrame->setAutoFillBackground(true);
    pnlDate = dateFrame;
    pnlDate->setObjectName("pnldate");
    pnlDate->hide();
    // Runs while the date panel is open and looks once a second whether the mouse has left it.
    tmrSelectDate = new QTimer(this);
    tmrSelectDate->setInterval(1000);
    connect(tmrSelectDate, &QTimer::timeout, this, [this] { core::Guarded(this, [this] { tmrSelectDateTimer(); }); });
    auto* ld = new QHBoxLayout(pnlDate);
    ld->addWidget(new QLabel("时间范围  起始", pnlDate));
    dtpBegin = new QDateEdit(pnlDate);
    dtpBegin->setDisplayFormat("yyyy-MM-dd");
    ld->addWidget(dtpBegin);
    ld->addWidget(new QLabel("截止", pnlDate));
    dtpEnd = new QDateEdit(pnlDate);
    dtpEnd->setDisplayFormat("yyyy-MM-dd");
    ld->addWidget(dtpEnd);
    auto* btn4 = new QToolButton(pnlDate);
    btn4->setText("确定");
    ld->addWidget(btn4);
    // Both dates are set before the handlers below are connected, so the starting range does not
    // pass through them.
    dtpEnd->setDate(QDate::currentDate());
    dtpBegin->setDate(QDate::currentDate().addMonths(-1));
    connect(dtpBegin, &QDateEdit::dateChanged, this, [this] {
        const TDateTime b = ClampIIBeginDate(IIDateTimeOf(dtpBegin->date()), IIDateTimeOf(dtpEnd->date()));
        // setDate sends dateChanged again and this handler is entered once more; the comparison
        // ends that as soon as clamping changes nothing.
        if (IIQDateOf(b) != dtpBegin->date())
            dtpBegin->setDate(IIQDateOf(b));
    });
    connect(dtpEnd, &QDateEdit::dateChanged, this, [this] {
        // The end date wins: with a begin of 10 May, moving the end to 3 May pulls the begin to 3
        // May too.
        if (dtpBegin->date() > dtpEnd->date())
            dtpBegin->setDate(dtpEnd->date());
    });
    connect(btn4, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            SetDateRange(IIDateTimeOf(dtpBegin->date()), IIDateTimeOf(dtpEnd->date()));
            pnlDate->hide();
            tmrSelectDate->stop();
        });
    });

    // The caption and paging strip under the grid.
    auto* pnlCaption = new QWidget(pnlClient);
    pnlCaption->setObjectName("pnlCaption");
    pnlCaption->setFixedHeight(24);
    auto* lc = new QHBoxLayout(pnlCaption);
    lc->setContentsMargins(4, 0, 4, 0);
    lblCaption = new QLabel(pnlCaption);
    lblCaption->setObjectName("lblCaption");
    lc->addWidget(lblCaption);
    lc->addWidget(new QLabel("您可以使用PageUp和PageDown进行上下翻页", pnlCaption), 1);
    auto* pageBar = new QToolBar(pnlCaption);
    const QString hint = "如欲翻页，请点击'停止滚动'";
    QToolButton* btnHome = IIToolButton(pageBar, "首页", iiHomePage);
    QToolButton* tbPageUp = IIToolButton(pageBar, "上一页", iiPerPage);
    edtPage = new QLineEdit("1", pageBar);
    edtPage->setObjectName("edtPage");
    edtPage->setMaxLength(3);
    edtPage->setFixedWidth(36);
    // Page numbers 1 to 999 in plain digits, whatever the user's locale (a
    // locale's validator lets its thousands separator through).
    edtPage->setValidator(new QRegularExpressionValidator(QRegularExpression("[1-9][0-9]{0,2}"), edtPage));
    // For this edit the filter reports focus entering and leaving; its keys are not intercepted
    // there.
    edtPage->installEventFilter(this);
    pageBar->addWidget(edtPage);
    QToolButton* tbPageDown = IIToolButton(pageBar, "下一页", iiNextPage);
    for (QWidget* w : {static_cast<QWidget*>(btnHome), static_cast<QWidget*>(tbPageUp), static_cast<QWidget*>(edtPage),
                       static_cast<QWidget*>(tbPageDown)})
        w->setToolTip(core::ui::PlainToolTip(hint));
    lc->addWidget(pageBar);
    static_cast<QVBoxLayout*>(pnlClient->layout())->addWidget(pnlCaption);
    connect(btnHome, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            // On the first page the button does nothing, so it neither loads again nor subscribes
            // anew.
            if (InfoGrid().Model().PageNo != 1)
                actHomePage();
        });
    });
    connect(tbPageUp, &QToolButton::clicked, this, [this] { core::Guarded(this, [this] { actPerPage(); }); });
    connect(tbPageDown, &QToolButton::clicked, this, [this] { core::Guarded(this, [this] { actNextPage(); }); });
    connect(edtPage, &QLineEdit::returnPressed, this, [this] { core::Guarded(this, [this] { actGotoPage(); }); });

    // The handler set before is copied into the lambda and asked second: paging keys are used up
    // here, and other keys go on to it if there is one.
    InfoGridView()->OnKey = [this, base = InfoGridView()->OnKey](QKeyEvent* e) {
        return PageKeyDown(e->key()) || (base && base(e));
    };
    // The grid's pop-up: add to favourites, refresh.
    auto* pmClient = new QMenu(this);
    QAction* favorite = pmClient->addAction(images.Icon(iiFavorite), "加入收藏");
    pmClient->addSeparator();
    QAction* refresh = pmClient->addAction(images.Icon(iiRefresh), "立即刷新");
    connect(favorite, &QAction::triggered, this, [this] { core::Guarded(this, [this] { actFavorite(); }); });
    connect(refresh, &QAction::triggered, this, [this] { core::Guarded(this, [this] { DoLoadData(); }); });
    // Qt sends customContextMenuRequested only under this policy.
    InfoGridView()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(InfoGridView(), &QWidget::customContextMenuRequested, this,
            [this, pmClient](const QPoint& p) { pmClient->popup(InfoGridView()->mapToGlobal(p)); });
    // The topic tree's pop-up: a bookmark of the topic among the buttons.
    auto* pmLeft = new QMenu(this);
    QAction* bookmark = pmLeft->addAction(images.Icon(iiBookmark), "添加书签");
    connect(bookmark, &QAction::triggered, this, [this] {
        core::Guarded(this, [this] {
            QTreeWidgetItem* item = tvTopicList->currentItem();
            // As with the double click, a top-level heading yields no topic and cannot be
            // bookmarked.
            auto* topic =
                item && item->parent() ? static_cast<TZrIITopic*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
            if (topic)
                AddBookmark(*topic);
        });
    });
    tvTopicList->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as the tree, the signal's position is relative to the viewport, so it
    // is the viewport that maps it to the screen.
    connect(tvTopicList, &QWidget::customContextMenuRequested, this,
            [this, pmLeft](const QPoint& p) { pmLeft->popup(tvTopicList->viewport()->mapToGlobal(p)); });
    ResetSearchEdit();
}

// Lets the user edit the topic buttons. It needs the root topic found by Init and the user's
// configuration; without either, the click does nothing.
void TfrmIISheet::btnTopicManageClick() {
    if (!FTopic || !FEnv.UserConfig)
        return;
    core::ui::HeapDialog<TfrmUserTopicManager> dialog(this, *FEnv.UserConfig,
                                                      FEnv.Manager ? &FEnv.Manager->Topics() : nullptr);
    // A list the user already has for this topic type is edited as it is; otherwise the dialog
    // starts from the system's topics.
    if (TZrIIUserTopicList* list = FEnv.UserConfig->UserTopicMgr.FindUserTopicList(FTopic->TType))
        dialog->LoadFromUserTopicList(list);
    else
        dialog->LoadFromTopic(FTopic);
    // The dialog is tested again after its modal run, since it can be destroyed while it is open,
    // for example along with its parent. In that case the function returns before it touches the
    // sheet.
    if (news::ui::FinaExecDialog(dialog.get()) != QDialog::Accepted || !dialog)
        return;
    // The buttons hold bare pointers to user topics, so they are built again after the list was
    // edited. Building applies a topic but does not load; StartRolling does that.
    BuildTopicButtons(FTopic);
    StartRolling();
}

void TfrmIISheet::btnRptSearchClick() {
    // Takes the focus out of the search edits first, so their leaving is handled before the dialog
    // opens.
    tbrMain->setFocus();
    core::ui::HeapDialog<TfrmIIReportAdvSearch> dialog(this, FEnv.Cache,
                                                       FEnv.Manager ? &FEnv.Manager->Topics() : nullptr);
    // The dialog holds this function itself, so the captured dialog pointer is valid whenever it
    // is called. A true result makes the dialog check and add the code now in its edit.
    dialog->OnCodeKey = [this, search = dialog.get()](QLineEdit* AEdit, const QKeyEvent& AKey) {
        if (!FEnv.SmartInputAt)
            return false;
        // One category mask per entry of the dialog's kind box, in the same order. The clamp turns
        // the -1 of a box without a selection into the stocks mask.
        static constexpr std::uint64_t kKinds[3] = {1u << bscEquity, (1u << bscFund) | (1u << bscFundNetValue),
                                                    1u << bscBond};
        const std::string code =
            FEnv.SmartInputAt(AEdit, AKey, kKinds[std::clamp(search->cbbType->currentIndex(), 0, 2)], 2);
        // Written even when the smart input gave no code, which empties the edit; the false result
        // then keeps ProcessCode from running.
        AEdit->setText(IIText(code));
        return !code.empty();
    };
    if (news::ui::FinaExecDialog(dialog.get()) == QDialog::Accepted && dialog)
        ApplyAdvSearch(*dialog);
}

// Carries the dialog's choices into the model. The conditions are reset before the topics are
// applied, and codes and keywords are added to what the topics have set, so the order of the
// blocks must stay. The dates go straight into the model and have to survive until the load.
void TfrmIISheet::ApplyAdvSearch(const TfrmIIReportAdvSearch& ADialog) {
    FThread.check();
    TZrIIGridModel& model = InfoGrid().Model();
    model.BeginDate = IIDateTimeOf(ADialog.dtpBegin->date());
    model.EndDate = IIDateTimeOf(ADialog.dtpEnd->date());
    InitIndicator();
    // A fully checked type stands for its whole subtree.
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* AItem) {
        // A partially checked type is not applied itself, but its children are visited: with A1
        // checked and A2 not, A is passed over and A1 applied. Calling the base version leaves out
        // the caption that this class would write for every topic.
        if (AItem->checkState(0) == Qt::Checked) {
            if (auto* topic = static_cast<TZrIITopic*>(AItem->data(0, Qt::UserRole).value<void*>()))
                TfrmIIBaseSheet::ApplyTopic(*topic);
            return;
        }
        for (int i = 0; i < AItem->childCount(); ++i)
            walk(AItem->child(i));
    };
    for (int i = 0; i < ADialog.tvTopic->topLevelItemCount(); ++i)
        walk(ADialog.tvTopic->topLevelItem(i));
    // Several topics may have been applied, so no single topic's name fits the caption.
    lblCaption->clear();
    // Read after the topics and before the keywords: ApplyKeywords below appends the typed words
    // to this text.
    FSearchText = model.GetConditionValue(IICondTitle);
    std::vector<std::string> lines;
    for (int i = 0; i < ADialog.lstSelected->count(); ++i)
        lines.push_back(ADialog.lstSelected->item(i)->text().toStdString());
    // Adds the chosen securities to codes that the topics may have brought along, instead of
    // replacing them.
    model.SetConditionValue(IICondCodes,
                            AppendCommaText(model.GetConditionValue(IICondCodes), IIAdvSearchCodes(lines)));
    // The dialog asks for title words, so title mode is set first; in full-text mode ApplyKeywords
    // would put them into the other condition.
    FSearchIsTitle = true;
    btnSearch->setDefaultAction(FSearchAction);
    ApplyKeywords(ADialog.edtKeyword->text().toStdString());
    // Not StartRolling, which would wipe the date range set above.
    StartPush(1);
}

void TfrmIISheet::actFavorite() {
    const TZrIIGridModel& model = InfoGrid().Model();
    const int row = model.CurrentRow;
    // CurrentRow can be negative or lie past the end of the list, so it is checked before it
    // serves as an index.
    if (row >= 0 && row < static_cast<int>(model.InfoList().size()))
        ShowAddFavoriteDialog(this, FEnv.Favorites, model.InfoList()[static_cast<std::size_t>(row)].get());
}

// Puts a topic of the tree among the buttons of the user's list for the current topic type, and
// creates that list when there is none yet.
void TfrmIISheet::AddBookmark(const TZrIITopic& ATopic) {
    if (!FTopic || !FEnv.UserConfig)
        return;
    TZrIIUserTopicManager& topics = FEnv.UserConfig->UserTopicMgr;
    TZrIIUserTopicList* list = topics.FindUserTopicList(FTopic->TType);
    if (!list)
        list = topics.CreateListByRootTopic(FTopic);
    // The chosen topic's name is the caption checked: a bookmark twice adds nothing.
    if (!list->CheckCaptionValidate(ATopic.Name)) {
        news::ui::FinaMessage(this, "该栏目已存在。", "添加书签", news::ui::TZrBoxKind::Warning);
        return;
    }
    list->CreateSystemTopic(ATopic);
    // A failed save is told to the user and the function goes on: the bookmark stays in the list
    // in memory and gets its button.
    try {
        FEnv.UserConfig->SaveConfig();
    } catch (const std::exception& e) {
        news::ui::FinaMessage(this, std::string("栏目未能保存：") + e.what(), "添加书签", news::ui::TZrBoxKind::Error);
    }
    BuildTopicButtons(FTopic);
    StartRolling();
}

TfrmIISheet::~TfrmIISheet() {
    // From here on a topic tree that is still under way finds no sheet, and TopicEvent's handler
    // gives it straight to the manager.
    FWeak.invalidate();
    if (OnEditExit)
        OnEditExit(nullptr);
}

// Puts the model's conditions back to the configured start, so a new topic does not build on the
// one before. Without a manager the model is left as it is.
void TfrmIISheet::InitIndicator() {
    if (FEnv.Manager)
        InfoGrid().Model().InitIndicator(FEnv.Manager->Config());
}

// Entry point after construction. A missing command, manager, subject or topic ends it early and
// leaves the sheet without topic buttons. The subject comes first because it sets up columns,
// panels and conditions; then the buttons apply a topic, and StartRolling loads. The command is
// kept as a pointer and read later for captions and the topic tree, so it must outlive the sheet.
void TfrmIISheet::Init(const TZrIICommandInfo* ACommand) {
    FThread.check();
    FCommand = ACommand;
    if (!ACommand || !FEnv.Manager)
        return;
    const TZrIISubjectInfo* subject = FEnv.Manager->Config().GetSubject(ACommand->FDisplayType);
    if (!subject)
        return;
    FTopic = FEnv.Manager->Topics().FindTopicByID(ACommand->FID);
    if (!FTopic)
        return;
    ApplySubject(*subject);
    BuildTopicButtons(FTopic);
    StartRolling();
}

// Sets the sheet up for one subject: side bar, search bars, columns, server and topic tree. It
// loads no news itself.
void TfrmIISheet::ApplySubject(const TZrIISubjectInfo& S) {
    FThread.check();
    pnlRight->setVisible(S.BarVisible);
    // The timer is stopped and only given its interval; actStopRolling starts it when the sheet
    // goes over to pull mode.
    tmrMain->stop();
    tmrMain->setInterval(S.RefreshTime);
    if (S.BarVisible) {
        SideBar()->LoadFromBarLst(S.BarList);
        SideBar()->SetAutoRefresh(false);
    }
    pnlRightResize();
    pnl3->setVisible(S.ShowReportSearch);
    // The code bar and the keyword bar take turns: whichever way ShowReportSearch is set, one of
    // them is on and the other off.
    pnlRightCaption->setVisible(!S.ShowReportSearch);
    btnRptSearch->setVisible(S.ShowAdvReportSearch);
    TZrIIGridModel& model = InfoGrid().Model();
    InfoGrid().BuildColumns(S.ColumnLst);
    model.SetServerName(S.ServerName);
    model.DownloadType = S.DownloadType;
    InitIndicator();
    // A subject without a topic type has no tree to offer, so the button that opens it is hidden.
    if (!S.TopicType.empty()) {
        pnl5->show();
        LoadTopicTree(S.TopicType);
    } else {
        pnl5->hide();
    }
}

// Adds the caption to the base behaviour. ApplyAdvSearch goes around this override on purpose and
// calls the base directly.
void TfrmIISheet::ApplyTopic(const TZrIITopic& ATopic) {
    FThread.check();
    TfrmIIBaseSheet::ApplyTopic(ATopic);
    ShowTopicCaption(ATopic);
}

void TfrmIISheet::ShowTopicCaption(const TZrIITopic& ATopic) {
    // Command name and topic name with "--" between them; without a command the caption starts
    // with the dashes.
    core::ui::SetOutsideText(lblCaption, IIText((FCommand ? FCommand->FCnName : std::string()) + "--" + ATopic.Name));
}

void TfrmIISheet::FloatSheet() {
    TfrmIIBaseSheet::FloatSheet();
    SetRightOpen(false);
}

void TfrmIISheet::UpdateUILanguage() {
    // While the user is typing in the edit, its text is left alone.
    if (!edtSearch->hasFocus())
        ResetSearchEdit();
}

// --- topic buttons --------------------------------------------------------

int TfrmIISheet::TopicButtonCount() const { return static_cast<int>(FTopicGroup->buttons().size()); }

// The group lists its buttons in the order they were added, so index 0 is the first topic. An
// index out of range gives null, which the callers use to notice an empty bar.
QToolButton* TfrmIISheet::TopicButton(int AIndex) const {
    const QList<QAbstractButton*> buttons = FTopicGroup->buttons();
    return AIndex >= 0 && AIndex < buttons.size() ? static_cast<QToolButton*>(buttons[AIndex]) : nullptr;
}

void TfrmIISheet::ClearTopicButtons() {
    // buttons() returns its own list, so removing from the group does not disturb the loop. The
    // buttons are deleted at once; this must not run from a topic button's own click, and
    // TopicButtonClick does not rebuild the bar.
    for (QAbstractButton* b : FTopicGroup->buttons()) {
        FTopicGroup->removeButton(b);
        delete b;
    }
    tbrMain->clear();
}

QToolButton* TfrmIISheet::CreateTopicButton(const std::string& AText) {
    auto* b = new QToolButton(tbrMain);
    b->setText(IIText(AText));
    b->setIcon(TdmIIMain::TopicIcon(AText));
    b->setToolTip(core::ui::PlainToolTip(IIText(AText)));
    b->setCheckable(true);
    // Captions while docked, pictures while floating (the bar's style).
    b->setToolButtonStyle(tbrMain->toolButtonStyle());
    // The width is kept as a property, so it is known even while the bar shows icons only. A
    // caption 48 pixels wide, for example, is stored as 60.
    b->setProperty(kIICaptionWidth, b->fontMetrics().horizontalAdvance(b->text()) + 12);
    if (b->toolButtonStyle() != Qt::ToolButtonIconOnly)
        b->setMinimumWidth(b->property(kIICaptionWidth).toInt());
    FTopicGroup->addButton(b);
    tbrMain->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, b] { core::Guarded(this, [this, b] { TopicButtonClick(b); }); });
    return b;
}

// Replaces the topic buttons and applies the topic of the pressed one. The user's own list for
// this type wins; otherwise the children of the root's first topic become the buttons. It does not
// load: Init, btnTopicManageClick and AddBookmark call StartRolling next.
void TfrmIISheet::BuildTopicButtons(TZrIITopic* ATopic) {
    if (!ATopic)
        return;
    InfoGrid().Model().SetServerName(ATopic->IndexName);
    ClearTopicButtons();
    if (TZrIIUserTopicList* list =
            FEnv.UserConfig ? FEnv.UserConfig->UserTopicMgr.FindUserTopicList(ATopic->TType) : nullptr)
        AddUserTopicButtons(*list);
    else
        AddSystemTopicButtons(ATopic->TopicAt(0));
}

// Makes one button per user topic and presses the one named by DefaultName, or the first if no
// caption matches. The buttons keep bare pointers into the list, so they have to be built again
// when its items change.
void TfrmIISheet::AddUserTopicButtons(TZrIIUserTopicList& AList) {
    QToolButton* pressed = nullptr;
    for (const auto& t : AList.Items) {
        QToolButton* b = CreateTopicButton(t->Caption());
        b->setProperty("iiUserTopic", QVariant::fromValue(static_cast<void*>(t.get())));
        if (t->Caption() == AList.DefaultName)
            pressed = b;
    }
    // Hides the bar for a single topic, where there is nothing to choose.
    tbrMain->setVisible(TopicButtonCount() != 1);
    if (!pressed)
        pressed = TopicButton(0);
    // An empty list ends here: no topic is applied and the model keeps its conditions.
    if (!pressed)
        return;
    // setChecked does not send clicked, so the topic has to be applied here by hand.
    pressed->setChecked(true);
    ApplyUserTopic(*static_cast<TZrIIUserTopic*>(pressed->property("iiUserTopic").value<void*>()));
    FSearchText = InfoGrid().Model().GetConditionValue(IICondTitle);
}

// Applies the topic through the base and then chooses the caption: a system topic shows command
// and topic name, one of the user's own shows just its name, or a general label if the name is
// empty.
void TfrmIISheet::ApplyUserTopic(const TZrIIUserTopic& ATopic) {
    FThread.check();
    TfrmIIBaseSheet::ApplyUserTopic(ATopic);
    const std::string name = ATopic.Name;
    if (ATopic.TopicType == ttSystem)
        core::ui::SetOutsideText(lblCaption,
                                 IIText((FCommand ? FCommand->FCnName : std::string()) + " -- " + ATopic.Caption()));
    else
        core::ui::SetOutsideText(lblCaption, IIText(name.empty() ? "栏目：" : name));
}

void TfrmIISheet::AddSystemTopicButtons(TZrIITopic* ANode) {
    if (!ANode)
        return;
    // Painting is held back while the buttons are added, so the bar is drawn once at the end.
    tbrMain->setUpdatesEnabled(false);
    for (int i = 0; i < ANode->Count(); ++i) {
        QToolButton* b = CreateTopicButton(ANode->TopicAt(i)->Name);
        b->setProperty("iiTopic", QVariant::fromValue(static_cast<void*>(ANode->TopicAt(i))));
    }
    tbrMain->setUpdatesEnabled(true);
    // One topic needs no choice: the bar goes (the sheet's buttons with it).
    tbrMain->setVisible(TopicButtonCount() != 1);
    // Without buttons nothing is applied. Otherwise the first topic is pressed and applied by
    // hand, after a reset of the conditions.
    QToolButton* first = TopicButton(0);
    if (!first)
        return;
    first->setChecked(true);
    if (auto* topic = static_cast<TZrIITopic*>(first->property("iiTopic").value<void*>())) {
        InitIndicator();
        ApplyTopic(*topic);
        FSearchText = InfoGrid().Model().GetConditionValue(IICondTitle);
    }
}

// A button carries either a user topic or a system topic as a property. Reading the property that
// was not set gives null, and that decides the branch.
void TfrmIISheet::TopicButtonClick(QToolButton* AButton) {
    auto* topic = static_cast<TZrIITopic*>(AButton->property("iiTopic").value<void*>());
    auto* user = static_cast<TZrIIUserTopic*>(AButton->property("iiUserTopic").value<void*>());
    if (user) {
        ApplyUserTopic(*user);
        // Remembers the pressed topic, so the next BuildTopicButtons presses the same one. This
        // changes the list in memory and does not save the configuration.
        if (TZrIIUserTopicList* list =
                FTopic && FEnv.UserConfig ? FEnv.UserConfig->UserTopicMgr.FindUserTopicList(FTopic->TType) : nullptr)
            list->DefaultName = user->Caption();
    } else if (topic) {
        InitIndicator();
        ApplyTopic(*topic);
    } else {
        return;
    }
    // Has to follow the topic, whose title condition it copies. Otherwise typed keywords would be
    // appended to the former topic's text.
    FSearchText = InfoGrid().Model().GetConditionValue(IICondTitle);
    ResetSearchEdit();
    InfoGridView()->setFocus();
    StartRolling();
}

// --- modes and paging -----------------------------------------------------

void TfrmIISheet::SetPageText(const std::string& AText) { edtPage->setText(IIText(AText)); }

// Switches to push mode and loads the given page. The pull timer is stopped, so the two modes do
// not run together. The model is unsubscribed before it is subscribed again, so the new
// subscription takes the place of the old one.
void TfrmIISheet::StartPush(int APage) {
    FThread.check();
    TZrIIGridModel& model = InfoGrid().Model();
    model.ReceiveType = rtPush;
    tmrMain->stop();
    SetPageText(std::to_string(APage));
    model.PageNo = APage;
    DoLoadData();
    if (FEnv.Manager) {
        FEnv.Manager->Receiver().UnSubscribe(&model);
        SubscribeGrid(&InfoGrid());
    }
}

void TfrmIISheet::StartRolling() {
    FThread.check();
    // Clears the date range, which makes this the start for a newly chosen topic. SetDateRange and
    // ApplyAdvSearch call StartPush directly to keep theirs.
    InfoGrid().Model().BeginDate = InfoGrid().Model().EndDate = IINoDate;
    StartPush(1);
}

// Goes over to pull mode: no more pushed items, the current keywords put into the conditions, and
// the timer started with the interval ApplySubject gave it. StartPush leads back.
void TfrmIISheet::actStopRolling() {
    TZrIIGridModel& model = InfoGrid().Model();
    model.ReceiveType = rtPull;
    if (FEnv.Manager)
        FEnv.Manager->Receiver().UnSubscribe(&model);
    ApplyKeywords(edtSearch->text().toStdString());
    tmrMain->start();
    InfoGridView()->refresh();
}

// Pushed news belong on the first page of a title search, so in every other state the model stays
// unsubscribed. On page 2, or after a full-text search, it is taken off and not put back;
// returning to page 1 in push mode subscribes it again.
void TfrmIISheet::ResubscribeFirstPage() {
    TZrIIGridModel& model = InfoGrid().Model();
    if (!FEnv.Manager)
        return;
    FEnv.Manager->Receiver().UnSubscribe(&model);
    if (model.PageNo == 1 && SearchType() == seTitle && model.ReceiveType == rtPush)
        SubscribeGrid(&InfoGrid());
}

void TfrmIISheet::actHomePage() {
    // GotoPage gets a function to write the page number into this sheet's edit.
    GotoPage(1, [this](const std::string& t) { SetPageText(t); });
    ResubscribeFirstPage();
}

void TfrmIISheet::actPerPage() {
    if (InfoGrid().Model().PageNo == 1)
        return;
    GotoPage(InfoGrid().Model().PageNo - 1, [this](const std::string& t) { SetPageText(t); });
    ResubscribeFirstPage();
}

void TfrmIISheet::actNextPage() {
    TZrIIGridModel& model = InfoGrid().Model();
    // A list shorter than a full page is taken as the last one: with a PageCount of 50, 37 items
    // stop here and 50 go on. When the total is an exact multiple, the following page may turn out
    // empty. A PageCount of 0 would match an empty list, so it is ruled out.
    if (static_cast<int>(model.InfoList().size()) != model.PageCount || model.PageCount == 0)
        return;
    GotoPage(model.PageNo + 1, [this](const std::string& t) { SetPageText(t); });
    ResubscribeFirstPage();
}

void TfrmIISheet::actGotoPage() {
    // Text that is no number, such as an empty edit, leads to page 1.
    const int page = platform::text::parseInt32(edtPage->text().toStdString()).value_or(1);
    GotoPage(page, [this](const std::string& t) { SetPageText(t); });
    ResubscribeFirstPage();
}

// Left and Right page like PageUp and PageDown. The result tells whether the key was a paging key,
// not whether the page changed, so the key is used up even on page 1.
bool TfrmIISheet::PageKeyDown(int AKey) {
    if (AKey == Qt::Key_PageUp || AKey == Qt::Key_Left) {
        actPerPage();
        return true;
    }
    if (AKey == Qt::Key_PageDown || AKey == Qt::Key_Right) {
        actNextPage();
        return true;
    }
    return false;
}

// --- keyword search -------------------------------------------------------

void TfrmIISheet::ResetSearchEdit() {
    // Shows the grey prompt and empties the code edit. The model's conditions are not touched, so
    // callers that want them reset do that themselves.
    edtSearch->setText(IIText(std::string(IISearchPrompt)));
    edtSearch->setStyleSheet("color: #C0C0C0;");
    edt1->clear();
}

// Runs the search in the chosen mode from page 1. The mode is set first because ApplyKeywords and
// ResubscribeFirstPage depend on it; a full-text search ends up without a subscription.
void TfrmIISheet::actSearch(bool AFullText) {
    FThread.check();
    FSearchIsTitle = !AFullText;
    btnSearch->setDefaultAction(AFullText ? FFullSearchAction : FSearchAction);
    ApplyKeywords(edtSearch->text().toStdString());
    SetPageText("1");
    InfoGrid().Model().PageNo = 1;
    DoLoadData();
    ResubscribeFirstPage();
}

// Starts from FSearchText each time, so new words replace the former ones instead of piling up:
// with "a" from the topic, typing "b" and then "bc" leaves "a" and "bc".
void TfrmIISheet::ApplyKeywords(const std::string& AText) {
    const std::string k = NormalizeIIKeywords(AText);
    TZrIIGridModel& model = InfoGrid().Model();
    if (FSearchIsTitle) {
        // The condition of the mode not in use is put back, to empty here and to the topic's own
        // title text below, so words from an earlier search in the other mode do not linger.
        model.SetConditionValue(IICondTitle, AppendCommaText(FSearchText, k));
        model.SetConditionValue(IICondFullText, "");
    } else {
        model.SetConditionValue(IICondTitle, FSearchText);
        model.SetConditionValue(IICondFullText, k);
    }
}

// --- time range -----------------------------------------------------------

void TfrmIISheet::SelectDate(int AIndex) {
    // An entry that stands for a range is applied at once. Entry 5, "其他", opens the date panel
    // instead; an entry that is neither changes nothing.
    if (const auto range = IIDateChoice(AIndex, IINowDateTime()))
        SetDateRange(range->first, range->second);
    else if (AIndex == 5) {
        // Right-aligned to the sheet, just below the keyword bar.
        pnlDate->adjustSize();
        const QPoint below = pnlRightCaption->mapTo(this, QPoint(0, pnlRightCaption->height()));
        // In a sheet 800 pixels wide a panel of 300 starts at 500; in a sheet narrower than the
        // panel it starts at 0 instead of running off the left edge.
        pnlDate->move(std::max(0, width() - pnlDate->width()), below.y());
        pnlDate->raise();
        pnlDate->show();
        tmrSelectDate->start();
    }
    // The box works like a menu: it goes back to its heading, and the same entry can be picked
    // again.
    cbbSelectDate->setCurrentIndex(0);
}

void TfrmIISheet::tmrSelectDateTimer() {
    // The date edits are made of inner controls: anything inside the panel
    // keeps it, not only its direct children.
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    // Null means that no widget of this program is under the mouse, and the panel stays open then.
    // The panel is compared by itself because isAncestorOf does not count a widget as its own
    // ancestor.
    if (!under || under == pnlDate || pnlDate->isAncestorOf(under))
        return;
    pnlDate->hide();
    tmrSelectDate->stop();
}

void TfrmIISheet::SetDateRange(TDateTime ABegin, TDateTime AEnd) {
    InfoGrid().Model().BeginDate = ABegin;
    InfoGrid().Model().EndDate = AEnd;
    StartPush(1);
}

// --- security code --------------------------------------------------------

void TfrmIISheet::ProcessInputSecurityID(QLineEdit* AEdit) {
    // The code is trimmed and upper-cased before the lookup, so small letters and stray spaces do
    // no harm.
    const std::string code = platform::text::asciiUpper(platform::text::trim(std::string(AEdit->text().toStdString())));
    const ZrPtr<IZrSecurity> security = FEnv.Cache ? FEnv.Cache->GetSecurity(code) : nullptr;
    // The null test stands first, as the type is read from the security.
    if (!security || !IINewsSheetAcceptsType(security->GetStockType())) {
        news::ui::FinaMessage(this, "无效的证券代码:[" + code + "]。", "", news::ui::TZrBoxKind::Error);
        AEdit->clear();
        AEdit->setFocus();
    } else {
        // The condition takes the code from the security found, not the text of the edit.
        InfoGrid().Model().SetConditionValue(IICondCodes, security->GetZelmCode());
    }
    // Runs after both outcomes. With a refused code the code condition is as it was before, and
    // the list starts again from page 1.
    StartRolling();
}

// --- topic tree -----------------------------------------------------------

void TfrmIISheet::LoadTopicTree(const std::string& AType) {
    FThread.check();
    if (!FEnv.Manager)
        return;
    // A tree the manager already has is shown at once. Otherwise the receiver is asked for it, and
    // the answer comes through TopicEvent.
    if (const TZrIITopic* root = FEnv.Manager->Topics().FindTopicByType(AType)) {
        FillTopicTree(root);
        return;
    }
    FEnv.Manager->Receiver().LoadMarvekTopic(AType, TopicEvent());
}

// The handler holds the manager as a bare pointer, so the manager must outlive the request. An
// answer without a tree is dropped.
TZrTopicReceiveEvent TfrmIISheet::TopicEvent() {
    // The answer may come after this sheet went: it reaches the sheet only
    // through its weak handle, and the tree keeps the topic either way.
    return [weak = FWeak.ref(), manager = FEnv.Manager](const std::string& AText, std::unique_ptr<TZrIITopic> t) {
        if (!t)
            return;
        if (TfrmIISheet* sheet = weak.get()) {
            sheet->TopicTreeLoaded(AText, std::move(t));
            return;
        }
        if (manager)
            manager->Topics().TopicLst.emplace_back(AText, std::move(t));
    };
}

void TfrmIISheet::TopicTreeLoaded(const std::string& AType, std::unique_ptr<TZrIITopic> ATopic) {
    FThread.check();
    if (!ATopic || !FEnv.Manager)
        return;
    // The manager takes ownership here and ATopic is empty afterwards, so the tree is looked up in
    // the manager when it is shown.
    FEnv.Manager->Topics().TopicLst.emplace_back(AType, std::move(ATopic));
    // Filling waits for the next turn of the event loop. With the sheet as context, Qt drops the
    // call if the sheet is gone by then. The type is read anew from the current subject and not
    // from AType, since the sheet may show another subject by the time the answer arrives.
    QTimer::singleShot(0, this, [this] {
        core::Guarded(this, [this] {
            const TZrIISubjectInfo* s = FCommand ? FEnv.Manager->Config().GetSubject(FCommand->FDisplayType) : nullptr;
            if (s)
                FillTopicTree(FEnv.Manager->Topics().FindTopicByType(s->TopicType));
        });
    });
}

// Shows the root's descendants without the root, so the top-level items are the headings that
// double click and bookmark pass over. The items point into the manager's topics, which must stay
// there as long as the tree is shown.
void TfrmIISheet::FillTopicTree(const TZrIITopic* ARoot) {
    tvTopicList->clear();
    if (!ARoot)
        return;
    // Recursive, so it needs a std::function that can name itself.
    const std::function<void(QTreeWidgetItem*, const TZrIITopic&)> add = [&](QTreeWidgetItem* AParent,
                                                                             const TZrIITopic& ATopic) {
        for (int i = 0; i < ATopic.Count(); ++i) {
            const TZrIITopic* child = ATopic.TopicAt(i);
            auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(tvTopicList);
            item->setText(0, IIText(child->Name));
            item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<TZrIITopic*>(child))));
            add(item, *child);
        }
    };
    add(nullptr, *ARoot);
    tvTopicList->expandAll();
}

// --- edits ----------------------------------------------------------------

bool TfrmIISheet::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Watches focus changes and the code edit's keys. Focus events are handled and then still
    // passed to the base, so the edits react to them as usual.
    const bool in = AEvent->type() == QEvent::FocusIn, out = AEvent->type() == QEvent::FocusOut;
    if (in || out) {
        core::Guarded(this, [&] {
            auto* edit = static_cast<QLineEdit*>(AWatched);
            if (in) {
                if (edit == edtSearch) {
                    // The prompt is removed when the user enters, while words typed earlier stay
                    // and are merely selected.
                    if (edit->text().toStdString() == IISearchPrompt)
                        edit->clear();
                    edit->setStyleSheet("color: black;");
                    // Selecting waits until the focus event is over, because the mouse click that
                    // gave the focus would otherwise undo the selection.
                    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
                } else if (edit == edt1) {
                    // Entering the code edit means a new code, so the old text goes.
                    edit->clear();
                }
                EditEnter(edit);
            } else {
                // Leaving the edit empty brings the grey prompt back; typed words stay.
                if (edit == edtSearch && (edit->text().isEmpty() || edit->text().toStdString() == IISearchPrompt))
                    ResetSearchEdit();
                EditExit(edit);
            }
        });
    } else if (AEvent->type() == QEvent::KeyPress && AWatched == edt1) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        const bool alnum = (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
        if (alnum && FEnv.SmartInputAt) {
            core::Guarded(this, [&] {
                constexpr std::uint64_t categories =
                    (1u << bscEquity) | (1u << bscFund) | (1u << bscFundNetValue) | (1u << bscBond);
                const std::string code = FEnv.SmartInputAt(edt1, *static_cast<QKeyEvent*>(AEvent), categories, 0);
                // An empty result means no code was chosen: edit and conditions stay as they are
                // and nothing is loaded.
                if (code.empty())
                    return;
                edt1->setText(IIText(code));
                ProcessInputSecurityID(edt1);
            });
        }
        // Characters are used up even without a smart input, so nothing typed reaches the edit
        // directly. Keys without text, such as the arrows, go on to the base.
        return alnum || !static_cast<QKeyEvent*>(AEvent)->text().isEmpty();
    }
    return TfrmIIBaseSheet::eventFilter(AWatched, AEvent);
}

}  // namespace news::ii
