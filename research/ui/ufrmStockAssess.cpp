#include "research/ui/ufrmStockAssess.h"

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/ui/TextOrder.h"
#include "research/data/uZrOrvaneQuery.h"
#include "research/ui/ufrmQVMobileSetting.h"
#include "research/ui/ufrmRadar.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStaticText>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace research::ui {

namespace {

using quotedata::TZrReportItem;

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

QColor Bgr(TBgr AValue) {
    return QColor(static_cast<int>(AValue & 0xFF), static_cast<int>((AValue >> 8) & 0xFF),
                  static_cast<int>((AValue >> 16) & 0xFF));
}

constexpr TBgr kBackground = 0xE6F2F2;  // the window's panels, as 0x00BBGGRR
constexpr TBgr kSortColumn = 0xF7F7F7;
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kCodeRole = Qt::UserRole + 2;

QPointer<TfrmStockAssess>& Showing() {
    static QPointer<TfrmStockAssess> showing;
    return showing;
}

// A row that compares its cells the way the grid sorts.
class TAssessRow : public QTreeWidgetItem {
public:
    TAssessRow(int APriceColumn) : FPriceColumn(APriceColumn) {}
    bool operator<(const QTreeWidgetItem& AOther) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        // The grid reverses this order when it sorts downwards: told so, the
        // cells without a price stay at the end.
        const bool descending = treeWidget() && treeWidget()->header()->sortIndicatorOrder() == Qt::DescendingOrder;
        return CompareAssessCells(text(column).toStdString(), AOther.text(column).toStdString(), column == FPriceColumn,
                                  core::ui::CompareUserText, descending) < 0;
    }

private:
    int FPriceColumn;
};

QTreeWidget* MakeGrid(TQVDataType AMode, QWidget* AParent) {
    auto* grid = new QTreeWidget(AParent);
    const TAssessColumns c = AssessColumns(AMode);
    QStringList headers;
    for (const std::string& h : AssessHeaders(AMode))
        headers << Q(h);
    grid->setColumnCount(c.Count);
    grid->setHeaderLabels(headers);
    grid->setRootIsDecorated(false);
    grid->setUniformRowHeights(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setAllColumnsShowFocus(true);
    grid->header()->setSectionsMovable(true);
    grid->setSortingEnabled(true);
    grid->sortByColumn(1, Qt::DescendingOrder);
    const std::vector<int> widths = AMode == quotedata::dtQuote
                                        ? std::vector<int>{26, 70, 80, 80, 220, 40, 40, 80, 65, 80}
                                        : std::vector<int>{29, 80, 80, 220, 80, 40, 85, 65, 97};
    for (std::size_t i = 0; i < widths.size(); ++i)
        grid->setColumnWidth(static_cast<int>(i), widths[i]);
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, Bgr(kBackground));
    grid->setPalette(pal);
    grid->setItemDelegate(new TAssessDelegate(c.Change, c.Force, true, grid));
    QObject::connect(grid->header(), &QHeaderView::sectionClicked, grid, [grid](int) {
        // The sort column stands out.
        for (int i = 0; i < grid->columnCount(); ++i)
            grid->headerItem()->setBackground(i, QBrush());
        grid->headerItem()->setBackground(grid->sortColumn(), Bgr(kSortColumn));
    });
    return grid;
}

}  // namespace

// ---- The detail pane ----

TfrmStockAssessAbstract::TfrmStockAssessAbstract(QWidget* AParent) : QWidget(AParent) {
    FThread.check();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FScroll = new QScrollArea(this);
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScroll->setWidgetResizable(true);
    outer->addWidget(FScroll);
    auto* inner = new QWidget(FScroll);
    auto* v = new QVBoxLayout(inner);
    v->setContentsMargins(20, 4, 20, 4);
    QFont font(QStringLiteral("SimSun"));
    FTitle = new QLabel(inner);
    QFont bold = font;
    bold.setBold(true);
    FTitle->setFont(bold);
    FTitle->setFixedHeight(25);
    FOrg = new QLabel(inner);
    FOrg->setFixedHeight(20);
    FAssess = new QLabel(inner);
    for (QLabel* l : {FTitle, FOrg, FAssess}) {
        l->setAlignment(Qt::AlignCenter);
        // Server texts are plain texts.
        l->setTextFormat(Qt::PlainText);
        v->addWidget(l);
    }
    FLine = new QFrame(inner);
    FLine->setFrameShape(QFrame::HLine);
    FLine->setFrameShadow(QFrame::Plain);
    FLine->setStyleSheet(QStringLiteral("border-top: 1px dotted gray;"));
    FLine->hide();
    v->addWidget(FLine);
    FText = new QPlainTextEdit(inner);
    FText->setReadOnly(true);
    FText->setFrameShape(QFrame::NoFrame);
    FText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No caret and no selection in the abstract.
    FText->setTextInteractionFlags(Qt::NoTextInteraction);
    FText->setFont(font);
    v->addWidget(FText);
    v->addStretch(1);
    FScroll->setWidget(inner);
    CleanAbstractText();
}

