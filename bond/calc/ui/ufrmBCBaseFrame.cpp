#include "bond/calc/ui/ufrmBCBaseFrame.h"

#include <QAction>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <pugixml.hpp>
#include <vector>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/calc/uZrBCCalcRules.h"
#include "bond/calc/uZrBCLog.h"
#include "bond/calc/ui/uZrBCGridExport.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/xml/XmlHelpers.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"

namespace bond::calc::ui {

namespace b = bond::base;

bool AskOkCancel(QWidget* AOwner, const std::string& AText, const std::string& ACaption) {
    const auto& ask = b::ui::B1UiHooks().MessageBox;
    return ask && ask(AOwner, AText, ACaption, b::ui::TZrB1BoxKind::Question);
}

std::string GetTreeBoxCode(zmcombo::TZMComboBox& ABox, const std::string& ADefault) {
    QTreeWidget* tree = ABox.TreeView();
    if (!tree)
        return ADefault;
    const QString text = QString::fromStdString(ABox.Text());
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text)
            return (*it)->data(0, Qt::UserRole).toString().toStdString();
    return ADefault;
}

bool RepoTreeChanging(const QTreeWidgetItem* ANode) {
    return ANode && !ANode->data(0, Qt::UserRole).toString().isEmpty();
}

void RepoComboDropDown(zmcombo::TZMComboBox& ABox) {
    QTreeWidget* tree = ABox.TreeView();
    if (!tree || tree->topLevelItemCount() == 0)
        return;
    const QString text = QString::fromStdString(ABox.Text());
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setExpanded(true);
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text) {
            tree->setCurrentItem(*it);
            tree->scrollToItem(*it);
            break;
        }
}

QLineEdit* NewBCTitleCodeEdit(QWidget& AFrame, QWidget* AParent, const char* AName,
                              std::function<std::function<void(QWidget*)>()> AClick) {
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QString::fromLatin1(AName));
    edit->setFixedWidth(120);
    QAction* pick = edit->addAction(QString::fromUtf8("…"), QLineEdit::TrailingPosition);
    pick->setText(QString::fromUtf8("…"));
    QWidget* frame = &AFrame;
    QObject::connect(pick, &QAction::triggered, frame, [frame, edit, AClick = std::move(AClick)] {
        core::Guarded(frame, [&] {
            if (const auto handler = AClick ? AClick() : nullptr)
                handler(edit);
        });
    });
    return edit;
}

QWidget* BCMiniFormOf(const QWidget* AFrame) {
    QWidget* parent = AFrame ? AFrame->parentWidget() : nullptr;
    return parent && parent->isWindow() ? parent : nullptr;
}

QRect GrownBCFloat(const QWidget& AForm, int AGrowWidth, int AGrowHeight) {
    const QRect screen = AForm.screen() ? AForm.screen()->geometry() : QRect(0, 0, 1280, 800);
    const QRect g = AForm.geometry();
    const TZrBCRect r = BCExpandFloat({g.left() - screen.left(), g.top() - screen.top(), g.width(), g.height()},
                                      screen.width(), screen.height(), AGrowWidth, AGrowHeight);
    return {screen.left() + r.Left, screen.top() + r.Top, r.Width, r.Height};
}

