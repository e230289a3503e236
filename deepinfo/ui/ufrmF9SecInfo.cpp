/*
 * Shows a tree of subjects beside the data or web page of the chosen one, for the context's
 * current security. SetSecType loads the tree for a kind of security and queues buildTree; a
 * selection then runs through treeChanged and handleLeaf to a queued showCurrentSubject, which
 * opens a web page or requests a data file. The answer arrives in DoDataReceive, is parsed on a
 * worker thread and returns to showAnswer on the main thread. FCurrentSubject, the viewer and the
 * tree items point into FRootSubject, so they must let go before it is replaced.
 */
#include "deepinfo/ui/ufrmF9SecInfo.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/base/ZrCurrency.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/ui/GuardedPost.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "deepinfo/data/uZrF9DataReader.h"
#include "deepinfo/data/uZrF9SecRules.h"
#include "deepinfo/data/uZrF9SubjectReader.h"
#include "deepinfo/data/uZrF9WebRules.h"
#include "deepinfo/ui/uZrF9Manager.h"
#include "deepinfo/ui/uZrQ1104AddInBase.h"
#include "deepinfo/ui/udlgSecConditions.h"
#include "deepinfo/ui/ufrmF9Select.h"
#include "deepinfo/ui/ufrmF9SubjectView.h"
#include "export/writers/ExportHost.h"
#include "outside/tools/Tools.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"