void TfrmStockAssessAbstract::CleanAbstractText() {
    FThread.check();
    FText->setPlainText(QStringLiteral(" "));
    FLine->hide();
    FTitle->clear();
    FOrg->clear();
    FAssess->clear();
    Relayout();
}

bool TfrmStockAssessAbstract::DownloadReport(const TZrReportItem& AItem) {
    FThread.check();
    CleanAbstractText();
    FGUID = AItem.FRPID;
    if (const TZrRPDetail* held = FReportList.Find(FGUID)) {
        ShowView(*held);
        return true;
    }
    return false;
}

void TfrmStockAssessAbstract::SetReportReturnValue(const std::string& ADetail, const TZrReportItem& AItem) {
    FThread.check();
    CleanAbstractText();
    FGUID = AItem.FRPID;
    if (const TZrRPDetail* held = FReportList.Find(FGUID)) {
        ShowView(*held);
        return;
    }
    ShowView(FReportList.Hold(BuildReportDetail(ADetail, AItem)));
}

void TfrmStockAssessAbstract::ShowView(const TZrRPDetail& AView) {
    FLine->show();
    FTitle->setText(Q(AView.RPTitle));
    FOrg->setText(Q(DetailOrgLine(AView)));
    FAssess->setText(Q(DetailAssessLine(AView)));
    FText->setPlainText(Q(AView.RPDetail));
    Relayout();
}

void TfrmStockAssessAbstract::Relayout() {
    // The text shows whole: the pane scrolls, not the text.
    // The plain text's document counts its height in (wrapped) lines.
    const int lines = static_cast<int>(FText->document()->size().height());
    const int height = lines * FText->fontMetrics().lineSpacing() + FText->font().pointSize() * 2;
    FText->setFixedHeight(std::max(110, height));
}

void TfrmStockAssessAbstract::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    Relayout();
}

QString TfrmStockAssessAbstract::TitleText() const { return FTitle->text(); }
QString TfrmStockAssessAbstract::OrgText() const { return FOrg->text(); }
QString TfrmStockAssessAbstract::AssessText() const { return FAssess->text(); }
QString TfrmStockAssessAbstract::AbstractText() const { return FText->toPlainText(); }

// ---- Painting the cells ----

TAssessDelegate::TAssessDelegate(int AChange, int AForce, bool AAssessGrid, QObject* AParent, bool ANumbers)
    : QStyledItemDelegate(AParent), FChange(AChange), FForce(AForce), FAssessGrid(AAssessGrid), FNumbers(ANumbers) {}

const QStaticText& TAssessDelegate::Shaped(const QString& AText, const QFont& AFont, int AWidth) const {
    // One key per text, width and weight: the grid has one font.
    QString key = AText;
    key += QChar(0x1F);
    key += QString::number(AWidth);
    key += AFont.bold() ? QLatin1Char('b') : QLatin1Char('n');
    auto it = FShaped.find(key);
    if (it != FShaped.end())
        return *it;
    if (FShaped.size() >= kShapedCap)
        FShaped.clear();
    QStaticText shaped(QFontMetrics(AFont).elidedText(AText, Qt::ElideRight, AWidth));
    shaped.setTextFormat(Qt::PlainText);
    shaped.setPerformanceHint(QStaticText::AggressiveCaching);
    shaped.prepare(QTransform(), AFont);
    return *FShaped.insert(key, shaped);
}