bool IsBCWindowSwitch(const QEvent& AEvent) {
    if (AEvent.type() != QEvent::FocusIn && AEvent.type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(AEvent).reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

std::vector<TZrBCGridCellInfo*> BCColumnCells(const TZrBCGrid& AGrid, int ACol, int AFirstRow, int ALastRow) {
    std::vector<TZrBCGridCellInfo*> cells;
    for (int row = AFirstRow; row <= ALastRow; ++row)
        if (TZrBCGridCellInfo* cell = AGrid.GetCellInfo(ACol, row))
            cells.push_back(cell);
    return cells;
}

void ClearBCChoice(const std::vector<TZrBCGridCellInfo*>& ACells) {
    for (TZrBCGridCellInfo* cell : ACells) {
        cell->Checked = false;
        cell->Edited = false;
    }
}

void EnsureBCChoice(const std::vector<TZrBCGridCellInfo*>& ACells) {
    TZrBCGridCellInfo* first = nullptr;
    for (TZrBCGridCellInfo* cell : ACells)
        if (cell->Radio) {
            if (cell->Checked)
                return;
            if (!first)
                first = cell;
        }
    if (first)
        first->Checked = true;
}

// --- TfrmZrBCBaseFrame -------------------------------------------------------------

TfrmZrBCBaseFrame::TfrmZrBCBaseFrame(QWidget* AParent) : QFrame(AParent) {}

void TfrmZrBCBaseFrame::SetZelmCode(const std::string& AValue) {
    FThread.check();
    FZelmCode = AValue;
    if (OnZelmCodeChanged)
        OnZelmCodeChanged(*this, FZelmCode);
}

void TfrmZrBCBaseFrame::ModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire) {
    FThread.check();
    if (ARequire || AGrid.RequireGridList().empty())
        return;
    std::string nested;
    for (const std::string& name : AGrid.RequireGridList())
        if (TZrBCGrid* grid = FindGridByReportName(name, this)) {
            // Nested requests carry no dependencies of their own.
            nested += '[';
            nested += grid->BuildCommandStr(true);
            nested += ']';
            grid->SetIsChanged(false);
        }
    ACommand += nested;
}

TZrBCGrid* TfrmZrBCBaseFrame::FindGridByReportName(const std::string& AReportName, const QObject* AComponent) const {
    const QObject* owner = AComponent ? AComponent : this;
    for (QObject* child : owner->children()) {
        if (auto* view = dynamic_cast<TZrBCGridView*>(child); view && view->bcGrid().ReportName() == AReportName)
            return &view->bcGrid();
        if (TZrBCGrid* found = FindGridByReportName(AReportName, child))
            return found;
    }
    return nullptr;
}

TZrBCGridCellInfo* TfrmZrBCBaseFrame::FindCellInfoInFrame(const QObject* AFrame, const TZrBCGrid* ACompareGrid,
                                                          const std::string& ACellName) {
    if (!AFrame)
        return nullptr;
    for (QObject* child : AFrame->children()) {
        auto* view = dynamic_cast<TZrBCGridView*>(child);
        if (view && &view->bcGrid() == ACompareGrid)
            continue;
        if (TZrBCGridCellInfo* found = FindCellInfoInFrame(child, ACompareGrid, ACellName))
            return found;
        if (view)
            if (TZrBCGridCellInfo* cell = view->bcGrid().FindCellInfoByName(ACellName))
                return cell;
    }
    return nullptr;
}

TZrBCGridView* TfrmZrBCBaseFrame::AddGridView(QWidget* AParent, const std::string& AName) {
    FThread.check();
    auto* view = new TZrBCGridView(AParent ? AParent : this);
    TZrBCGrid& grid = view->bcGrid();
    grid.Name = AName;
    QPointer<TfrmZrBCBaseFrame> self(this);
    grid.OnModifyCommand = [self](TZrBCGrid& AGrid, std::string& ACommand, bool ARequire) {
        if (self)
            self->ModifyCommand(AGrid, ACommand, ARequire);
    };
    grid.OnGetGridByName = [self](const std::string& AReportName) -> TZrBCGrid* {
        return self ? self->FindGridByReportName(AReportName) : nullptr;
    };
    return view;
}

// --- TfrmBCCompare -------------------------------------------------------------------

TfrmBCCompare::TfrmBCCompare(QWidget* AParent, const std::string& AConfigName)
    : TfrmZrBCBaseFrame(AParent), FConfigName(AConfigName) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FView = new TZrBCGridView(this);
    FView->SetScrollBars(TBCScrollBars::Both);
    layout->addWidget(FView);
    TZrBCGrid& grid = FView->bcGrid();
    grid.SetOptions(grid.Options() | widgets::go(widgets::goRowSelect));
    grid.SetIsShowHeader(true);
    grid.SetIsShowBand(false);
    grid.Name = FConfigName + "Grid";
    QPointer<TfrmBCCompare> self(this);
    grid.OnConfigLoaded = [self](TZrBCGrid&) {
        if (self)
            self->ResultGridConfigLoaded();
    };
    actSaveResultList = new QAction(QString::fromUtf8("保存试算结果"), this);
    actDeleteResult = new QAction(QString::fromUtf8("删除"), this);
    actClearResult = new QAction(QString::fromUtf8("清空"), this);
    actExportExcel = new QAction(QString::fromUtf8("导出到Excel"), this);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(actDeleteResult);
    PopupMenu1->addAction(actClearResult);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(actExportExcel);
    FView->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(FView, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& APos) { PopupMenu1->popup(FView->mapToGlobal(APos)); });
    btnExportExcel = new QPushButton(actExportExcel->text(), this);
    layout->addWidget(btnExportExcel);
    QObject::connect(btnExportExcel, &QPushButton::clicked, actExportExcel, &QAction::trigger);
    auto bind = [this](QAction* AAction, void (TfrmBCCompare::*AHandler)()) {
        QObject::connect(AAction, &QAction::triggered, this,
                         [this, AHandler] { core::Guarded(this, [&] { (this->*AHandler)(); }); });
    };
    bind(actSaveResultList, &TfrmBCCompare::actSaveResultListExecute);
    bind(actDeleteResult, &TfrmBCCompare::actDeleteResultExecute);
    bind(actClearResult, &TfrmBCCompare::actClearResultExecute);
    bind(actExportExcel, &TfrmBCCompare::actExportExcelExecute);
}

