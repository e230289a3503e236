// The page's frame around its panes: the work file's status bar, the
// full-chart mode of the "TV" role, the switch of the interface language and
// where the trees' tooltips show.
#include <QAction>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/contracts/IConfiguration.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/addin/ZrKovraCatalogue.h"
#include "kovra/addin/ZrKovraGraphPages.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraPageSplit.h"
#include "kovra/addin/ZrKovraWorkFileStatusBar.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "platform/text/Text.h"

namespace kovra {

// Needs FSplit and FWorkFileView to exist already, the view with its model set, since both are
// dereferenced here. The pane is a child of AParent and owns what is laid out in it, so the status
// bar goes when the pane does.
QWidget* TfrmKovraPage::makeWorkFilePane(QWidget* AParent) {
    auto* pane = new QWidget(AParent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The split's two buttons at the pane's top left.
    layout->addWidget(FSplit->MakeWorkFileButtons(pane));
    // The view was created elsewhere and moves into this pane. Stretch 1 gives it all the spare
    // height, while the buttons and the status bar keep their own.
    FWorkFileView->setParent(pane);
    layout->addWidget(FWorkFileView, 1);
    FStatusBar = new TKovraWorkFileStatusBar(pane);
    layout->addWidget(FStatusBar);
    // The connections below hold to the model and selection model the view has now. Giving the
    // view another model later would leave the status bar without updates until they are made
    // again.
    QAbstractItemModel* model = FWorkFileView->model();
    const auto refresh = [this] { core::Guarded(this, [&] { refreshStatusBar(); }); };
    connect(model, &QAbstractItemModel::rowsInserted, this, refresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, refresh);
    // A reset needs its own connection: Qt clears the selection then without emitting
    // selectionChanged, and no row signals are sent.
    connect(model, &QAbstractItemModel::modelReset, this, refresh);
    connect(FWorkFileView->selectionModel(), &QItemSelectionModel::selectionChanged, this, refresh);
    return pane;
}

void TfrmKovraPage::refreshStatusBar() {
    // The bar exists only once makeWorkFilePane has run; a refresh before that does nothing, and
    // StatusBarText gives an empty string.
    if (FStatusBar)
        FStatusBar->Refresh(*FWorkFileView, FWorkFileName);
}

std::string TfrmKovraPage::StatusBarText(int APanel) const {
    return FStatusBar ? FStatusBar->Text(APanel) : std::string();
}

// --- full-chart mode ----------------------------------------------------------------

void TfrmKovraPage::FullScreenChanged(bool AIsFullScreen) {
    widgets::TfrmChildPageBase::FullScreenChanged(AIsFullScreen);
    SetIsFullChart(AIsFullScreen);
}

bool TfrmKovraPage::IsFullChart() const { return FGraphs->IsFullChart(); }

// For a role other than "TV" (compared without case), or with no context or user, nothing changes,
// the graph pages included, so IsFullChart keeps its value. That is why FullScreenChanged can call
// this for everyone.
void TfrmKovraPage::SetIsFullChart(bool AValue) {
    const ZrPtr<IZrUser> user = FContext ? FContext->GetUser() : nullptr;
    if (!user || !platform::text::asciiEqualNoCase(user->GetRole(), "TV"))
        return;
    // There may be no active master page; the page's own bar and the graphs switch all the same.
    const ZrPtr<IZrMasterPage> master = FContext->GetActiveMasterPage();
    if (AValue) {
        FKovraBar->hide();
        if (master)
            master->SetVisualStates(0);
    } else {
        FKovraBar->show();
        // Leaving sets the status bar's flag alone; the states the master page had before entering
        // are not remembered.
        if (master)
            master->SetVisualStates(vsStatusBar);
    }
    FGraphs->SetFullChart(AValue);
}

// --- the interface language ------------------------------------------------------------

void TfrmKovraPage::SwitchLanguage() {
    const ZrPtr<IZrConfiguration> configuration = FContext ? FContext->GetConfiguration() : nullptr;
    if (!configuration)
        return;
    const std::string locale = platform::text::asciiUpper(configuration->GetLocale());
    const int language = core::format::UILanguageID();
    // Only a known locale that disagrees with the language shown goes on. With "enu" configured
    // and 2052 shown, the locale becomes "ENU" and the language switches to 1033; a second call
    // then finds them matching and returns. Any other locale leaves the language alone.
    if (!((locale == "ENU" && language == 2052) || (locale == "CHS" && language == 1033)))
        return;
    // Comes before the captions and the catalogue, which take their texts by the language set
    // here.
    core::format::SwitchUILanguage(language == 2052 ? 1033 : 2052);
    updateCaptions();
    // The catalogue again in the new language.
    FCatalogue->LanguageChanged();
    updateCommands();
    // The page index is the same as before; passing it again makes the graph pages handle the
    // current page anew after the switch.
    FGraphs->PageChanged(DataGraphPages()->currentIndex());
}

void TfrmKovraPage::updateCaptions() {
    const auto text = [](const char* ACn, const char* AEn) {
        return QString::fromUtf8(SelectTextByLanguage(ACn, AEn));
    };
    SetPageCaption(SelectTextByLanguage("经济数据库(Kovra)", "Economic Database(Kovra)"));
    // The texts go by position, so they must follow the order in which the tabs were added.
    if (FLeftTabs) {
        FLeftTabs->setTabText(0, text("待选指标", "Series"));
        FLeftTabs->setTabText(1, text("我的模板", "My Template"));
        FLeftTabs->setTabText(2, text("Zelm模板", "Zelm Template"));
    }
    DataGraphPages()->setTabText(0, text("数据", "Data"));
    DataGraphPages()->setTabText(1, text("图形", "Graph"));
    if (auto* add = findChild<QPushButton*>(QStringLiteral("btnKovraAdd")))
        add->setText(text("增加指标 >>", "Add Series >>"));
    // Name is the action's object name, looked up among the descendants of FKovraBar. An action
    // that is renamed or has a parent outside the bar is passed over silently and keeps its old
    // text.
    const struct {
        const char* Name;
        const char* Cn;
        const char* En;
    } actions[] = {{"actKovraViewData", "提取数据", "Load Data"},
                   {"actKovraNewWorkFile", "新建模板", "New Template"},
                   {"actKovraSaveWorkFile", "保存模板", "Save Template"},
                   {"actKovraOpenWorkFile", "打开模板", "Open Template"},
                   {"actKovraExport", "数据导出", "Data Export"},
                   {"actKovraTimeFrame", "时间区间", "Time Frame"},
                   {"actKovraForecast", "经济预测", "Forecast"},
                   {"actKovraCalendar", "经济日历", "Calendar"},
                   {"actKovraHelp", "帮助", "Help"},
                   {"actKovraVideo", "视频介绍", "Video"}};
    for (const auto& a : actions)
        if (auto* action = FKovraBar->findChild<QAction*>(QString::fromUtf8(a.Name)))
            action->setText(text(a.Cn, a.En));
    FSplit->UpdateCaptions();
    CatalogueTreeView()->UpdateUILanguage();
    CustomTreeView()->UpdateUILanguage();
    SetFormFontByLanguage(this);
    refreshStatusBar();
}

// The trees' property tooltips show on the data page while the catalogue's
// tab is shown, left of the split.
bool TfrmKovraPage::IsTreeHintPlace(const QPoint& AGlobalPos) const {
    // The tests run from left to right, so FLeftTabs is checked before it is used and the point is
    // looked at last. With the graph on page 1 showing, the answer is false wherever the point
    // lies.
    return isVisible() && DataGraphPages()->currentIndex() == 0 && FLeftTabs && FLeftTabs->currentIndex() == 0 &&
           FSplit->IsLeftOfSplit(AGlobalPos);
}

}  // namespace kovra