void TAssessDelegate::DrawShaped(QPainter* APainter, const QRect& ARect, const QString& AText, const QFont& AFont,
                                 Qt::Alignment AAlign) const {
    if (AText.isEmpty() || ARect.width() <= 0)
        return;
    const QStaticText& shaped = Shaped(AText, AFont, ARect.width());
    const QSizeF size = shaped.size();
    qreal x = ARect.left(), y = ARect.top() + (ARect.height() - size.height()) / 2;
    if (AAlign & Qt::AlignHCenter)
        x += (ARect.width() - size.width()) / 2;
    else if (AAlign & Qt::AlignRight)
        x += ARect.width() - size.width();
    if (AAlign & Qt::AlignTop)
        y = ARect.top();
    else if (AAlign & Qt::AlignBottom)
        y = ARect.bottom() - size.height();
    APainter->drawStaticText(QPointF(x, y), shaped);
}

void TAssessDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const {
    // Cells are painted from texts shaped once and kept: laying the same
    // texts out again on every repaint was most of a repaint's time.
    QStyleOptionViewItem opt = AOption;
    initStyleOption(&opt, AIndex);
    const QString text = opt.text;
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, APainter, opt.widget);
    const int column = AIndex.column();
    const QRect r = opt.rect.adjusted(3, 0, -3, 0);
    const bool selected = (opt.state & QStyle::State_Selected) != 0;
    APainter->save();
    const QColor ink = selected ? opt.palette.color(QPalette::HighlightedText) : QColor(Qt::black);
    APainter->setPen(ink);
    if (column == 0 && FNumbers) {
        // The running number follows the rows as they stand.
        DrawShaped(APainter, r, QString::number(AIndex.row() + 1), opt.font, Qt::AlignLeft | Qt::AlignVCenter);
    } else if (column == FChange) {
        const TCellMark mark = ChangeMark(text.toStdString(), FAssessGrid);
        if (!mark.Glyph.empty()) {
            const QString glyph = Q(mark.Glyph);
            if (mark.Brush) {
                const QSizeF size = Shaped(glyph, opt.font, r.width()).size();
                const QRectF box(r.left() + (r.width() - size.width()) / 2 - 1,
                                 r.top() + (r.height() - size.height()) / 2, size.width() + 2, size.height());
                APainter->fillRect(box, Bgr(*mark.Brush));
            }
            APainter->setPen(Bgr(mark.Colour));
            DrawShaped(APainter, r, glyph, opt.font, Qt::AlignCenter);
        }
    } else if (column == FForce) {
        APainter->setPen(Bgr(kMarkOrange));
        DrawShaped(APainter, r, Q(InfluenceStars(text.toStdString())), opt.font, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        DrawShaped(APainter, r, text, opt.font, opt.displayAlignment);
    }
    APainter->restore();
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = opt.rect;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, APainter, opt.widget);
    }
}

// ---- The window ----

struct TfrmStockAssess::TReceiver : quotedata::IOrvaneWindow {
    QPointer<TfrmStockAssess> Window;
    void OrvaneDataArrived(std::uint32_t ARequestID) override {
        if (Window)
            Window->HandleDataMessage(ARequestID);
    }
};

TfrmStockAssess::TfrmStockAssess(TDeps ADeps, QWidget* AParent)
    : QDialog(AParent), FDeps(std::move(ADeps)), FReceiver(std::make_shared<TReceiver>()) {
    FThread.check();
    FReceiver->Window = this;
    setObjectName(QStringLiteral("TfrmStockAssess"));
    resize(790, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setHandleWidth(7);
    layout->addWidget(splitter);
    auto* upper = new QWidget(splitter);
    auto* uv = new QVBoxLayout(upper);
    uv->setContentsMargins(0, 0, 0, 0);
    auto* legend = new QLabel(QStringLiteral("评级调整说明：  ▲ 上调   ▼ 下调   ■ 维持   ◆ 分歧"), upper);
    uv->addWidget(legend);
    FGrid1 = MakeGrid(quotedata::dtAssess, upper);
    FGrid2 = MakeGrid(quotedata::dtQuote, upper);
    uv->addWidget(FGrid1);
    uv->addWidget(FGrid2);
    FGrid2->hide();
    FAbstract = new TfrmStockAssessAbstract(splitter);
    QPalette pal = FAbstract->palette();
    pal.setColor(QPalette::Window, Bgr(kBackground));
    pal.setColor(QPalette::Base, Bgr(kBackground));
    FAbstract->setPalette(pal);
    FAbstract->setAutoFillBackground(true);
    splitter->addWidget(upper);
    splitter->addWidget(FAbstract);
    splitter->setSizes({169, 390});
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    for (QTreeWidget* grid : {FGrid1, FGrid2}) {
        connect(grid, &QTreeWidget::itemPressed, this, [this] { RowClicked(); });
        connect(grid, &QTreeWidget::currentItemChanged, this, [this] { RowClicked(); });
    }
    connect(FGrid2, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        const std::string code = AItem->data(0, kCodeRole).toString().toStdString();
        if (code.empty())
            return;
        if (FDeps.OpenChart)
            FDeps.OpenChart(code);
        if (FDeps.Manager)
            FDeps.Manager->GetStockAssess(code, 0, quotedata::dtAssess, "");
    });
}