TfrmBCCompare::~TfrmBCCompare() = default;

TZrBCGrid& TfrmBCCompare::ResultGrid() const { return FView->bcGrid(); }

std::filesystem::path TfrmBCCompare::ResultFile() const {
    return b::GetB1ModulePath(UserFolder, kBCModuleName) / (FConfigName + ".xml");
}

void TfrmBCCompare::ChangeGridName(const std::string& AGridName) {
    FThread.check();
    if (AGridName == FConfigName)
        return;
    SaveUserEdit();
    FConfigName = AGridName;
    ResultGrid().Name = AGridName + "Grid";
    if (DownloadConfig)
        DownloadConfig(*this);
}

void TfrmBCCompare::ResultGridConfigLoaded() {
    b::ForceB1Directory(ResultFile().parent_path());
    LoadResultFile();
}

void TfrmBCCompare::LoadResultFile() {
    FThread.check();
    std::error_code ec;
    if (!FConfigName.empty() && std::filesystem::is_regular_file(ResultFile(), ec)) {
        pugi::xml_document doc;
        std::string error;
        if (platform::xml::loadXmlFile(doc, ResultFile(), &error)) {
            for (pugi::xml_node r = doc.document_element().first_child(); r; r = r.next_sibling())
                if (r.type() == pugi::node_element)
                    AddRecord(&r);
        } else {
            TZrBCLog::Add("BCCompare Load Error : " + error + KeepUnreadableResultFile());
        }
    }
    ResultGrid().RepaintGrid();
    FChanged = false;
}

widgets::TZrF9DataGridNode* TfrmBCCompare::AddRecord(const pugi::xml_node* AXMLNode) {
    FThread.check();
    TZrBCGrid& grid = ResultGrid();
    if (grid.Columns().ColumnCount() == 0)
        return nullptr;
    widgets::TZrF9DataGridNode* node = grid.Nodes().AddNode();
    for (int i = 0; i < grid.Columns().ColumnCount(); ++i) {
        const TZrBCGridColumnInfo* info = TZrBCGrid::ColumnInfoOf(grid.Columns().GetColumn(i));
        if (!info)
            continue;
        TZrBCGridCellInfo* cell = grid.AddCellInfo(node, i, info->Name);
        cell->DataType = info->DataType;
        cell->ADataFormat = info->DataFormat;
        cell->BrushColor = info->NodeBrushColor;
        cell->FontColor = info->NodeFontColor;
        cell->CellPrivilege = 1;
        if (AXMLNode) {
            cell->Data.reset();
            if (EnsureBCCellValue(*cell))
                SetBCCellText(core::GetXMLDOMAttrText(*AXMLNode, cell->Name), cell);
        }
    }
    FChanged = true;
    grid.RepaintGrid();
    return node;
}

std::string TfrmBCCompare::KeepUnreadableResultFile() {
    // Moved aside before any save can replace what the user kept.
    const std::filesystem::path file = ResultFile();
    for (int n = 0; n < 100; ++n) {
        std::filesystem::path aside = file;
        aside += ".unreadable" + (n ? std::to_string(n) : std::string());
        std::error_code ec;
        if (std::filesystem::exists(aside, ec))
            continue;
        std::filesystem::rename(file, aside, ec);
        return ec ? " (not moved aside: " + ec.message() + ")" : " (kept as " + aside.string() + ")";
    }
    return " (not moved aside: too many kept)";
}