namespace deepinfo::ui {

namespace {

constexpr const char* kRefusal = "对不起，您没有访问此模块的权限！";
constexpr const char* kNoData = "No F9 Data for this symbol.";
// Runs parallel to kUnitFactors: F9UnitFactor finds a text here and takes the factor at the same
// index. A new unit needs an entry in both arrays, at the same place.
constexpr const char* kUnits[] = {"元", "千元", "万元", "十万元", "百万元", "千万元", "亿元", "十亿元", "百亿元"};
constexpr double kUnitFactors[] = {1, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
// The news add-in's "SHOWCONTENT".
constexpr std::uint32_t kShowNewsContentCommand = 8510;

QString q(const std::string& AText) { return QString::fromStdString(AText); }
std::string s(const QString& AText) { return AText.toStdString(); }

// The text after the last "\".
std::string lastPart(const std::string& APath) {
    // "A\B\C" gives "C", a text without a backslash comes back whole, and one that ends in a
    // backslash gives an empty string.
    const std::size_t at = APath.rfind('\\');
    return at == std::string::npos ? APath : APath.substr(at + 1);
}

// The item holds a bare pointer that buildTree stored; FRootSubject owns the subject. It is valid
// only while that root lives, so the widget has to be cleared before the root is replaced.
data::TZrSubject* subjectOf(const QTreeWidgetItem* AItem) {
    return AItem ? static_cast<data::TZrSubject*>(AItem->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// A default may name a subject by its path or by its name, so either match counts, without regard
// to the case of ASCII letters.
bool namesSubject(const data::TZrSubject& ASubject, const std::string& AName) {
    return platform::text::asciiEqualNoCase(ASubject.FPath, AName) ||
           platform::text::asciiEqualNoCase(ASubject.Name(), AName);
}

// A value of the request's query: code page 936 bytes, percent-encoded.
std::string queryValue(const std::string& AUtf8) {
    // Converted first and encoded after, so the escapes stand for code page bytes: "中" becomes
    // %D6%D0, not the UTF-8 %E4%B8%AD.
    return platform::http::percentEncode(platform::text::utf8ToCp936(AUtf8));
}

// Decides which reader readAnswer asks the factory for; stOthers goes with the Hong Kong and
// overseas kinds here.
bool isHongKongKind(data::TZrF9SecType ASecType) {
    return ASecType == data::stHKStock || ASecType == data::stHKWarrant || ASecType == data::stOverSeaStock ||
           ASecType == data::stOthers;
}

}  // namespace

// Compares the whole text, so "百万元" gives 1e6 while "百万" matches nothing. Unknown text gives 1,
// which leaves amounts as they are.
double F9UnitFactor(const std::string& AText) {
    for (std::size_t i = 0; i < std::size(kUnits); ++i)
        if (AText == kUnits[i])
            return kUnitFactors[i];
    return 1;
}

TfrmF9SecInfo::TfrmF9SecInfo(QWidget* AParent) : TfrmChildPageBase(AParent) {
    setObjectName("TfrmF9SecInfo");
    setWindowTitle(QString::fromUtf8("深度资料"));
    // Without a context or configuration the page still comes up: the currency table is then not
    // set, which fillCurrency and SelectCurrency check for. Any locale other than ENU counts as
    // Chinese.
    if (IZrContext* context = F9Context())
        if (const ZrPtr<IZrConfiguration> config = context->GetConfiguration()) {
            FCurrencyTable = config->GetCurrencyTable();
            FIsChinese = !platform::text::asciiEqualNoCase(config->GetLocale(), "ENU");
        }

    // A widget created with the splitter as parent becomes its next pane, so the order of creation
    // puts the tree left and the view right. The stretch factor and sizes below rely on that
    // order.
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(7);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    FLeftHeader = new QLabel(QString::fromUtf8("资料目录"), left);
    FLeftHeader->setObjectName("F9TreeHeader");
    FLeftHeader->setFixedHeight(25);
    FLeftHeader->setAlignment(Qt::AlignCenter);
    FLeftHeader->setStyleSheet("QLabel { background: rgb(201,201,201); color: black; font-weight: bold; }");
    tvSubject = new QTreeWidget(left);
    tvSubject->setObjectName("tvSubject");
    tvSubject->setHeaderHidden(true);
    tvSubject->setFrameShape(QFrame::NoFrame);
    tvSubject->setStyleSheet(
        "QTreeView::item:selected { background: rgb(204,220,200); color: black; }"
        "QTreeView::item:selected:!active { background: rgb(204,220,200); color: black; }");
    leftLayout->addWidget(FLeftHeader);
    leftLayout->addWidget(tvSubject);
    left->setMinimumWidth(120);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto* strip = new QWidget(right);
    strip->setFixedHeight(27);
    strip->setAutoFillBackground(true);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(4, 0, 0, 0);
    Label1 = new QLabel(strip);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Toolbar1 = new QToolBar(strip);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    stripLayout->addWidget(Label1);
    stripLayout->addStretch(1);
    stripLayout->addWidget(Toolbar1);
    const auto button = [this](const char* AText, bool ACheckable) {
        QAction* a = Toolbar1->addAction(QString::fromUtf8(AText));
        a->setCheckable(ACheckable);
        return a;
    };
    tbiReset = button("还原", false);
    btnInternet = button("全部产品", false);
    tbiTurn = button("旋转", true);
    tbiSplit = button("拆分", true);
    tbiExcel = button("导出到Excel", false);
    tbiNotepad = button("导出到Notepad", false);
    tbiNotepad->setVisible(false);
    tbiFilter = button("范围选择", false);
    // Down: English names; its caption follows the language it offers.
    tbiLangStyle = button("English", true);
    tbiLangStyle->setObjectName("tbiLangStyle");
    btnSortByTime = button("时间降序", true);
    btnSortByTime->setToolTip(QString::fromUtf8("按时间排序"));
    cbReportStyle = new QComboBox(Toolbar1);
    cbReportStyle->setObjectName("cbReportStyle");
    // A toolbar wraps an added widget in an action, and the widget is shown or hidden through that
    // action. This is why the boxes have an ac member beside the cb one.
    acReportStyle = Toolbar1->addWidget(cbReportStyle);
    cbCurrency = new QComboBox(Toolbar1);
    cbCurrency->setObjectName("cbCurrency");
    cbCurrency->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    acCurrency = Toolbar1->addWidget(cbCurrency);
    cbUnit = new QComboBox(Toolbar1);
    cbUnit->setObjectName("cbUnit");
    // Filled in the order of kUnits, so index 0 is "元" with factor 1, the entry fillCurrency goes
    // back to.
    for (const char* unit : kUnits)
        cbUnit->addItem(QString::fromUtf8(unit));
    acUnit = Toolbar1->addWidget(cbUnit);
    cbHKReportType = new QComboBox(Toolbar1);
    cbHKReportType->setObjectName("cbHKReportType");
    for (const char* type : {"年报", "中报", "全部"})
        cbHKReportType->addItem(QString::fromUtf8(type));
    acHKReportType = Toolbar1->addWidget(cbHKReportType);
    cbHKReportYear = new QComboBox(Toolbar1);
    cbHKReportYear->setObjectName("cbHKReportYear");
    acHKReportYear = Toolbar1->addWidget(cbHKReportYear);
    acHKReportType->setVisible(false);
    acHKReportYear->setVisible(false);

    // The viewer reports clicks through these three callbacks, and the page acts on them: it
    // changes the security, fetches an attachment or runs the news command.
    FSubjectViewer = new TfrmF9SubjectView(right);
    FSubjectViewer->OnZelmcodeChange = [this](const std::string& ACode) { DoSecurityCommand(ACode); };
    FSubjectViewer->OnShowAttachment = [this](const std::string&, const std::string& ALink) { ShowAttachment(ALink); };
    FSubjectViewer->OnShowNewsContent = [this](TZrParamInfo& AParams) { DoShowNewsContent(AParams); };
    FWebPanel = new QWidget(right);
    FWebPanel->setObjectName("F9WebPanel");
    FWebPanel->hide();
    rightLayout->addWidget(strip);
    rightLayout->addWidget(FSubjectViewer, 1);
    rightLayout->addWidget(FWebPanel, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({198, 800});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // While FBuilding is set the tree is being cleared or filled, and a change of the current item
    // is no choice of the user. Without the test, clearing the tree could start showing a subject.
    QObject::connect(tvSubject, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
        if (!FBuilding)
            core::Guarded(this, [&] { treeChanged(AItem); });
    });
    const auto guard = [this](auto AFn) { return [this, AFn] { core::Guarded(this, AFn); }; };
    // Turning and splitting change how loaded data is laid out; Refresh draws it again without a
    // new request.
    QObject::connect(tbiTurn, &QAction::triggered, this, guard([this] {
                         FSubjectViewer->IsPivot = !FSubjectViewer->IsPivot;
                         FSubjectViewer->Refresh();
                     }));
    QObject::connect(tbiSplit, &QAction::triggered, this, guard([this] {
                         FSubjectViewer->IsSplit = !FSubjectViewer->IsSplit;
                         FSubjectViewer->Refresh();
                     }));
    QObject::connect(btnSortByTime, &QAction::triggered, this, guard([this] {
                         // A checked button means ascending. The caption names the order in force,
                         // with the same two texts setupToolbar uses.
                         FSubjectViewer->IsTimeAsc = btnSortByTime->isChecked();
                         btnSortByTime->setText(QString::fromUtf8(FSubjectViewer->IsTimeAsc ? "时间升序" : "时间降序"));
                         FSubjectViewer->Refresh();
                     }));
    QObject::connect(tbiReset, &QAction::triggered, this, guard([this] {
                         // FisWebReset says which of the two views is up: showWeb sets it for a
                         // web page and setupToolbar clears it for data. For a web page, resetting
                         // means loading the subject's own address again.
                         if (FisWebReset) {
                             if (FCurrentSubject && !FCurrentSubject->FUrl.empty())
                                 fillWebContent();
                             return;
                         }
                         if (!FCurrentSubject)
                             return;
                         setupToolbar();
                         initComboBoxes();
                         // The items' FSelected marks are overwritten with the selection the
                         // condition holds before the viewer resets, so Reset finds them already
                         // put back.
                         for (int i = 0; i < FCurrentSubject->FConditions.Count(); ++i) {
                             data::TZrCondition* condition = FCurrentSubject->FConditions.Items(i);
                             for (int k = 0; k < condition->ItemCount(); ++k)
                                 condition->Objects(k)->FSelected = condition->Selected(k);
                         }
                         FSubjectViewer->Reset();
                     }));
    QObject::connect(tbiExcel, &QAction::triggered, this, guard([this] { exportToExcel(); }));
    QObject::connect(tbiFilter, &QAction::triggered, this, guard([this] { ShowFilterDialog(); }));
    QObject::connect(btnInternet, &QAction::triggered, this, guard([this] { ShowSectorPicker(); }));
    QObject::connect(tbiLangStyle, &QAction::triggered, this,
                     guard([this] { SetLanguageChinese(!tbiLangStyle->isChecked()); }));
    // textActivated comes from a choice by the user and not from setCurrentIndex or clear. The
    // boxes can therefore be refilled in initComboBoxes and fillCurrency without starting a
    // refresh for each change.
    QObject::connect(cbHKReportType, &QComboBox::textActivated, this,
                     [this](const QString& AText) { core::Guarded(this, [&] { SelectHKReportType(s(AText)); }); });
    QObject::connect(cbUnit, &QComboBox::textActivated, this,
                     [this](const QString& AText) { core::Guarded(this, [&] { SelectUnit(s(AText)); }); });
    QObject::connect(cbCurrency, &QComboBox::textActivated, this,
                     [this](const QString& AText) { core::Guarded(this, [&] { SelectCurrency(s(AText)); }); });
    QObject::connect(cbReportStyle, &QComboBox::textActivated, this, [this](const QString& AText) {
        core::Guarded(this, [&] {
            FSubjectViewer->ReportStyle = data::StrToReportStyle(s(AText));
            FSubjectViewer->Refresh();
        });
    });
}

void TfrmF9SecInfo::ShowFilterDialog() {
    FThread.check();
    // Nothing happens without a subject, for a web subject, which has no data view to filter, or
    // while a filter dialog is already up.
    if (!FCurrentSubject || !FCurrentSubject->FUrl.empty() || (FFilterDialog && FFilterDialog->isVisible()))
        return;
    // Kept for the slot below: the conditions in the dialog belong to this subject, and the answer
    // is dropped when another one is current by then.
    data::TZrSubject* subject = FCurrentSubject;
    auto* dialog = new TdlgSecConditions(subject, Today ? Today() : QDate::currentDate(), FIsChinese, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->LoadSecConditions(subject->FConditions);
    FFilterDialog = dialog;
    // Answered in a slot: no loop runs inside the toolbar's click, and the
    // slot never runs once the page went (the dialog goes with it).
    QObject::connect(dialog, &QDialog::finished, this, [this, dialog, subject](int AResult) {
        core::Guarded(this, [&] {
            if (AResult != QDialog::Accepted || subject != FCurrentSubject)
                return;
            // The text and the conditions must be in the viewer before Refresh, which draws with
            // them.
            FSubjectViewer->ConditionText = dialog->ConditionText();
            FSubjectViewer->UpdateConditions(dialog->IsCustomTimeCondition(), dialog->GetTimeConditionItem());
            FSubjectViewer->Refresh();
        });
    });
    dialog->open();
}

// Waits for the reader threads that are still running, so closing the page can take as long as the
// parsing in progress. They have to be joined, since destroying a joinable std::thread ends the
// program.
TfrmF9SecInfo::~TfrmF9SecInfo() {
    // No selection change may reach a subject that is being freed, and the
    // filter dialog, which edits one, goes before the tree.
    tvSubject->disconnect(this);
    delete FFilterDialog.data();
    // What a reader still posts finds the page gone and is dropped.
    joinReaders(true);
}

// With AAll false only threads that have set Done are joined, so the call hardly waits; readAnswer
// uses it to keep the list from growing. With true it waits for all of them.
void TfrmF9SecInfo::joinReaders(bool AAll) {
    std::erase_if(FReaders, [AAll](TReader& r) {
        if (!AAll && !r.Done->load())
            return false;
        r.Thread.join();
        return true;
    });
}

ZrPtr<IZrContext> TfrmF9SecInfo::PageContext() { return ZrPtr<IZrContext>(F9Context()); }

// Asked anew at each use rather than stored, because the current security may change between a
// request and its answer. Empty without a context.
std::string TfrmF9SecInfo::currentCode() {
    IZrContext* context = F9Context();
    return context ? context->GetCurrentZelmCode() : std::string();
}

void TfrmF9SecInfo::postBuildTree() {
    // Queued, so the tree is built after the caller has returned to the event loop; Qt drops the
    // call if the page is gone by then. Two calls in a row are harmless, as buildTree clears the
    // widget and reads the root current at that time.
    QMetaObject::invokeMethod(
        this, [this] { core::Guarded(this, [this] { buildTree(); }); }, Qt::QueuedConnection);
}

void TfrmF9SecInfo::postShowSubject() {
    // One showing step pending at most: it shows whatever is current then.
    if (FShowPending)
        return;
    FShowPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the showing step, so that a request made during it queues another
            // step and is not lost.
            FShowPending = false;
            core::Guarded(this, [this] { showCurrentSubject(); });
        },
        Qt::QueuedConnection);
}

// Changes the page to the subject tree of another kind of security. Everything that can refuse,
// from the permission to the loaded file, comes before the first change, so an exception leaves
// the old tree and its kind in use.
void TfrmF9SecInfo::SetSecType(data::TZrF9SecType AValue) {
    FThread.check();
    // The kind is unchanged and its tree is loaded: only the subject is shown again, as is needed
    // when the security changed within the kind.
    if (AValue == FSecType && FRootSubject) {
        postShowSubject();
        return;
    }
    IZrContext* context = F9Context();
    if (!TZrF9Manager::IsAuthorized(context, AValue))
        throw EAuthorizationException(kRefusal);
    const std::string prefix = data::GetF9SubjectPrefix(AValue);
    if (prefix.empty())
        throw ENoDataException(kNoData);
    const std::filesystem::path file = data::F9SubjectFile(prefix);
    std::error_code ec;
    // With the error code exists does not throw; a path that cannot be examined counts as missing
    // and is refused like a missing permission.
    if (!std::filesystem::exists(file, ec))
        throw EAuthorizationException(kRefusal);
    std::unique_ptr<data::TZrSubject> root = data::TZrF9SubjectReader::Load(file);
    // A file that does not read (another root, too deep, no XML) leaves the
    // page on the tree it shows.
    if (!root)
        throw EConfigurationError("配置文件 [ " + file.string() + " ] 无法读取！");
    // The filter dialog edits a subject of the old tree: it goes first.
    delete FFilterDialog.data();
    // From here on the pointers into the old tree are given up: the page's subject, the viewer's,
    // and then the tree items. The assignment to FRootSubject further down frees what they pointed
    // to.
    FCurrentSubject = nullptr;
    FSubjectViewer->SetSubject(nullptr);
    FSubjectViewer->ClearData();
    // The old tree goes only after the tree widget no longer shows it.
    FBuilding = true;
    tvSubject->clear();
    FBuilding = false;
    FRootSubject = std::move(root);
    FSecType = AValue;
    // Only the last part of the default path is kept; buildTree looks for a node whose name or
    // path equals it.
    FCurrentSubjectPath = lastPart(FRootSubject->FDefaultSubjectName);
    postBuildTree();
}

void TfrmF9SecInfo::buildTree() {
    if (!FRootSubject)
        return;
    // Covers clearing and filling, so that no selection change during either reaches treeChanged.
    FBuilding = true;
    tvSubject->clear();
    std::vector<QTreeWidgetItem*> all;
    // Walks the subjects depth first and collects the items in the order shown, so all.front() is
    // the first top-level node. It is a std::function because the lambda calls itself by name.
    const std::function<void(data::TZrSubject&, QTreeWidgetItem*)> add = [&](data::TZrSubject& ASubject,
                                                                             QTreeWidgetItem* AParent) {
        for (int i = 0; i < ASubject.SubSubjectCount(); ++i) {
            data::TZrSubject* child = ASubject.SubSubjects(i);
            // The root is not shown itself: its children are added to the widget directly, deeper
            // ones to their parent's item.
            auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(tvSubject);
            item->setText(0, q(FIsChinese ? child->NameCN() : child->NameEN()));
            item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(child));
            if (child->SubSubjectCount() > 0) {
                QFont bold = item->font(0);
                bold.setBold(true);
                item->setFont(0, bold);
            }
            all.push_back(item);
            add(*child, item);
            if (child->FViewOptions.Contains(data::voExpand))
                item->setExpanded(true);
        }
    };
    add(*FRootSubject, nullptr);
    // Released before the selection below, which has to reach treeChanged.
    FBuilding = false;
    if (all.empty())
        return;
    std::vector<QTreeWidgetItem*> chosen;
    if (!FCurrentSubjectPath.empty())
        for (QTreeWidgetItem* item : all)
            if (namesSubject(*subjectOf(item), FCurrentSubjectPath))
                chosen.push_back(item);
    // With no default, or one that names no node, the first node is taken, so a tree that is not
    // empty gets a selection.
    if (chosen.empty())
        chosen.push_back(all.front());
    // Each node the name matches is selected in turn; the subject shown is
    // the last one's (the showing step runs once, after them).
    for (QTreeWidgetItem* item : chosen) {
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        // setCurrentItem sends no signal for an item that is already current, so the handler is
        // called directly then.
        if (tvSubject->currentItem() == item)
            treeChanged(item);
        else
            tvSubject->setCurrentItem(item);
    }
}

// The old data is cleared at once, so that it does not stand under the new subject, while the
// showing is queued. Several leaves handled in a row therefore lead to one request, for the last
// of them.
void TfrmF9SecInfo::handleLeaf(QTreeWidgetItem* AItem) {
    FSubjectViewer->ClearData();
    FCurrentSubject = subjectOf(AItem);
    postShowSubject();
}

void TfrmF9SecInfo::treeChanged(QTreeWidgetItem* AItem) {
    data::TZrSubject* subject = subjectOf(AItem);
    if (!subject)
        return;
    // A subject without children is shown itself. For a folder the selection stays on the folder
    // while the data shown is that of a child.
    if (subject->SubSubjectCount() == 0) {
        handleLeaf(AItem);
        return;
    }
    // A folder shows its default child.
    const std::string name = lastPart(subject->FDefaultSubjectName);
    if (name.empty())
        return;
    // Only direct children are compared: a default of "A\B" looks for "B" among them. When none
    // matches, the subject shown before stays.
    for (int i = 0; i < AItem->childCount(); ++i)
        if (namesSubject(*subjectOf(AItem->child(i)), name)) {
            handleLeaf(AItem->child(i));
            return;
        }
}

void TfrmF9SecInfo::showCurrentSubject() {
    FSubjectViewer->ClearData();
    if (!FCurrentSubject)
        return;
    IZrContext* context = F9Context();
    const std::string code = currentCode();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    const ZrPtr<IZrSecurity> security = cache ? cache->GetSecurity(code) : nullptr;
    core::ui::SetOutsideText(FLeftHeader,
                             security ? security->GetStockCode() + "[" + security->GetStockName() + "]" : code);
    // The page's language is written into the subject's options here because setupToolbar sets the
    // language button from voChinese. It has to come before requestDataFile.
    if (FIsChinese)
        FCurrentSubject->FViewOptions.Include(data::voChinese);
    else
        FCurrentSubject->FViewOptions.Exclude(data::voChinese);
    // A subject with an address is a web page and needs no data request; the others go on to the
    // data view.
    if (!FCurrentSubject->FUrl.empty()) {
        fillWebContent();
        return;
    }
    showWeb(false);
    requestDataFile();
}

// Prepares toolbar, boxes and viewer for the current subject and sends the request for its file.
// The viewer stays without data until DoDataReceive and showAnswer have handled the answer.
void TfrmF9SecInfo::requestDataFile() {
    const std::string alias = FCurrentSubject->FServerAlias.empty() ? "pelmodataserver" : FCurrentSubject->FServerAlias;
    Label1->show();
    // Must come before initComboBoxes, which fills the report type box only if setupToolbar has
    // made it visible.
    setupToolbar();
    initComboBoxes();
    FSubjectViewer->SetSubject(FCurrentSubject);
    const std::string code = currentCode();
    FSubjectViewer->ZelmCode = code;
    std::unique_ptr<TZrDataReq> req = NewDataReq();
    req->FReqID = "F9FILE";
    req->FServerAlias = alias;
    // Path and code travel with the request. DoDataReceive and showAnswer compare them with the
    // current subject and security to recognise a late answer.
    req->FMid = FCurrentSubject->FPath;
    req->FZelmCode = code;
    req->FDataType = dtSnapshot;
    req->FRequestInterval = -1;
    req->FDelayInterval = -1;
    req->FAction = "/pelmo/getf9file.aspx?mid=" + queryValue(FCurrentSubject->FPath) + "&w=" + queryValue(code);
    req->FCompressed = true;
    req->FEncrypted = true;
    req->FIsPost = false;
    InternalReqData(std::move(req));
}

void TfrmF9SecInfo::DoDataReceive(const TZrDataReq* ADataReq, TZrResponseStatus AStatus, std::string_view AData) {
    FThread.check();
    if (!ADataReq)
        return;
    // A copy, so that the steps below, unsubscribing included, do not depend on how long the
    // caller's request lives.
    const TZrDataReq request = *ADataReq;
    core::Guarded(this, [&] {
        // An answer of another subject or security than the one shown is
        // late: the user has moved on.
        if (AStatus == rsSuccess && platform::text::asciiEqualNoCase(request.FReqID, "ATTACHMENT")) {
            // An attachment is handled before the test of the current subject, since it is still
            // wanted after the user has chosen another. The file name is checked again here,
            // before the file is handed to a program.
            const std::string name = std::filesystem::path(request.FLocalFile).filename().string();
            if (data::F9IsDocumentFile(name))
                exportwriters::ExportHost().OpenDocument(request.FLocalFile);
            else
                data::F9DataLog("deep-information attachment not opened (not a document): " + name);
            return;
        }
        if (AStatus != rsSuccess || !platform::text::asciiEqualNoCase(request.FReqID, "F9FILE") || !FCurrentSubject ||
            request.FMid != FCurrentSubject->FPath || request.FZelmCode != currentCode())
            return;
        readAnswer(request, AData);
    });
    // Withdrawn on every status: a failed request stays no longer.
    if (const ZrPtr<IZrContext> context = PageContext())
        if (const ZrPtr<IZrPublisher> publisher = context->GetPublisher())
            publisher->UnSubscribeData(request, this);
}

// Parses on a worker thread, so that a large answer does not hold up the window. The worker gets
// its own copy of the request and the bytes, because AData is only a view and the thread outlives
// this call.
void TfrmF9SecInfo::readAnswer(const TZrDataReq& ARequest, std::string_view AData) {
    joinReaders(false);
    const int kind = isHongKongKind(FSecType) ? 3 : 2;
    // The newest read has the highest number. If answers 4 and 5 are being read and 4 finishes
    // last, 4 no longer equals FReadToken and is dropped.
    const std::uint64_t token = ++FReadToken;
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Counts the reads whose result has not come back yet; the posted step takes it down again.
    ++FReads;
    // The worker fills a new data set and hands it over owned; the page's
    // view is touched on the main thread only, and only while it lives.
    FReaders.push_back({std::thread([kind, token, done, post = core::GuardedPoster(this), request = ARequest,
                                     bytes = std::string(AData)]() mutable {
                            // The shared pointer around the unique one keeps the posted lambda
                            // copyable, which a captured unique_ptr would not.
                            auto set = std::make_shared<std::unique_ptr<data::TZrDataSet>>();
                            std::string error;
                            // An exception that left the thread function would end the program.
                            // Its text is kept for the log on the main thread instead, and the set
                            // stays null.
                            try {
                                *set = data::TZrF9DataReaderFactory::GetReader(kind)->Load(bytes);
                            } catch (const std::exception& e) {
                                error = e.what();
                            }
                            // The raw answer is released before the result is posted, as only the
                            // data set is needed from here.
                            bytes = {};
                            post([token, request, set, error](TfrmF9SecInfo& APage) {
                                // Counted before the token is compared, so a late result is taken
                                // off the count as well.
                                --APage.FReads;
                                if (!error.empty())
                                    data::F9DataLog("deep-information answer not read: " + error);
                                // A later answer is being read or shown: this one is late.
                                if (token == APage.FReadToken)
                                    APage.showAnswer(request, std::move(*set));
                            });
                            // The last step of the thread: joinReaders takes a set flag as the
                            // sign that the join will hardly wait.
                            done->store(true);
                        }),
                        done});
}

void TfrmF9SecInfo::showAnswer(const TZrDataReq& ARequest, std::unique_ptr<data::TZrDataSet> ASet) {
    FThread.check();
    // The user may have moved on while it was read.
    if (!FCurrentSubject || ARequest.FMid != FCurrentSubject->FPath || ARequest.FZelmCode != currentCode())
        return;
    // A failed read empties the view and redraws it, and the reason is left to the log.
    if (!ASet) {
        data::F9DataLog("deep-information answer of " + ARequest.FMid + " for " + ARequest.FZelmCode +
                        " holds no data set");
        FSubjectViewer->ClearData();
        FSubjectViewer->Refresh();
        return;
    }
    // Read before the set is moved into the viewer, as ASet is null afterwards. The currency of
    // the first table stands for the whole set.
    const std::string currency = ASet->Count() > 0 ? ASet->Tables(0)->FCurrencyName : std::string();
    FSubjectViewer->SetData(std::move(ASet));
    // Fills the setting Refresh draws the amounts with, so it has to come first.
    fillCurrency(currency);
    FSubjectViewer->Refresh();
}

// Sets the toolbar from the current subject: FButtons decides what is visible and FViewOptions
// what is checked. It sets the visibility of each action anew, which also brings back those
// showWeb hid. FCurrentSubject must not be null.
void TfrmF9SecInfo::setupToolbar() {
    const data::TZrSecToolButtonSet b = FCurrentSubject->FButtons;
    btnInternet->setVisible(true);
    tbiReset->setVisible(b.Contains(data::tbReset));
    tbiTurn->setVisible(b.Contains(data::tbTurn));
    tbiSplit->setVisible(b.Contains(data::tbSplit));
    btnSortByTime->setVisible(b.Contains(data::tbSortByTime));
    tbiFilter->setVisible(b.Contains(data::tbFilter));
    acReportStyle->setVisible(b.Contains(data::tbReportStyle));
    acCurrency->setVisible(b.Contains(data::tbCurrency));
    acUnit->setVisible(b.Contains(data::tbCurrencyUnit));
    tbiExcel->setVisible(b.Contains(data::tbExcel));
    const data::TZrSecViewerOptions o = FCurrentSubject->FViewOptions;
    tbiTurn->setChecked(o.Contains(data::voTurn));
    tbiSplit->setChecked(o.Contains(data::voSplitRecord));
    btnSortByTime->setChecked(o.Contains(data::voSortByTime));
    btnSortByTime->setText(QString::fromUtf8(o.Contains(data::voSortByTime) ? "时间升序" : "时间降序"));
    tbiNotepad->setVisible(b.Contains(data::tbNotepad));
    tbiLangStyle->setVisible(b.Contains(data::tbLangStyle));
    // The button is down for English, hence the negation.
    tbiLangStyle->setChecked(!o.Contains(data::voChinese));
    IZrContext* context = F9Context();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    // Starts from the state of any other security; the two boxes and the flag are turned on below
    // only for stock type "X". An unknown security therefore keeps them off.
    FSubjectViewer->IsHKStock = false;
    acHKReportType->setVisible(false);
    acHKReportYear->setVisible(false);
    if (const ZrPtr<IZrSecurity> security = cache ? cache->GetSecurity(currentCode()) : nullptr) {
        core::ui::SetOutsideText(Label1, security->GetStockCode() + "[" + security->GetStockName() + "]");
        if (platform::text::asciiEqualNoCase(security->GetStockType(), "X")) {
            FSubjectViewer->IsHKStock = true;
            acHKReportType->setVisible(b.Contains(data::tbHkReportType));
            acHKReportYear->setVisible(b.Contains(data::tbHKReportYear));
        }
    }
    FisWebReset = false;
}

// Puts the boxes and the viewer's matching settings back to their starting values. Runs after
// setupToolbar and needs a current subject.
void TfrmF9SecInfo::initComboBoxes() {
    cbReportStyle->clear();
    for (const std::string& item : FCurrentSubject->FReportStyleList)
        cbReportStyle->addItem(q(item));
    if (cbReportStyle->count() > 0)
        cbReportStyle->setCurrentIndex(0);
    FSubjectViewer->ReportStyle = data::rpNormal;
    if (acHKReportType->isVisible()) {
        cbHKReportType->clear();
        for (const std::string& item : FCurrentSubject->ReHKportStyleList())
            cbHKReportType->addItem(q(item));
        std::string chosen = FCurrentSubject->GetDefaultConditionText(FIsChinese);
        if (chosen.empty())
            chosen = "全部";
        // findText gives -1 for a text that is not in the list; the maximum turns that into the
        // first entry.
        cbHKReportType->setCurrentIndex(std::max(0, cbHKReportType->findText(q(chosen))));
        // Taken from the box rather than from the wanted default, so the viewer agrees with what
        // the box shows after the fallback.
        FSubjectViewer->HKReportStyle = data::StrToHKReportType(s(cbHKReportType->currentText()));
    }
    // The year box offers nothing yet.
    acHKReportYear->setVisible(false);
    // Uses the source currency already in the setting; showAnswer fills the box again once the
    // data names its own.
    fillCurrency(FSubjectViewer->CurrencySetting.FSrcCurrencyCode);
    FSubjectViewer->CurrencySetting.FFactor = 1.0;
    FSubjectViewer->CurrencySetting.FUnit = 1.0;
    // fillCurrency has just set the unit box to its first entry, so this reads "元". Without that
    // character the description is empty, which fits the factor of 1 set above.
    std::string unit = s(cbUnit->currentText());
    if (const std::size_t at = unit.find("元"); at != std::string::npos)
        unit.erase(at, std::string("元").size());
    FSubjectViewer->CurrencySetting.FUnitDesc = unit;
}

// Lists the currencies with their ratio to ACode and makes ACode both source and target, so no
// conversion is chosen at first. An empty code counts as CNY. Without a table the box stays empty
// and the setting is not touched.
void TfrmF9SecInfo::fillCurrency(const std::string& ACode) {
    cbCurrency->clear();
    cbUnit->setCurrentIndex(0);
    if (!FCurrencyTable)
        return;
    const std::string code = ACode.empty() ? "CNY" : platform::text::asciiUpper(ACode);
    for (int i = 0; i < FCurrencyTable->Count(); ++i) {
        const TZrCurrencyItem* item = FCurrencyTable->GetItem(i);
        if (!item)
            continue;
        // SelectCurrency takes this text apart at the colon, so code, colon and number must keep
        // this order. A ratio of 0.14 for USD reads "USD: 0.1400".
        cbCurrency->addItem(
            q(item->FCode + ": " + core::format::FormatFloat("##0.0000", FCurrencyTable->GetRatio(code, item->FCode))));
        if (platform::text::asciiEqualNoCase(item->FCode, code)) {
            // The entry just added is the last one; the index i would be wrong once a null item
            // has been skipped.
            cbCurrency->setCurrentIndex(cbCurrency->count() - 1);
            data::TZrCurrencySetting& c = FSubjectViewer->CurrencySetting;
            c.FSrcCurrencyCode = c.FDesCurrencyCode = code;
            c.FDesCurrencyDesc = item->FNameCN;
        }
    }
}

void TfrmF9SecInfo::SelectUnit(const std::string& AText) {
    std::string unit = AText;
    if (const std::size_t at = unit.find("元"); at != std::string::npos)
        unit.erase(at, std::string("元").size());
    FSubjectViewer->CurrencySetting.FUnitDesc = unit;
    // Uses the full text, since the shortened one matches no unit: for "万元" the factor is 1e4 and
    // the description "万".
    FSubjectViewer->CurrencySetting.FUnit = F9UnitFactor(AText);
    FSubjectViewer->Refresh();
}

void TfrmF9SecInfo::SelectCurrency(const std::string& AText) {
    const std::size_t colon = AText.find(':');
    // For "USD: 0.1400" the code is "USD" and the part after the colon is parsed as the factor.
    // Without a colon the whole text is the code and the factor stays 1.
    const std::string code = AText.substr(0, colon);
    double factor = 1;
    if (colon != std::string::npos) {
        std::string rest = AText.substr(colon + 1);
        // A failed parse may have changed the variable, so it is set back to 1.
        if (!data::ParseF9Double(rest, factor))
            factor = 1;
    }
    data::TZrCurrencySetting& c = FSubjectViewer->CurrencySetting;
    c.FDesCurrencyCode = code;
    const TZrCurrencyItem* item = FCurrencyTable ? FCurrencyTable->GetItemByCode(code) : nullptr;
    c.FDesCurrencyDesc = item ? item->FNameCN : std::string();
    c.FFactor = factor;
    FSubjectViewer->Refresh();
}

void TfrmF9SecInfo::SelectHKReportType(const std::string& AText) {
    FThread.check();
    // The shown condition text names "全部" differently, while the report style is derived from the
    // text as chosen.
    FSubjectViewer->ConditionText = AText == "全部" ? std::string("累计报") : AText;
    FSubjectViewer->HKReportStyle = data::StrToHKReportType(AText);
    FSubjectViewer->Refresh();
}

// Keeps the language in step in the page, the button, the viewer and the current subject. The
// page's flag is what showCurrentSubject copies into the next subject. Setting the button sends no
// triggered signal, so the handler does not call itself.
void TfrmF9SecInfo::SetLanguageChinese(bool AChinese) {
    FThread.check();
    FIsChinese = AChinese;
    tbiLangStyle->setChecked(!AChinese);
    FSubjectViewer->IsChinese = AChinese;
    if (FCurrentSubject) {
        if (AChinese)
            FCurrentSubject->FViewOptions.Include(data::voChinese);
        else
            FCurrentSubject->FViewOptions.Exclude(data::voChinese);
    }
    FSubjectViewer->Refresh();
}

void TfrmF9SecInfo::ShowSectorPicker() {
    FThread.check();
    IZrContext* context = F9Context();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    auto* picker = new TfrmF9Select(cache.get(), this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(picker, &QDialog::finished, this, [this, picker](int AResult) {
        // Read in the finished slot, where the picker still exists: WA_DeleteOnClose deletes it
        // later, from the event loop.
        const std::string code = picker->ZelmCode();
        if (AResult == QDialog::Accepted && !code.empty())
            core::Guarded(this, [&] { DoSecurityCommand(code); });
    });
    picker->open();
}

void TfrmF9SecInfo::DoShowNewsContent(TZrParamInfo& AParamInfo) {
    FThread.check();
    IZrContext* context = F9Context();
    if (!context)
        return;
    const ZrPtr<IZrCache> cache = context->GetCache();
    // Adds the current security to the parameters the viewer filled. If it is not found, the
    // command still runs without the two values.
    if (const ZrPtr<IZrSecurity> security = cache ? cache->GetSecurity(currentCode()) : nullptr) {
        AParamInfo.SetParam("stockcode", security->GetZelmCode());
        AParamInfo.SetParam("stockname", security->GetStockName());
    }
    if (const ZrPtr<IZrCommand> commands = context->GetCommands())
        commands->DoCommand(kShowNewsContentCommand, &AParamInfo);
}

// Makes another security current and shows the same page for it. A code the cache does not know
// returns false and changes nothing.
bool TfrmF9SecInfo::DoSecurityCommand(const std::string& AZelmCode) {
    FThread.check();
    IZrContext* context = F9Context();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    if (!cache || !cache->GetSecurity(AZelmCode))
        return false;
    const data::TZrF9SecType sec = TZrF9Manager::GetF9SecType(context, AZelmCode);
    // Set before either branch below, since the showing steps they lead to read the code from the
    // context.
    if (!platform::text::asciiEqualNoCase(AZelmCode, context->GetCurrentZelmCode()))
        context->SetCurrentZelmCode(AZelmCode);
    // Within one kind the tree and the chosen subject stay and only the content is fetched again.
    // Another kind loads its own tree, which can throw.
    if (sec == FSecType)
        postShowSubject();
    else
        SetSecType(sec);
    return true;
}

// Null until fillWebContent has made the page, so callers have to test it.
IZrPagrPage* TfrmF9SecInfo::WebPage() const { return FWeb ? FWeb->Page() : nullptr; }

void TfrmF9SecInfo::showWeb(bool AWeb) {
    FWebPanel->setVisible(AWeb);
    FSubjectViewer->setVisible(!AWeb);
    if (!AWeb)
        return;
    // Leaves just the security picker and the reset button. Nothing is restored on the way back
    // here: requestDataFile calls setupToolbar, which sets the visibility of the others again.
    for (QAction* a : Toolbar1->actions())
        a->setVisible(a == btnInternet || a == tbiReset);
    FisWebReset = true;
}

void TfrmF9SecInfo::fillWebContent() {
    showWeb(true);
    // Hidden for web subjects; requestDataFile shows it again.
    Label1->hide();
    IZrContext* context = F9Context();
    if (!context)
        return;
    // The browser page is made once and used again for later web subjects, so its callbacks are
    // set here and not at each call.
    if (!FWeb) {
        // What the data service's pages hold is theirs: scripts off.
        FWeb = std::make_unique<widgets::TEmbeddedPagrPage>(*FWebPanel, widgets::TPagrContent::FromServer);
        if (IZrPagrPage* page = FWeb->Make(context)) {
            page->SetOnBeforeUserNavigate(
                [this](IZrPagrPage*, std::string& AURL, std::string&, std::string&, std::string&, bool& ACancel,
                       bool&) { core::Guarded(this, [&] { DoBeforeUserNavigate(AURL, ACancel); }); });
            page->SetOnNavigateInNewPagrPage([](IZrPagrPage*, IZrPagrPage* ANew) { ANew->SetAddressBarVisible(true); });
            page->SetIsBindInputEvents(true);
        }
    }
    IZrPagrPage* page = WebPage();
    if (!page) {
        data::F9DataLog("deep-information web page not shown: no browser page");
        return;
    }
    FWeb->Fit();
    page->Show();
    page->BringToFront();
    const ZrPtr<IZrSession> session = context->GetSession();
    const std::string code = currentCode();
    // The lambda turns a server alias into an address while the URL is put together; without a
    // session it gives an empty string.
    std::string url = data::F9WebAddress(*FCurrentSubject, FSecType, code, [&](const std::string& AAlias) {
        return session ? session->GetQualifiedServerByAlias(AAlias) : std::string();
    });
    // What the page needs to identify the request is set before Navigate. BASIC passes the code
    // and subject path to the page, while RPP writes the user id into the address.
    if (platform::text::asciiEqualNoCase(FCurrentSubject->FAuthMethod, "BASIC")) {
        page->SetZelmCode(code);
        page->SetModule(FCurrentSubject->FPath);
    } else if (platform::text::asciiEqualNoCase(FCurrentSubject->FAuthMethod, "RPP")) {
        for (std::size_t at = 0; (at = url.find(":userid", at)) != std::string::npos;)
            url.replace(at, 7, context->GetUserID());
    }
    page->Navigate(url);
    data::F9DataLog("FillWebContent: " + url);
}

// Decides what a link clicked in the web page does. An ordinary link is left to the browser; the
// other kinds are cancelled there and carried out here as a change of security, a report page or a
// command.
void TfrmF9SecInfo::DoBeforeUserNavigate(std::string& AURL, bool& ACancel) {
    const data::TZrF9LinkAction action = data::F9LinkActionOf(AURL);
    if (action.Kind == data::TZrF9LinkAction::lkNavigate)
        return;
    // Set before the context is tested, so a special link is not opened as an address even when it
    // cannot be carried out.
    ACancel = true;
    IZrContext* context = F9Context();
    if (!context)
        return;
    const ZrPtr<IZrCommand> commands = context->GetCommands();
    TZrParamInfo params;
    switch (action.Kind) {
        case data::TZrF9LinkAction::lkPage:
            if (platform::text::asciiEqualNoCase(action.Name, "INDEXESTIMATE")) {
                const ZrPtr<IZrCache> cache = context->GetCache();
                // An index missing from the cache is reported and leaves the current security
                // unchanged.
                if (!cache || !cache->GetSecurity(action.Code)) {
                    context->DoException(this, std::runtime_error("没有这个相关指数"));
                    return;
                }
                // The code comes first, because SetSecType queues steps that read the current
                // code.
                context->SetCurrentZelmCode(action.Code);
                SetSecType(TZrF9Manager::GetF9SecType(context, action.Code));
                return;
            }
            context->SetCurrentZelmCode(action.Code);
            if (commands)
                commands->DoCommand(platform::text::asciiUpper(action.Name), &params);
            return;
        case data::TZrF9LinkAction::lkReportLink: {
            const ZrPtr<IZrSession> session = context->GetSession();
            const ZrPtr<IZrPagr> pagr = context->GetPagr();
            if (!session || !pagr)
                return;
            // The code comes from the link and is percent-encoded, so a character such as "&" in
            // it cannot begin another parameter.
            const std::string url = session->GetQualifiedServerByAlias("zelmreportserver") +
                                    "/ZelmRCHost/ReportList.aspx?auth=:auth&userid=:userid&StockCode=" +
                                    platform::http::percentEncode(action.Code);
            if (const ZrPtr<IZrPagrPage> page =
                    pagr->GetPagrPage(session.get(), context->GetActiveMasterPage().get())) {
                page->SetDisableRightButton(true);
                page->SetPageCaption(s(windowTitle()));
                page->Show();
                page->Navigate(url);
            }
            return;
        }
        case data::TZrF9LinkAction::lkCommand:
            if (commands)
                commands->DoCommand(action.Name, &params);
            return;
        case data::TZrF9LinkAction::lkNavigate:
            return;
    }
}

// Requests a linked file into the temporary folder; DoDataReceive opens it when it has arrived. A
// link without a usable document name is logged and not requested.
void TfrmF9SecInfo::ShowAttachment(const std::string& ALink) {
    const std::string name = data::F9AttachmentFileName(ALink);
    if (name.empty() || !data::F9IsDocumentFile(name)) {
        data::F9DataLog("deep-information attachment refused: " + ALink);
        return;
    }
    std::string path = ALink;
    // The link may be written as a Windows path: "a\b.pdf" is requested as /ZelmNET/a/b.pdf.
    std::replace(path.begin(), path.end(), '\\', '/');
    std::unique_ptr<TZrDataReq> req = NewDataReq();
    req->FReqID = "ATTACHMENT";
    req->FServerAlias =
        FCurrentSubject && !FCurrentSubject->FServerAlias.empty() ? FCurrentSubject->FServerAlias : "NEWSSERVER";
    req->FZelmCode = currentCode();
    req->FDataType = dtSnapshot;
    req->FAction = "/ZelmNET/" + path;
    req->FIsPost = false;
    req->FCompressed = true;
    req->FEncrypted = false;
    // The local file takes just the name from F9AttachmentFileName, so the folders in the link
    // play no part in where it is stored.
    req->FLocalFile = tools::GetRelativePath("tmp/financeinfo2") + name;
    InternalReqData(std::move(req));
}

void TfrmF9SecInfo::exportToExcel() {
    // Set again, since the current security may have changed after requestDataFile stored its code
    // in the viewer.
    FSubjectViewer->ZelmCode = currentCode();
    FSubjectViewer->ExportToExcel();
}

}  // namespace deepinfo::ui