TfrmStockAssess::~TfrmStockAssess() {
    // A reply still out finds no window.
    FReceiver->Window = nullptr;
}

quotedata::TOrvaneWindowHandle TfrmStockAssess::Handle() const { return FReceiver; }

QTreeWidget* TfrmStockAssess::Grid() const { return FMode == quotedata::dtQuote ? FGrid2 : FGrid1; }

void TfrmStockAssess::SetShowQuoteData(TQVDataType AMode) {
    FThread.check();
    FMode = AMode;
    FCurrentDate = 0;
    if (const auto caption = AssessCaption(AMode))
        FBaseCaption = *caption;
    setWindowTitle(Q(FBaseCaption));
    FGrid2->setVisible(AMode == quotedata::dtQuote);
    FGrid1->setVisible(AMode != quotedata::dtQuote);
}

void TfrmStockAssess::SetSecurityID(const std::string& ACode) {
    FThread.check();
    std::string caption = FBaseCaption;
    if (!ACode.empty()) {
        const std::string name = FDeps.NameOf ? FDeps.NameOf(ACode) : std::string();
        caption += " - " + ACode + "[" + (name.empty() ? ACode : name) + "]";
    }
    setWindowTitle(Q(caption));
    if (ACode != FSecurityID)
        FSecurityID = ACode;
}

void TfrmStockAssess::SetDataList(std::vector<TZrReportItem> AList) {
    FThread.check();
    FillGrid(std::move(AList));
}

void TfrmStockAssess::Refresh() {
    FThread.check();
    if (FMode == quotedata::dtAssess)
        LoadAssessList();
    else
        FillGrid(FList);
}

void TfrmStockAssess::LoadAssessList() {
    FList.clear();
    FRows.clear();
    FFilling = true;
    FGrid1->clear();
    FFilling = false;
    const auto item = FDeps.Manager ? FDeps.Manager->GetOrvane(FSecurityID) : nullptr;
    if (!item) {
        FillGrid({});
        return;
    }
    FListItem = item;
    if (!item->RequestData(quotedata::kOrvaneAssessList, Handle(), {"", "1000", "1", "", "", "", ""}, nullptr))
        return;  // the rows come with the reply
    FillGrid(item->GetOrvaneListData(quotedata::kOrvaneAssessList, quotedata::dtAssess)
                 .value_or(std::vector<TZrReportItem>{}));
}