void TfrmBCCompare::SaveUserEdit() {
    FThread.check();
    if (!FChanged || FConfigName.empty())
        return;
    TZrBCGrid& grid = ResultGrid();
    // The names are the service's: one that no attribute may carry, or one a
    // row already has, would leave a file that cannot be read back.
    std::vector<std::string> refused;
    auto writable = [&refused](const std::string& AName, const std::vector<std::string>& ARow) {
        const bool ok = core::IsXmlName(AName) &&
                        platform::text::cp936ToUtf8(platform::text::utf8ToCp936(AName)) == AName &&
                        std::find(ARow.begin(), ARow.end(), AName) == ARow.end();
        if (!ok && std::find(refused.begin(), refused.end(), AName) == refused.end())
            refused.push_back(AName);
        return ok;
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<n>";
    for (int n = 0; n < grid.Nodes().Count(); ++n) {
        xml += "<r";
        std::vector<std::string> row;
        for (int i = 0; i < grid.Columns().ColumnCount(); ++i)
            if (const TZrBCGridCellInfo* cell = grid.CellAt(grid.Nodes().GetNode(n), i);
                cell && !cell->Name.empty() && writable(cell->Name, row)) {
                row.push_back(cell->Name);
                xml += " " + cell->Name + "=\"" +
                       core::XmlEscapeText(cell->Data ? b::FormatB1CellValue(cell->DataType, &*cell->Data, "NON")
                                                      : std::string()) +
                       "\"";
            }
        xml += "/>";
    }
    for (const std::string& name : refused)
        TZrBCLog::Add("BCCompare Save : the column name \"" + name + "\" cannot name an attribute; not saved");
    xml += "</n>\r\n";
    try {
        b::ForceB1Directory(ResultFile().parent_path());
        // Replaced whole: a failed write leaves the last saved results.
        platform::file::writeFileAtomic(ResultFile(), {platform::text::utf8ToCp936(xml)});
        FChanged = false;
    } catch (const std::exception& e) {
        TZrBCLog::Add(std::string("BCCompare Save Error : ") + e.what() + " File:" + ResultFile().string());
    }
}

void TfrmBCCompare::actSaveResultListExecute() {
    widgets::TZrF9DataGridNode* node = AddRecord(nullptr);
    if (node && OnFillingNode)
        OnFillingNode(ResultGrid(), node);
    ResultGrid().RepaintGrid();
}

void TfrmBCCompare::actDeleteResultExecute() {
    TZrBCGrid& grid = ResultGrid();
    widgets::TZrF9DataGridNode* node = grid.CurrentNode();
    if (!node && grid.Nodes().Count() > 0)
        node = grid.Nodes().GetNode(0);
    if (!node)
        return;
    grid.RemoveNode(node);
    grid.RepaintGrid();
    FChanged = true;
}

void TfrmBCCompare::actClearResultExecute() {
    if (!AskOkCancel(this, "确定要清空所有已存结果么？", "债券计算器"))
        return;
    ResultGrid().ClearNodes();
    ResultGrid().RepaintGrid();
    FChanged = true;
}

void TfrmBCCompare::actExportExcelExecute() { ExportBCGridToExcel(&ResultGrid(), this); }

// --- TfrmCalcBase --------------------------------------------------------------------

TfrmCalcBase::TfrmCalcBase(QWidget* AParent, QWidget* ACompareParent)
    : TfrmZrBCBaseFrame(AParent), FCompareParent(ACompareParent) {
    btnTypeChange = new QToolButton(this);
    btnTypeChange->setToolTip(QString::fromUtf8("切换窗口模式"));
    btnHelp = new QToolButton(this);
    btnHelp->setToolTip(QString::fromUtf8("使用帮助"));
    btnHelp->setText(QStringLiteral("?"));
    QObject::connect(btnTypeChange, &QToolButton::clicked, this, [this] { btnTypeChangeClick(); });
    QObject::connect(btnHelp, &QToolButton::clicked, this, [this] { core::Guarded(this, [&] { btnHelpClick(); }); });
    CreateCompareFrame();
}

TfrmCalcBase::~TfrmCalcBase() {
    if (FCompareFrame)
        FCompareFrame->SaveUserEdit();
}

void TfrmCalcBase::SetOnCreateBQFrame(std::function<QWidget*(TfrmCalcBase&, QWidget*)> AValue) {
    FOnCreateBQFrame = std::move(AValue);
    CreateCompareFrame();
}

void TfrmCalcBase::CreateCompareFrame() {
    FThread.check();
    if (!CreateCompare)
        return;
    if (FOnCreateBQFrame)
        FtsCompare = FOnCreateBQFrame(*this, FCompareParent);
    if (!FCompareFrame)
        FCompareFrame = new TfrmBCCompare(this);
    QWidget* parent = FtsCompare ? FtsCompare.data() : FCompareParent ? FCompareParent : this;
    if (FCompareFrame->parentWidget() != parent)
        FCompareFrame->setParent(parent);
    if (!parent->layout())
        new QVBoxLayout(parent);
    parent->layout()->addWidget(FCompareFrame);
    if (FtsCompare)
        if (auto* tabs = qobject_cast<QTabWidget*>(
                FtsCompare->parentWidget() ? FtsCompare->parentWidget()->parentWidget() : nullptr)) {
            tabs->setTabText(tabs->indexOf(FtsCompare), QString::fromUtf8("试算结果比较"));
            // The export button shows only with the comparison's tab.
            QPointer<TfrmCalcBase> self(this);
            QObject::connect(tabs, &QTabWidget::currentChanged, this, [self, tabs](int AIndex) {
                if (self && self->FCompareFrame && self->FtsCompare)
                    self->FCompareFrame->btnExportExcel->setVisible(tabs->widget(AIndex) == self->FtsCompare);
            });
        }
    QPointer<TfrmCalcBase> self(this);
    FCompareFrame->OnFillingNode = [self](TZrBCGrid& AGrid, widgets::TZrF9DataGridNode* ANode) {
        if (self)
            self->FillCompareNode(AGrid, ANode);
    };
}

void TfrmCalcBase::FillCompareNode(TZrBCGrid& ASender, widgets::TZrF9DataGridNode* ANode) {
    FThread.check();
    if (!ANode)
        return;
    for (int i = 0; i < ASender.Columns().ColumnCount(); ++i) {
        TZrBCGridCellInfo* cell = ASender.CellAt(ANode, i);
        if (!cell || cell->Name == "no")
            continue;
        if (cell->Name == "now") {
            if (!EnsureBCCellValue(*cell))
                continue;
            const double today = ASender.Today ? ASender.Today() : 0;
            SetBCCellText(std::to_string(static_cast<std::int64_t>(std::floor(today))), cell);
            cell->CellPrivilege = 1;
            continue;
        }
        const TZrBCGridCellInfo* found = FindCellInfoInFrame(this, &ASender, cell->Name);
        if (!found)
            continue;
        cell->CellPrivilege = 1;
        if (found->DataType != cell->DataType)
            continue;
        if (!EnsureBCCellValue(*cell))
            continue;
        // A result not computed yet ends the copy: the row keeps what came before.
        if (!found->Data)
            return;
        CopyBCRawValue(*cell, *found->Data);
    }
}

void TfrmCalcBase::FillCompareTexts(TZrBCGrid& ASender, widgets::TZrF9DataGridNode* ANode,
                                    std::initializer_list<std::pair<const char*, std::string>> ATexts, bool AShown) {
    if (!ANode)
        return;
    for (int i = 0; i < ASender.Columns().ColumnCount(); ++i) {
        TZrBCGridCellInfo* cell = ASender.CellAt(ANode, i);
        if (!cell)
            continue;
        for (const auto& [name, text] : ATexts)
            if (cell->Name == name) {
                if (EnsureBCCellValue(*cell))
                    SetBCCellText(text, cell);
                if (AShown)
                    cell->CellPrivilege = 1;
                break;
            }
    }
    ASender.RepaintGrid();
}

void TfrmCalcBase::btnTypeChangeClick() {
    if (OnTypeChanged)
        OnTypeChanged(*this);
}

void TfrmCalcBase::btnHelpClick() { b::ui::OpenB1HelpDocument(Context, kBCHelpDocument); }

void TfrmCalcBase::SetOnBQZelmCodeChange(std::function<void(TfrmCalcBase&, const std::string&)> AValue) {
    OnBQZelmCodeChange = std::move(AValue);
    if (OnBQZelmCodeChange)
        OnBQZelmCodeChange(*this, QuoteAreaCode());
}

}  // namespace bond::calc::ui