void TfrmStockAssess::FillGrid(std::vector<TZrReportItem> AList) {
    FList = std::move(AList);
    const TAssessRows rows = AssessRows(FList, FMode, FCurrentDate, FSecurityID, FOrgStr, FDeps.Now());
    FRows = rows.Rows;
    QTreeWidget* grid = Grid();
    const TAssessColumns c = AssessColumns(FMode);
    FFilling = true;
    grid->setSortingEnabled(false);
    grid->clear();
    QTreeWidgetItem* chosen = nullptr;
    if (FRows.empty()) {
        auto* row = new TAssessRow(c.Price);
        row->setText(c.Title, QString::fromUtf8(kNoData));
        grid->addTopLevelItem(row);
    }
    const auto nameOf = [this](const std::string& ACode) { return FDeps.NameOf ? FDeps.NameOf(ACode) : std::string(); };
    for (std::size_t i = 0; i < FRows.size(); ++i) {
        const auto cells = AssessCells(FRows[i], FMode, nameOf);
        auto* row = new TAssessRow(c.Price);
        for (int col = 1; col < c.Count; ++col)
            row->setText(col, Q(cells[static_cast<std::size_t>(col)]));
        row->setText(c.Type, QStringLiteral("研究机构"));
        if (FMode != quotedata::dtQuote && FRows[i].FRPAssessStr.empty())
            row->setText(c.Rating, QStringLiteral("******"));
        for (int col : {c.Rating, c.Price, c.Change})
            row->setTextAlignment(col, Qt::AlignCenter);
        row->setData(0, kIdRole, Q(FRows[i].FRPID));
        row->setData(0, kCodeRole, Q(FRows[i].FRPZelmCode));
        grid->addTopLevelItem(row);
        if (static_cast<int>(i) == rows.Chosen)
            chosen = row;
    }
    grid->setSortingEnabled(true);
    FFilling = false;
    if (chosen) {
        grid->setCurrentItem(chosen);
        grid->scrollToItem(chosen);
        SetCurrentReportID(FRows[static_cast<std::size_t>(rows.Chosen)].FRPID);
    }
}

const TZrReportItem* TfrmStockAssess::FindReportItem(const std::string& AID) const {
    for (const TZrReportItem& item : FList)
        if (item.FRPID == AID)
            return &item;
    return nullptr;
}

void TfrmStockAssess::RowClicked() {
    if (FFilling)
        return;
    if (QTreeWidgetItem* item = Grid()->currentItem())
        SetCurrentReportID(item->data(0, kIdRole).toString().toStdString());
}

void TfrmStockAssess::SetCurrentReportID(const std::string& AID) {
    FThread.check();
    if (AID.empty() || AID == FCurrentRepID)
        return;
    FCurrentRepID = AID;
    const TZrReportItem* item = FindReportItem(AID);
    if (!item) {
        FAbstract->CleanAbstractText();
        return;
    }
    // A view shown before needs no second reply.
    if (FAbstract->DownloadReport(*item))
        return;
    if (!FDeps.HasRight || !FDeps.HasRight()) {
        FAbstract->SetReportReturnValue("", *item);
        return;
    }
    const auto research = FDeps.Manager ? FDeps.Manager->GetOrvane(AID) : nullptr;
    FSummaryItem = research;
    if (research && research->RequestData(quotedata::kOrvaneSummary, Handle(), {AID}, nullptr))
        ShowReportDetail(research->GetOrvanestringData(quotedata::kOrvaneSummary));
}

void TfrmStockAssess::ShowReportDetail(const std::string& AText) {
    if (const TZrReportItem* item = FindReportItem(FCurrentRepID))
        FAbstract->SetReportReturnValue(AText, *item);
}

void TfrmStockAssess::HandleDataMessage(std::uint32_t ARequestID) {
    FThread.check();
    if (!FDeps.Manager)
        return;
    if (ARequestID == quotedata::kOrvaneAssessList) {
        if (const auto item = FListItem ? FListItem : FDeps.Manager->GetOrvane(FSecurityID))
            if (auto list = item->GetOrvaneListData(quotedata::kOrvaneAssessList, FMode))
                SetDataList(std::move(*list));
        update();
    } else if (ARequestID == quotedata::kOrvaneSummary) {
        if (const auto item = FSummaryItem ? FSummaryItem : FDeps.Manager->GetOrvane(FCurrentRepID))
            ShowReportDetail(item->GetOrvanestringData(quotedata::kOrvaneSummary));
    }
}

void TfrmStockAssess::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
        RowClicked();
        return;
    }
    QDialog::keyPressEvent(AEvent);  // Escape closes
}

// ---- The hook ----

TOrvaneWindowsQt::TOrvaneWindowsQt(TfrmStockAssess::TDeps ADeps) : FManager(ADeps.Manager), FDeps(std::move(ADeps)) {
    FDeps.Manager.reset();
}

TfrmStockAssess* TOrvaneWindowsQt::Assess() {
    QPointer<TfrmStockAssess>& w = Showing();
    if (w)
        return w;
    TfrmStockAssess::TDeps deps = FDeps;
    deps.Manager = FManager.lock();
    if (!deps.Manager)
        return nullptr;
    w = new TfrmStockAssess(std::move(deps), QApplication::activeWindow());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    return w;
}

quotedata::TOrvaneWindowHandle TOrvaneWindowsQt::AssessWindow() {
    TfrmStockAssess* w = Assess();
    return w ? w->Handle() : quotedata::TOrvaneWindowHandle();
}

void TOrvaneWindowsQt::ShowAssess(const TAssess& AAssess) {
    TfrmStockAssess* w = Assess();
    if (!w)
        return;
    if (AAssess.Mode == quotedata::dtAssess)
        w->SetOrgStr(AAssess.OrgStr);
    w->SetShowQuoteData(AAssess.Mode);
    w->SetCurrentDate(AAssess.Date);
    w->SetSecurityID(AAssess.ZelmCode);
    if (AAssess.Mode != quotedata::dtAssess) {
        w->SetOrgStr(AAssess.OrgStr);
        w->SetListItem(AAssess.Item);
        w->SetDataList(AAssess.Data);
    }
    w->Refresh();
    if (!w->isVisible())
        w->show();
    w->raise();
    w->activateWindow();
}

void TOrvaneWindowsQt::ShowRadarHint(const std::string& AZelmCode, const std::string& AText) {
    const std::weak_ptr<quotedata::IOrvaneManager> manager = FManager;
    auto* hint = new TfrmRadarHint(
        [manager](const std::string& ATime, const std::string& ACode, TQVDataType AMode, const std::string& AOrg) {
            if (const auto m = std::dynamic_pointer_cast<TZrOrvaneManagerImpl>(manager.lock()))
                m->RadarClick(ATime, ACode, AMode, AOrg);
        },
        [manager, right = FDeps.HasRight, plovan = FDeps.IsPlovan] {
            ShowRadarSetting({manager.lock(), right, plovan});
        });
    hint->ShowMessage(AZelmCode, FDeps.NameOf ? FDeps.NameOf(AZelmCode) : std::string(), AText);
}

void TOrvaneWindowsQt::ShowRadarSettings() {
    ShowRadarSetting({FManager.lock(), FDeps.HasRight, FDeps.IsPlovan}, true);
}

void TOrvaneWindowsQt::ShowMobileSettings() {
    if (FUiDeps)
        ShowQVMobileSetting(FUiDeps());
}

TfrmStockAssess* ShowingStockAssess() { return Showing().data(); }

std::shared_ptr<TOrvaneWindowsQt> MakeOrvaneWindows(IZrContext* AContext,
                                                    std::shared_ptr<quotedata::IOrvaneManager> AManager) {
    TfrmStockAssess::TDeps deps;
    deps.Manager = AManager;
    // The context outlives the add-in's data centre and its windows.
    deps.HasRight = [AContext] {
        const ZrPtr<IZrPrincipal> p = AContext ? AContext->GetPrincipal() : nullptr;
        return p && p->IsAuthorized(kOrvaneRight);
    };
    deps.IsPlovan = [AContext] {
        const ZrPtr<IZrUser> user = AContext ? AContext->GetUser() : nullptr;
        return user && IsPlovanRole(user->GetRole());
    };
    deps.NameOf = [AContext](const std::string& ACode) {
        const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
        const ZrPtr<IZrSecurity> sec = cache ? cache->GetSecurity(ACode) : nullptr;
        return sec ? sec->GetStockName() : std::string();
    };
    deps.OpenChart = [AContext](const std::string& ACode) {
        const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
        const ZrPtr<IHQGlobalCommand> hq =
            cache ? zrCacheGet<IHQGlobalCommand>(cache.get(), core::kHQGlobalCommandKey) : nullptr;
        if (!hq)
            return;
        hq->CreateHQForm();
        hq->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(ACode), ZrVariant(std::string("Minute"))});
        hq->DoHQCommand("HQCMD_CLEANUNDOHIS", {});
    };
    auto windows = std::make_shared<TOrvaneWindowsQt>(std::move(deps));
    windows->SetUiDeps([AContext, weak = std::weak_ptr<quotedata::IOrvaneManager>(AManager)] {
        return OrvaneUiDepsOf(AContext, weak.lock());
    });
    return windows;
}

}  // namespace research::ui
