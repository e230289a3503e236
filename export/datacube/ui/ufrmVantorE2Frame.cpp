/*
 * Builds the form that exports quotation series for chosen securities and runs the export as a
 * chain of steps. The controls write to FE2Config through their signals; btnExportClick completes
 * it, asks for a target and locks the form. FRequestLimitData then checks the request, its
 * finished event makes one command per code, FVantorE2Download fetches them one after another, and
 * FE2ExportFile writes E2List to disk in slices. Each stage starts the next, so a stage that ends
 * the chain has to reach SetIdle(true), or the form stays locked. InitData prepares the form
 * before each use.
 */
#include "export/datacube/ui/ufrmVantorE2Frame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"
#include "core/sector/uZrToolsSector.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/datacube/uZrDCType.h"
#include "export/datacube/uZrVantorE2Logger.h"
#include "export/writers/ExportHost.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "widgets/pages/SectorItems.h"

namespace datacube::ui {

namespace fs = std::filesystem;

namespace {

// The most rows lbSelected may hold. CheckCodeLimit is asked before a row is added, so 299 rows
// still take one more and 300 take none.
constexpr int kMaxCodes = 300;
constexpr const char* kHelpDocument = "Tarsk行情序列使用说明.pdf";
// The order is a contract: a row's index plus one is E2ExportType, which E2LayoutPicture,
// MakeE2ExportFile and TE2FormSettings use. A layout inserted in the middle would change the
// meaning of the numbers after it.
const char* const kLayouts[] = {"逐股输出", "顺序输出", "多股输出(品种×时间)", "多股输出(时间×品种)"};

// The length is passed along, so a view into a longer text, with no null at its end, converts
// correctly.
QString Q(std::string_view AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }
std::string S(const QString& AText) { return AText.toStdString(); }

// A QDate has no time of day, so the value made here is the start of that date. ToQDate in turn
// drops any time that a TDateTime carries.
TDateTime ToDateTime(const QDate& ADate) { return core::format::EncodeDate(ADate.year(), ADate.month(), ADate.day()); }
QDate ToQDate(TDateTime ADate) {
    int y = 0, m = 0, d = 0;
    core::format::DecodeDate(ADate, y, m, d);
    return QDate(y, m, d);
}
// Today in the servers' zone.
TDateTime Today() {
    // Counted from UTC plus eight hours, so the zone set on the PC has no effect: at 17:00 UTC on
    // 1 March the result is already 2 March.
    const QDate d = QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date();
    return ToDateTime(d);
}

// A small table drawn for each layout: what its rows and columns hold.
void DrawGrid(QPainter& p, const QRect& r, const std::vector<std::vector<QString>>& cells) {
    // The first row sets the number of columns and cells[i][j] is read without a test, so no row
    // may be shorter than the first. Blank cells are passed as empty strings.
    const int rows = static_cast<int>(cells.size());
    const int cols = rows ? static_cast<int>(cells.front().size()) : 0;
    if (!rows || !cols)
        return;
    // Whole-number division keeps the cells equal and leaves the remainder blank: 256 by 92 with 4
    // columns and 3 rows gives cells of 64 by 30, with 2 pixels over at the bottom.
    const int w = r.width() / cols, h = r.height() / rows;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const QRect c(r.left() + j * w, r.top() + i * h, w, h);
            p.fillRect(c, i == 0 ? QColor(0xDD, 0xE6, 0xF2) : Qt::white);
            p.setPen(QColor(0x80, 0x80, 0x80));
            // With a one-pixel pen drawRect paints one pixel beyond the given width and height, so
            // the rectangle is shrunk by one to keep the border inside its own cell.
            p.drawRect(c.adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            p.drawText(c, Qt::AlignCenter, cells[i][j]);
        }
}

}  // namespace

// Draws the legend for the layout numbers that E2ExportType holds. Numbers other than 1, 2 and 3
// get the picture of layout 4, so there is no blank result for an unexpected value.
QPixmap E2LayoutPicture(int ALayout) {
    QPixmap pm(260, 96);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont f = p.font();
    // Sized in pixels, not points, because the picture has a fixed size: the five rows of layout 4
    // are just 18 pixels high.
    f.setPixelSize(10);
    p.setFont(f);
    const QRect r(2, 2, 256, 92);
    switch (ALayout) {
        case 1:
            DrawGrid(
                p, r,
                {{"代码", "简称", "日期", "指标"}, {"股票1", "名称", "日期1", "值"}, {"股票1", "名称", "日期2", "值"}});
            break;
        case 2:
            DrawGrid(p, r,
                     {{"代码", "简称", "日期", "指标"},
                      {"股票1", "名称", "日期1", "值"},
                      {"股票1", "名称", "日期2", "值"},
                      {"股票2", "名称", "日期1", "值"}});
            break;
        case 3:
            DrawGrid(p, r,
                     {{"代码", "简称", "指标1", "指标1"},
                      {"", "", "日期1", "日期2"},
                      {"股票1", "名称", "值", "值"},
                      {"股票2", "名称", "值", "值"}});
            break;
        default:
            DrawGrid(p, r,
                     {{"", "股票1", "股票2"},
                      {"", "名称", "名称"},
                      {"", "指标1", "指标1"},
                      {"日期1", "值", "值"},
                      {"日期2", "值", "值"}});
            break;
    }
    return pm;
}

TfrmVantorE2Frame::TfrmVantorE2Frame(QWidget* AParent) : QWidget(AParent) {
    setObjectName("TfrmVantorE2Frame");
    // The controls come first: the callbacks set below reach the progress bar and its label
    // through these pointers, which must be set before a worker can report.
    BuildControls();
    for (TZrVantorWorker* w :
         {static_cast<TZrVantorWorker*>(&FRequestLimitData), static_cast<TZrVantorWorker*>(&FVantorE2Download)}) {
        w->Window().setHostExecutor(&core::QtLoopHostPost, nullptr);
        w->OnProgress = [this](const void* s, int p, const std::string& h) { ShowProgress(s, p, h); };
        w->OnCloseProgress = [this](const void*) { CloseProgress(); };
        // Looked up at each call, so a pool set on the frame after construction is still used, and
        // otherwise the one of the context present at that moment. With no context the worker gets
        // null.
        w->Pool = [this]() -> ZrPtr<IZrCommPool> {
            if (Pool)
                return Pool();
            const ZrPtr<IZrContext> context = DCContext();
            return context ? context->GetCommPool() : nullptr;
        };
    }
    FRequestLimitData.Host = &FHost;
    FVantorE2Download.Host = &FHost;
    // The two finished events link the chain: the check leads to BuildQuotationCommands, which
    // starts the first download, and each finished download leads to DownloadFinished, which
    // starts the next one or the file export.
    FRequestLimitData.OnFinishedEvent = [this](const void*) { BuildQuotationCommands(); };
    FVantorE2Download.OnFinishedEvent = [this](const void*) { DownloadFinished(); };
    // The downloader gets pointers to the frame's own lists. They are cleared and refilled from
    // run to run, but must not go before the worker is stopped.
    FVantorE2Download.ContextList = &E2List;
    FVantorE2Download.ComandList = &FComandList;

    // Questions of the workers and the export files go through these.
    // The dialogs are the frame's children, made on the heap and watched
    // through their loops: a frame freed meanwhile (its page closed, a
    // log-off) takes them along, and the answer is then a cancel.
    Dialogs.SaveFile = [this](const std::string& ADir, const std::string& AFilter,
                              const std::string& ASuffix) -> std::optional<std::string> {
        auto* dialog = new QFileDialog(this, Q("另存为"), Q(ADir), Q(AFilter));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        // The dialog asks nothing about a file that exists already; its path comes back like a new
        // one.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        // The suffix arrives with its dot and is passed on without it: ".xls" becomes "xls".
        dialog->setDefaultSuffix(Q(ASuffix).mid(1));
        return ChosenPath(dialog);
    };
    Dialogs.Folder = [this](const std::string& ADir) -> std::optional<std::string> {
        auto* dialog = new QFileDialog(this, Q("选择目录"), Q(ADir));
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        return ChosenPath(dialog);
    };
    // A message waits for nothing.
    Dialogs.Message = [this](const std::string& AText) {
        core::ui::OpenBox(this, core::ui::BoxKind::Information, Q(kE2Caption), Q(AText), 0, nullptr);
    };
    Dialogs.Confirm = [this](const std::string& AText) { return core::ui::AskYesNo(this, Q(kE2Caption), Q(AText)); };
    Dialogs.Ask = [this](const std::string& AText, bool AWithAll) {
        // Without AWithAll the caller can get just Yes or No, so a box that ends without an answer
        // counts as No. With it the same end gives Cancel, which differs from a plain No.
        int buttons = QMessageBox::Yes | QMessageBox::No;
        if (AWithAll)
            buttons |= QMessageBox::Cancel | QMessageBox::YesToAll;
        switch (core::ui::AskBox(this, core::ui::BoxKind::Question, Q(kE2Caption), Q(AText), buttons)) {
            case QMessageBox::Yes:
                return TE2Answer::Yes;
            case QMessageBox::YesToAll:
                return TE2Answer::All;
            case QMessageBox::No:
                return TE2Answer::No;
            default:
                // Cancelled, or the frame went: the export stops.
                return AWithAll ? TE2Answer::Cancel : TE2Answer::No;
        }
    };
    Dialogs.Open = [](const fs::path& APath) { exportwriters::ExportHost().OpenDocument(APath); };
}

// Runs the dialog and takes over its disposal. No result means that the dialog went with the frame
// during its loop, so neither may be touched and there is nothing to delete. Otherwise the path is
// copied out first and the dialog deleted here, whether it was accepted or cancelled.
std::optional<std::string> TfrmVantorE2Frame::ChosenPath(QFileDialog* ADialog) {
    const std::optional<int> result = core::ui::ExecWatched(ADialog, true);
    if (!result)
        return std::nullopt;
    std::optional<std::string> path;
    if (*result == QDialog::Accepted && !ADialog->selectedFiles().isEmpty())
        path = S(ADialog->selectedFiles().front());
    delete ADialog;
    return path;
}

// Brings the writers' message boxes to the frame's own dialogs. A yes-no question goes to Confirm
// and counts as No when no handler is set; other button sets show the text as a plain message and
// answer Ok at once. Title and icon are not used.
exportwriters::TMsgResult TfrmVantorE2Frame::TDialogsHost::MessageBox(const std::string& AText, const std::string&,
                                                                      exportwriters::TMsgIcon,
                                                                      exportwriters::TMsgButtons AButtons) {
    if (AButtons == exportwriters::TMsgButtons::YesNo)
        return FFrame.Dialogs.Confirm && FFrame.Dialogs.Confirm(AText) ? exportwriters::TMsgResult::Yes
                                                                       : exportwriters::TMsgResult::No;
    FFrame.Message(AText);
    return exportwriters::TMsgResult::Ok;
}

void TfrmVantorE2Frame::TDialogsHost::OpenDocument(const fs::path& AFile) {
    if (FFrame.Dialogs.Open)
        FFrame.Dialogs.Open(AFile);
}

// Both workers hold callbacks that capture the frame and pointers to its lists, so they are
// stopped here, while those members still exist.
TfrmVantorE2Frame::~TfrmVantorE2Frame() {
    FRequestLimitData.Stop();
    FVantorE2Download.Stop();
}

void TfrmVantorE2Frame::BuildControls() {
    auto* root = new QVBoxLayout(this);
    // Wraps a handler so that it runs through core::Guarded. The wrapper takes no arguments, which
    // lets it be connected to signals that carry some; Qt then drops them.
    const auto guarded = [this](auto f) { return [this, f] { core::Guarded(this, f); }; };

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(Q("  证券类型："), this));
    cbSelectType = new QComboBox(this);
    cbSelectType->setObjectName("cbSelectType");
    cbSelectType->addItems({Q(kClassStocks), Q(kClassFunds), Q(kClassIndexes)});
    top->addWidget(cbSelectType);
    top->addStretch();
    btnHelpDoc = new QPushButton(Q("使用帮助"), this);
    btnHelpDoc->setObjectName("btnHelpDoc");
    top->addWidget(btnHelpDoc);
    root->addLayout(top);

    auto* choose = new QHBoxLayout;
    auto* rangeBox = new QVBoxLayout;
    rangeBox->addWidget(new QLabel(Q("范围"), this));
    tvRange = new QTreeWidget(this);
    tvRange->setObjectName("tvRange");
    tvRange->setHeaderHidden(true);
    tvRange->setFixedSize(170, 330);
    rangeBox->addWidget(tvRange);
    rangeBox->addStretch();
    choose->addLayout(rangeBox);
    auto* waitBox = new QVBoxLayout;
    auto* waitHead = new QHBoxLayout;
    waitHead->addWidget(new QLabel(Q("待选"), this));
    lblWaitSelect = new QLabel(this);
    lblWaitSelect->setObjectName("lblWaitSelect");
    waitHead->addWidget(lblWaitSelect);
    waitBox->addLayout(waitHead);
    lbWaitSelect = new QListWidget(this);
    lbWaitSelect->setObjectName("lbWaitSelect");
    lbWaitSelect->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbWaitSelect->setSortingEnabled(true);
    lbWaitSelect->setFixedSize(170, 330);
    waitBox->addWidget(lbWaitSelect);
    waitBox->addStretch();
    choose->addLayout(waitBox);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    btSelect = new QPushButton(">", this);
    btSelectALl = new QPushButton(">>", this);
    btUnSelect = new QPushButton("<", this);
    btUnSelectAll = new QPushButton("<<", this);
    for (QPushButton* b : {btSelect, btSelectALl, btUnSelect, btUnSelectAll}) {
        b->setFixedWidth(36);
        b->setAutoDefault(false);
        moves->addWidget(b);
    }
    moves->addStretch();
    choose->addLayout(moves);
    auto* selBox = new QVBoxLayout;
    auto* selHead = new QHBoxLayout;
    selHead->addWidget(new QLabel(Q("选中"), this));
    lblSelected = new QLabel(this);
    lblSelected->setObjectName("lblSelected");
    selHead->addWidget(lblSelected);
    selBox->addLayout(selHead);
    lbSelected = new QListWidget(this);
    lbSelected->setObjectName("lbSelected");
    lbSelected->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Each row starts with its code, so sorting by text also sorts by code. SelectedCodes reads
    // the rows from top to bottom, and the downloads follow that order.
    lbSelected->setSortingEnabled(true);
    lbSelected->setFixedSize(170, 306);
    selBox->addWidget(lbSelected);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(Q("输入代码"), this));
    edCode = new QLineEdit(this);
    edCode->setObjectName("edCode");
    codeRow->addWidget(edCode);
    selBox->addLayout(codeRow);
    selBox->addStretch();
    choose->addLayout(selBox);

    auto* settings = new QVBoxLayout;
    auto* dates = new QGroupBox(this);
    auto* dg = new QGridLayout(dates);
    dg->addWidget(new QLabel(Q("开始日期"), dates), 0, 0);
    rbtFirstOfferTime = new QRadioButton(Q("上市日"), dates);
    rbtBeginTime = new QRadioButton(dates);
    dtpBeginTime = new QDateEdit(dates);
    dg->addWidget(rbtFirstOfferTime, 0, 1);
    dg->addWidget(rbtBeginTime, 0, 2);
    dg->addWidget(dtpBeginTime, 0, 3);
    dg->addWidget(new QLabel(Q("结束日期"), dates), 1, 0);
    RzRadioButton9 = new QRadioButton(Q("最  新"), dates);
    RzRadioButton10 = new QRadioButton(dates);
    dtpEndTime = new QDateEdit(dates);
    dg->addWidget(RzRadioButton9, 1, 1);
    dg->addWidget(RzRadioButton10, 1, 2);
    dg->addWidget(dtpEndTime, 1, 3);
    for (QDateEdit* d : {dtpBeginTime, dtpEndTime}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    // The four date radios share one parent, and Qt makes radio buttons of one parent exclude each
    // other. Separate groups let the begin and the end each keep a choice.
    auto* beginGroup = new QButtonGroup(dates);
    beginGroup->addButton(rbtFirstOfferTime);
    beginGroup->addButton(rbtBeginTime);
    auto* endGroup = new QButtonGroup(dates);
    endGroup->addButton(RzRadioButton9);
    endGroup->addButton(RzRadioButton10);
    dg->addWidget(new QLabel(Q("时间周期"), dates), 2, 0);
    cbPeriod = new QComboBox(dates);
    cbPeriod->setObjectName("cbPeriod");
    for (const char* p : kPeriodTexts)
        cbPeriod->addItem(Q(p));
    dg->addWidget(cbPeriod, 2, 1);
    settings->addWidget(dates);

    auto* funcs = new QGroupBox(Q("选择指标"), this);
    auto* fl = new QVBoxLayout(funcs);
    cgFuncs1 = new QGroupBox(funcs);
    cgFuncs1->setObjectName("cgFuncs1");
    // The box owns this layout. FillFuncBoxes casts it back to a QGridLayout without a test, so it
    // has to stay a grid.
    new QGridLayout(cgFuncs1);
    cgFuncs2 = new QGroupBox(funcs);
    cgFuncs2->setObjectName("cgFuncs2");
    new QGridLayout(cgFuncs2);
    for (QGroupBox* g : {cgFuncs1, cgFuncs2}) {
        g->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        g->layout()->setSpacing(5);
        fl->addWidget(g);
    }
    auto* quan = new QGridLayout;
    lblQuanType = new QLabel(Q("复权方式"), funcs);
    cbQuanType = new QComboBox(funcs);
    cbQuanType->setObjectName("cbQuanType");
    for (const char* q : kQuanTexts)
        cbQuanType->addItem(Q(q));
    lblQuanTime = new QLabel(Q("复权基点"), funcs);
    rbQuanOfferTime = new QRadioButton(Q("上市日"), funcs);
    rbQuanTimeNow = new QRadioButton(Q("区间首日"), funcs);
    auto* quanGroup = new QButtonGroup(funcs);
    quanGroup->addButton(rbQuanOfferTime);
    quanGroup->addButton(rbQuanTimeNow);
    quan->addWidget(lblQuanType, 0, 0);
    quan->addWidget(cbQuanType, 0, 1);
    quan->addWidget(lblQuanTime, 1, 0);
    quan->addWidget(rbQuanOfferTime, 1, 1);
    quan->addWidget(rbQuanTimeNow, 1, 2);
    fl->addLayout(quan);
    settings->addWidget(funcs);
    choose->addLayout(settings);
    root->addLayout(choose);

    auto* formats = new QGridLayout;
    // Makes one row of radios: caption in column 0, buttons from column 1 on. Both lists must be
    // equally long, as the text iterator moves on once per button. Each row gets a group of its
    // own, since all these buttons have the frame as parent and would otherwise exclude each other
    // across the rows.
    const auto radios = [this, formats](int ARow, const char* ACaption, std::initializer_list<QRadioButton**> AButtons,
                                        std::initializer_list<const char*> ATexts) {
        formats->addWidget(new QLabel(Q(ACaption), this), ARow, 0);
        auto* group = new QButtonGroup(this);
        int col = 1;
        auto text = ATexts.begin();
        for (QRadioButton** b : AButtons) {
            *b = new QRadioButton(Q(*text++), this);
            group->addButton(*b);
            formats->addWidget(*b, ARow, col++);
        }
    };
    radios(0, "时间格式", {&RzRadioButton1, &RzRadioButton2}, {"YYYY-MM-DD", "YYYYMMDD"});
    radios(1, "空值格式", {&rbtNull1, &RzRadioButton3, &RzRadioButton4, &RzRadioButton5}, {"--", "0", "N/A", "空"});
    // The numbers in the names do not follow the columns: RzRadioButton8 is CSV and RzRadioButton7
    // is DBF. UpdateFileTypeChoice depends on this pairing.
    radios(2, "文件格式", {&RzRadioButton6, &RzRadioButton8, &RzRadioButton7}, {"EXCEL", "CSV", "DBF"});
    formats->addWidget(new QLabel(Q("输出方式"), this), 3, 0);
    cbOutlook = new QComboBox(this);
    cbOutlook->setObjectName("cbOutlook");
    for (const char* l : kLayouts)
        cbOutlook->addItem(Q(l));
    formats->addWidget(cbOutlook, 3, 1, 1, 3);
    auto* legend = new QVBoxLayout;
    legend->addWidget(new QLabel(Q("图例"), this));
    imgExportType = new QLabel(this);
    imgExportType->setObjectName("imgExportType");
    legend->addWidget(imgExportType);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(formats);
    bottom->addLayout(legend);
    root->addLayout(bottom);

    auto* actions = new QHBoxLayout;
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName("lblProgress");
    actions->addWidget(ProgressBar1, 1);
    actions->addWidget(lblProgress, 1);
    btnExport = new QPushButton(Q("导出数据(&E)"), this);
    btnExport->setObjectName("btnExport");
    btnAbort = new QPushButton(Q("停止导出(&S)"), this);
    btnAbort->setObjectName("btnAbort");
    btnClose = new QPushButton(Q("关闭(&C)"), this);
    btnClose->setObjectName("btnClose");
    for (QPushButton* b : {btnExport, btnAbort, btnClose}) {
        b->setAutoDefault(false);
        actions->addWidget(b);
    }
    root->addLayout(actions);

    // The design state.
    rbtFirstOfferTime->setChecked(true);
    RzRadioButton9->setChecked(true);
    RzRadioButton1->setChecked(true);
    rbtNull1->setChecked(true);
    RzRadioButton6->setChecked(true);
    rbQuanOfferTime->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(dtpBeginTime), static_cast<QWidget*>(dtpEndTime),
                       static_cast<QWidget*>(rbQuanOfferTime), static_cast<QWidget*>(rbQuanTimeNow)})
        w->setEnabled(false);

    // Connected after the design state is set, so those first checks run no handler. The class and
    // layout boxes use activated, which fires for the user's choice and not for setCurrentIndex or
    // setCurrentText; code that sets them, such as InitData, has to do the follow-up work itself.
    connect(cbSelectType, &QComboBox::activated, this, guarded([this] { cbSelectTypeChange(); }));
    connect(btnHelpDoc, &QPushButton::clicked, this, guarded([this] { btnHelpDocClick(); }));
    connect(tvRange, &QTreeWidget::currentItemChanged, this, guarded([this] { tvRangeChange(); }));
    connect(btSelect, &QPushButton::clicked, this, guarded([this] { btSelectClick(false); }));
    connect(btSelectALl, &QPushButton::clicked, this, guarded([this] { btSelectClick(true); }));
    connect(btUnSelect, &QPushButton::clicked, this, guarded([this] { btUnSelectClick(false); }));
    connect(btUnSelectAll, &QPushButton::clicked, this, guarded([this] { btUnSelectClick(true); }));
    connect(lbWaitSelect, &QListWidget::itemDoubleClicked, this, guarded([this] { btSelectClick(false); }));
    connect(lbSelected, &QListWidget::itemDoubleClicked, this, guarded([this] { btUnSelectClick(false); }));
    // Unlike activated, this signal also fires when code changes the index, and ApplyFormSettings
    // relies on that to set E2Period. The periods must stand in the order of kPeriodTexts. The
    // range test covers -1, which Qt sends when no row is current.
    connect(cbPeriod, &QComboBox::currentIndexChanged, this, [this](int i) {
        static constexpr TKLinePeriod periods[] = {kpDay, kpWeek, kpMonth, kpYear};
        if (i >= 0 && i < 4)
            FE2Config.E2Period = periods[i];
    });
    // Index 0 is no adjustment, 1 forward, 2 backward. A move to backward starts again from the
    // listing date. E2QuanTime is written directly as well, since a radio that is already checked
    // sends no toggled signal.
    connect(cbQuanType, &QComboBox::currentIndexChanged, this, [this](int i) {
        FE2Config.E2QuanType = i == 2 ? eeQuanBackward : i == 1 ? eeQuanForward : eeQuanNone;
        if (i == 2) {
            rbQuanOfferTime->setChecked(true);
            FE2Config.E2QuanTime = E2ListingDate();
        }
        UpdateQuanControls();
    });
    connect(rbQuanOfferTime, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            FE2Config.E2QuanTime = E2ListingDate();
    });
    connect(rbQuanTimeNow, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            FE2Config.E2QuanTime = ToDateTime(dtpBeginTime->date());
    });
    // toggled fires for the button that goes off as well as for the one that goes on, so the off
    // case leaves at once and the partner's handler does the work.
    connect(rbtFirstOfferTime, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        dtpBeginTime->setEnabled(false);
        FE2Config.E2BeginTime = E2ListingDate();
    });
    connect(rbtBeginTime, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        dtpBeginTime->setEnabled(true);
        // An own begin date starts one month back: on 15 March it shows 15 February. The config is
        // written separately below, because setDate sends no signal when the date stays the same.
        dtpBeginTime->setDate(ToQDate(Today()).addMonths(-1));
        FE2Config.E2BeginTime = ToDateTime(dtpBeginTime->date());
    });
    // The picker also moves while the listing date is chosen, as in SetDefaultSettings. The test
    // keeps such a move from replacing the listing date in the config.
    connect(dtpBeginTime, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (rbtBeginTime->isChecked())
            FE2Config.E2BeginTime = ToDateTime(d);
    });
    connect(RzRadioButton9, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        dtpEndTime->setEnabled(false);
        FE2Config.E2EndTime = Today();
    });
    connect(RzRadioButton10, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        dtpEndTime->setEnabled(true);
        dtpEndTime->setDate(ToQDate(Today()));
        FE2Config.E2EndTime = ToDateTime(dtpEndTime->date());
    });
    connect(dtpEndTime, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (RzRadioButton10->isChecked())
            FE2Config.E2EndTime = ToDateTime(d);
    });
    // In this and the next two groups the caption itself is the stored value. Changing the text of
    // a button therefore changes what the export receives, and for the null and file types also
    // what ApplyFormSettings can match.
    for (QRadioButton* b : {RzRadioButton1, RzRadioButton2})
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
            if (on)
                FE2Config.E2TimeFormate = S(b->text().trimmed());
        });
    for (QRadioButton* b : {rbtNull1, RzRadioButton3, RzRadioButton4, RzRadioButton5})
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
            if (on)
                FE2Config.E2NullType = S(b->text().trimmed());
        });
    for (QRadioButton* b : {RzRadioButton6, RzRadioButton8, RzRadioButton7})
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
            if (on)
                FE2Config.E2ExportFileType = S(b->text().trimmed());
        });
    connect(cbOutlook, &QComboBox::activated, this, guarded([this] { cbOutlookChange(); }));
    connect(btnExport, &QPushButton::clicked, this, guarded([this] { btnExportClick(); }));
    connect(btnAbort, &QPushButton::clicked, this, guarded([this] { btnAbortClick(); }));
    connect(edCode, &QLineEdit::returnPressed, this, guarded([this] { ProcessInputSecurityID(); }));
}

std::string TfrmVantorE2Frame::ClassText() const { return S(cbSelectType->currentText()); }

// Replaces the indicator boxes with those of the given class. A deleted box leaves its parent and
// layout by itself, but the pointers in the list do not, so the list is cleared before it is
// refilled. New boxes are unticked, and the callers tick their defaults afterwards.
void TfrmVantorE2Frame::FillFuncBoxes(std::string_view AClass) {
    const TE2FuncBoxes boxes = E2FuncBoxesOf(AClass);
    const auto fill = [](QGroupBox* AGroup, std::vector<QCheckBox*>& AList, const std::vector<std::string>& ANames) {
        for (QCheckBox* b : AList)
            delete b;
        AList.clear();
        auto* grid = static_cast<QGridLayout*>(AGroup->layout());
        for (std::size_t i = 0; i < ANames.size(); ++i) {
            auto* b = new QCheckBox(Q(ANames[i]), AGroup);
            // Two boxes to a row, filled from left to right: the third name, i = 2, goes to row 1,
            // column 0.
            grid->addWidget(b, static_cast<int>(i / 2), static_cast<int>(i % 2));
            AList.push_back(b);
        }
    };
    fill(cgFuncs1, FFuncs1, boxes.Group1);
    fill(cgFuncs2, FFuncs2, boxes.Group2);
}

// Fills the tree with the sectors that suit the class; stocks and funds also get the user's own
// sectors, indexes do not. Without a context or cache the tree stays empty. Painting is off
// meanwhile, so the tree is drawn once when it is complete.
void TfrmVantorE2Frame::FillRangeTree(std::string_view AClass) {
    tvRange->setUpdatesEnabled(false);
    tvRange->clear();
    const ZrPtr<IZrContext> context = DCContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    if (cache) {
        widgets::TSectorTreeItems items(*tvRange);
        TZrBaseSectorCategorySet set = 0;
        if (AClass == kClassStocks)
            set = core::SectorCategoryBit(bscEquity) | core::SectorCategoryBit(bscUserDefined);
        else if (AClass == kClassFunds)
            set = core::SectorCategoryBit(bscFund) | core::SectorCategoryBit(bscUserDefined);
        else
            set = core::SectorCategoryBit(bscIndex);
        TZrSectorTools::FillSystemSectorTree(cache.get(), items, set, true);
    }
    tvRange->setUpdatesEnabled(true);
}

// Shows the securities of the sector whose name is the text of the current node. The list is
// cleared before the lookup, so an unknown sector or a missing cache leaves it empty instead of
// showing the rows of the node before.
void TfrmVantorE2Frame::tvRangeChange() {
    FThread.check();
    QTreeWidgetItem* node = tvRange->currentItem();
    if (!node)
        return;
    lbWaitSelect->setUpdatesEnabled(false);
    lbWaitSelect->clear();
    const ZrPtr<IZrContext> context = DCContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    const ZrPtr<IZrSector> sector = cache ? cache->GetSector(S(node->text(0))) : nullptr;
    if (sector) {
        const std::string cls = ClassText();
        for (const std::string& code : sector->GetElementAll()) {
            TZrDCSecurityInfo info;
            // Codes without security information and codes of another class are left out. The row
            // text, code[short name], is also the key: CodeOfItem takes the code from it, and the
            // duplicate tests compare it whole.
            if (GetDCSecurityInfo(code, info) && GetDCSecTypeName(code) == cls)
                lbWaitSelect->addItem(Q(info.FZelmCode + "[" + info.FShortName + "]"));
        }
    }
    lbWaitSelect->setUpdatesEnabled(true);
    UpdateListCounts();
}

// Nothing ties the labels to the lists, so code that adds or removes rows has to call this
// afterwards.
void TfrmVantorE2Frame::UpdateListCounts() {
    lblWaitSelect->setText(QString::fromUtf8("总数[%1]").arg(lbWaitSelect->count()));
    lblSelected->setText(QString::fromUtf8("总数[%1]").arg(lbSelected->count()));
}

// Returns true when the list is full, and has then already told the user, so it is no silent test.
// Ask it with the count before a row is added.
bool TfrmVantorE2Frame::CheckCodeLimit(int ACount) {
    if (ACount < kMaxCodes)
        return false;
    Message("证券代码个数超出" + std::to_string(kMaxCodes) + "个限制，请减少证券代码个数。");
    return true;
}

// Adds a row unless the same text is there. Neither the limit nor the count labels are handled
// here; that is left to the caller.
void TfrmVantorE2Frame::AddSelected(const QString& AItem) {
    if (lbSelected->findItems(AItem, Qt::MatchExactly).isEmpty())
        lbSelected->addItem(AItem);
}

// Adds the typed code to the selection. The tests run in order: room in the list, some text, a
// known code, not yet selected, and of the chosen class. Empty input ends silently; the other
// refusals show a message, clear the edit and give it the focus for another try.
void TfrmVantorE2Frame::ProcessInputSecurityID() {
    FThread.check();
    const auto fail = [this](const std::string& AText) {
        Message(AText);
        edCode->clear();
        edCode->setFocus();
    };
    if (CheckCodeLimit(lbSelected->count())) {
        edCode->clear();
        edCode->setFocus();
        return;
    }
    // Trimmed and turned to upper case before the lookup, so " abc " is looked up as "ABC".
    const std::string code = platform::text::asciiUpper(platform::text::trim(S(edCode->text())));
    if (code.empty())
        return;
    TZrDCSecurityInfo info;
    if (!GetDCSecurityInfo(code, info)) {
        fail("无效证券代码: [" + code + "]");
    } else {
        const QString item = Q(info.FZelmCode + "[" + info.FShortName + "]");
        const std::string cls = ClassText();
        if (!lbSelected->findItems(item, Qt::MatchExactly).isEmpty()) {
            fail("成份已存在: [" + code + "]，\r\n请重新输入。");
        } else if (GetDCSecTypeName(code) != cls) {
            fail("您输入的代码不属于" + cls + ",请输入" + cls + "代码！");
        } else {
            lbSelected->addItem(item);
            edCode->clear();
        }
    }
    UpdateListCounts();
}

// Called by the page's event filter for a key that types a character. The key goes to
// PickSecurity, and the code picked there takes the same path as one typed and confirmed with
// Enter. When nothing is picked, or no picker is set, the edit is emptied.
void TfrmVantorE2Frame::CodeEditKeyDown(QKeyEvent& AKey) {
    FThread.check();
    const ZrPtr<IZrSecurity> security = PickSecurity ? PickSecurity(AKey) : nullptr;
    if (!security) {
        edCode->clear();
        return;
    }
    edCode->setText(Q(security->GetZelmCode()));
    ProcessInputSecurityID();
}

// Moves the marked rows, or all of them, to the selection. A row that is already selected is
// skipped before the limit is asked, so it causes no message and stays where it is. When the list
// fills up on the way, the rows moved so far remain moved: with 298 selected and 5 marked, two go
// over, the third brings the message and three stay.
void TfrmVantorE2Frame::btSelectClick(bool AAll) {
    FThread.check();
    if (CheckCodeLimit(lbSelected->count()))
        return;
    std::vector<QListWidgetItem*> moved;
    for (int i = 0; i < lbWaitSelect->count(); ++i) {
        QListWidgetItem* item = lbWaitSelect->item(i);
        if (!AAll && !item->isSelected())
            continue;
        if (!lbSelected->findItems(item->text(), Qt::MatchExactly).isEmpty())
            continue;
        if (CheckCodeLimit(lbSelected->count()))
            break;
        lbSelected->addItem(item->text());
        moved.push_back(item);
    }
    // Deleted after the loop, because deleting an item takes it out of the list and shifts the
    // rows below it, which would make the loop skip some.
    for (QListWidgetItem* item : moved)
        delete item;
    UpdateListCounts();
}

// The way back: each removed row returns to the waiting list, even if the sector shown there does
// not hold it. A row that already waits is not added twice, but is still removed from the
// selection.
void TfrmVantorE2Frame::btUnSelectClick(bool AAll) {
    FThread.check();
    std::vector<QListWidgetItem*> moved;
    for (int i = 0; i < lbSelected->count(); ++i) {
        QListWidgetItem* item = lbSelected->item(i);
        if (!AAll && !item->isSelected())
            continue;
        if (lbWaitSelect->findItems(item->text(), Qt::MatchExactly).isEmpty())
            lbWaitSelect->addItem(item->text());
        moved.push_back(item);
    }
    for (QListWidgetItem* item : moved)
        delete item;
    lbWaitSelect->sortItems();
    UpdateListCounts();
}

// Puts the form and FE2Config back to their defaults. The pickers are set first, while their
// values do not yet matter, so that they show sensible dates when an own date is chosen.
void TfrmVantorE2Frame::SetDefaultSettings() {
    TE2FormSettings s;
    s.Begin = E2ListingDate();
    s.End = Today();
    dtpBeginTime->setDate(ToQDate(s.Begin));
    dtpEndTime->setDate(ToQDate(s.End));
    ApplyFormSettings(s);
    // ApplyFormSettings has filled FE2Config through its assignments and the controls' signals.
    // This reset drops all of that, so the three dates have to be written again below, while the
    // other fields start from the values of TConfig.
    FE2Config = TConfig();
    FE2Config.E2BeginTime = s.Begin;
    FE2Config.E2EndTime = s.End;
    FE2Config.E2QuanTime = E2ListingDate();
}

// Puts stored settings into both the controls and FE2Config. Checking a radio or setting a date
// runs its handler, which writes values of its own, so the config is assigned after the control in
// each step and the stored value wins.
void TfrmVantorE2Frame::ApplyFormSettings(const TE2FormSettings& s) {
    (s.BeginOwnDate ? rbtBeginTime : rbtFirstOfferTime)->setChecked(true);
    dtpBeginTime->setEnabled(s.BeginOwnDate);
    if (s.BeginOwnDate)
        dtpBeginTime->setDate(ToQDate(s.Begin));
    // Needed after the radio: turning on an own begin date makes the handler write the date of one
    // month ago.
    FE2Config.E2BeginTime = s.Begin;
    (s.EndOwnDate ? RzRadioButton10 : RzRadioButton9)->setChecked(true);
    dtpEndTime->setEnabled(s.EndOwnDate);
    if (s.EndOwnDate)
        dtpEndTime->setDate(ToQDate(s.End));
    FE2Config.E2EndTime = s.End;
    (s.TimeFormat == kDateFormatDashed ? RzRadioButton1 : RzRadioButton2)->setChecked(true);
    FE2Config.E2TimeFormate = s.TimeFormat;
    // The place of this line matters. A change to index 2 makes the handler tick the listing date
    // as base, so a stored 区间首日 has to be applied after it. It also follows the begin date,
    // because the handler of rbQuanTimeNow reads dtpBeginTime.
    cbQuanType->setCurrentIndex(s.QuanIndex);
    FE2Config.E2QuanType = s.QuanIndex == 2 ? eeQuanBackward : s.QuanIndex == 1 ? eeQuanForward : eeQuanNone;
    (s.QuanBaseListing ? rbQuanOfferTime : rbQuanTimeNow)->setChecked(true);
    // The signal of the combo box carries the period into FE2Config; there is no assignment for it
    // here.
    cbPeriod->setCurrentIndex(s.PeriodIndex);
    for (QRadioButton* b : {rbtNull1, RzRadioButton3, RzRadioButton4, RzRadioButton5})
        if (S(b->text()) == s.NullType)
            b->setChecked(true);
    FE2Config.E2NullType = s.NullType;
    for (QRadioButton* b : {RzRadioButton6, RzRadioButton8, RzRadioButton7})
        if (S(b->text()) == s.FileType)
            b->setChecked(true);
    FE2Config.E2ExportFileType = s.FileType;
    FE2Config.E2ExportType = s.ExportType;
    // The combo box counts from 0 and the export type from 1. This call does not send activated,
    // so the picture and the file type choice are left to the caller.
    cbOutlook->setCurrentIndex(s.ExportType - 1);
    FDirectoryName = s.Path;
    UpdateQuanControls();
}

// The reverse of ApplyFormSettings. Dates come from FE2Config and not from the pickers, since a
// picker shows some other date while 上市日 or 最新 is chosen.
TE2FormSettings TfrmVantorE2Frame::CurrentFormSettings() const {
    TE2FormSettings s;
    s.BeginOwnDate = !rbtFirstOfferTime->isChecked();
    s.Begin = FE2Config.E2BeginTime;
    s.EndOwnDate = !RzRadioButton9->isChecked();
    s.End = FE2Config.E2EndTime;
    s.TimeFormat = FE2Config.E2TimeFormate;
    s.QuanIndex = cbQuanType->currentIndex();
    s.QuanBaseListing = rbQuanOfferTime->isChecked();
    s.PeriodIndex = cbPeriod->currentIndex();
    // CollectConfig turns 空 into an empty text for the export. It is turned back here, because the
    // radio is found again by its caption.
    s.NullType = FE2Config.E2NullType.empty() ? "空" : FE2Config.E2NullType;
    s.FileType = FE2Config.E2ExportFileType;
    s.ExportType = FE2Config.E2ExportType;
    s.Path = FDirectoryName.string();
    return s;
}

// The settings are kept per user. A UserId set on the frame takes the place of the signed-in one.
fs::path TfrmVantorE2Frame::SettingsFile() const { return E2SettingsFile(UserId ? UserId() : GetDCUserID()); }

// Prepares the form for the class in FE2SecType; the page calls it on each show that is not
// spontaneous. An unknown class leaves everything as it is. The order counts: the class box first,
// as ClassText is read from it, then the defaults, and the stored settings over them.
void TfrmVantorE2Frame::InitData() {
    FThread.check();
    const char* cls = nullptr;
    switch (FE2SecType) {
        case kSecTypeStocks:
            cls = kClassStocks;
            break;
        case kSecTypeFunds:
            cls = kClassFunds;
            break;
        case kSecTypeIndexes:
            cls = kClassIndexes;
            break;
        default:
            return;
    }
    cbSelectType->setCurrentText(Q(cls));
    FillFuncBoxes(cls);
    // The adjustment controls and the second indicator group are hidden for indexes, so no box of
    // that group is ticked for them below.
    const bool index = FE2SecType == kSecTypeIndexes;
    for (QWidget* w : {static_cast<QWidget*>(lblQuanType), static_cast<QWidget*>(lblQuanTime),
                       static_cast<QWidget*>(cbQuanType), static_cast<QWidget*>(rbQuanOfferTime),
                       static_cast<QWidget*>(rbQuanTimeNow), static_cast<QWidget*>(cgFuncs2)})
        w->setVisible(!index);
    SetDefaultSettings();
    for (QCheckBox* b : FFuncs1)
        b->setChecked(true);
    if (!index)
        for (QCheckBox* b : FFuncs2)
            if (b->text() == Q("成交量") || b->text() == Q("成交金额"))
                b->setChecked(true);
    FillRangeTree(cls);
    if (edCode->isEnabled())
        edCode->setFocus();
    btnAbort->setEnabled(false);
    ProgressBar1->setVisible(false);
    lblProgress->clear();
    FDirectoryName.clear();
    // The defaults just set are handed to LoadE2Settings, so a field that it does not write keeps
    // its default. The directory was cleared before this for the same reason.
    TE2FormSettings s = CurrentFormSettings();
    LoadE2Settings(SettingsFile(), Today(), s);
    ApplyFormSettings(s);
    // setCurrentIndex on the layout box has run no handler, so the two things that cbOutlookChange
    // does after storing the type are done here.
    UpdateFileTypeChoice();
    ShowLayoutPicture();
    // Measured once the boxes are in place; cbSelectTypeChange needs it to size the group for
    // indexes.
    FFuncHeight = cgFuncs1->sizeHint().height();
    UpdateListCounts();
}

// Runs when the user picks another class. It refills the indicators and sectors and ticks the
// default indicators, but leaves the dates, period and formats as they were.
void TfrmVantorE2Frame::cbSelectTypeChange() {
    FThread.check();
    const std::string cls = ClassText();
    FillFuncBoxes(cls);
    const bool index = cls == kClassIndexes;
    for (QCheckBox* b : FFuncs1)
        b->setChecked(true);
    // Ticks by position, not by caption; the size test covers a class with fewer than two boxes in
    // this group.
    if (!index)
        for (std::size_t i = 0; i < FFuncs2.size() && i < 2; ++i)
            FFuncs2[i]->setChecked(true);
    FillRangeTree(cls);
    // Both lists still hold rows of the former class. SelectedCodes does not compare classes, so
    // rows left here would go into a request built with the indicators of the new one.
    lbWaitSelect->clear();
    lbSelected->clear();
    UpdateListCounts();
    for (QWidget* w : {static_cast<QWidget*>(lblQuanType), static_cast<QWidget*>(lblQuanTime),
                       static_cast<QWidget*>(cbQuanType), static_cast<QWidget*>(rbQuanOfferTime),
                       static_cast<QWidget*>(rbQuanTimeNow), static_cast<QWidget*>(cgFuncs2)})
        w->setVisible(!index);
    // With the second group hidden, the first gets a minimum of its measured height plus 20
    // pixels; the other classes go back to no minimum.
    cgFuncs1->setMinimumHeight(index ? FFuncHeight + 20 : 0);
}

// The base can be chosen only for backward adjustment, index 2, and only while no export runs.
// FBusy must be up to date before the call, which is why SetControlsEnabled sets it first.
void TfrmVantorE2Frame::UpdateQuanControls() {
    const bool backward = cbQuanType->currentIndex() == 2;
    rbQuanOfferTime->setEnabled(backward && !FBusy);
    rbQuanTimeNow->setEnabled(backward && !FBusy);
}

// DBF is offered for layouts 1 and 2 alone. If it is ticked when layout 3 or 4 is chosen, the
// choice moves to EXCEL, and the signal of that radio writes it to FE2Config. Going back to layout
// 1 makes DBF available again but does not tick it.
void TfrmVantorE2Frame::UpdateFileTypeChoice() {
    const bool dbf = FE2Config.E2ExportType == 1 || FE2Config.E2ExportType == 2;
    RzRadioButton7->setEnabled(dbf);
    if (!dbf && RzRadioButton7->isChecked())
        RzRadioButton6->setChecked(true);
}

void TfrmVantorE2Frame::ShowLayoutPicture() { imgExportType->setPixmap(E2LayoutPicture(FE2Config.E2ExportType)); }

void TfrmVantorE2Frame::cbOutlookChange() {
    FThread.check();
    // Stored before the two calls below, as both read the layout from FE2Config and not from the
    // box.
    FE2Config.E2ExportType = cbOutlook->currentIndex() + 1;
    ShowLayoutPicture();
    UpdateFileTypeChoice();
}

void TfrmVantorE2Frame::Message(const std::string& AText) {
    if (Dialogs.Message)
        Dialogs.Message(AText);
}

// Takes the code from each row and leaves out those that no longer resolve. The result can
// therefore be shorter than the list, or empty, even after CheckBeforeExport has passed.
std::vector<std::string> TfrmVantorE2Frame::SelectedCodes() const {
    std::vector<std::string> codes;
    for (int i = 0; i < lbSelected->count(); ++i) {
        const std::string code = CodeOfItem(S(lbSelected->item(i)->text()));
        TZrDCSecurityInfo info;
        if (GetDCSecurityInfo(code, info))
            codes.push_back(code);
    }
    return codes;
}

// Refuses to start without a security or an indicator, or while a part of the former run is still
// at work. The last case is possible because btnAbortClick unlocks the form without testing the
// states; starting again would reuse a busy worker. Each refusal gives its own message, and the
// first one that applies ends the test.
bool TfrmVantorE2Frame::CheckBeforeExport() {
    if (lbSelected->count() == 0) {
        Message("请选择证券！");
        return false;
    }
    bool any = false;
    for (const auto* list : {&FFuncs1, &FFuncs2})
        for (QCheckBox* b : *list)
            any = any || b->isChecked();
    if (!any) {
        Message("请选择指标！");
        return false;
    }
    if (FRequestLimitData.State() == qsStarted) {
        Message("正在停止上次的计算！");
        return false;
    }
    if (FVantorE2Download.State() == qsStarted) {
        Message("正在停止上次的下载！");
        return false;
    }
    if (FE2ExportFile && FE2ExportFile->State() == qsStarted) {
        Message("正在停止上次的导出！");
        return false;
    }
    return true;
}

// Brings FE2Config up to date just before an export. 最新 is worked out again, so a form left open
// past midnight ends on the new day and not on the day it was opened.
void TfrmVantorE2Frame::CollectConfig() {
    // The export wants an empty text for blank values, while the button is called 空. A value that
    // is already empty from an earlier run stays so.
    FE2Config.E2NullType = FE2Config.E2NullType == "空" ? std::string() : FE2Config.E2NullType;
    FE2Config.E2ExportType = cbOutlook->currentIndex() + 1;
    if (rbtFirstOfferTime->isChecked())
        FE2Config.E2BeginTime = E2ListingDate();
    if (RzRadioButton9->isChecked())
        FE2Config.E2EndTime = Today();
}

void TfrmVantorE2Frame::BuildFuncSet() {
    std::vector<std::string> unchecked;
    for (const auto* list : {&FFuncs1, &FFuncs2})
        for (QCheckBox* b : *list)
            if (!b->isChecked())
                unchecked.push_back(S(b->text()));
    // The set is built from the unticked captions and the class. The namespace has to be written
    // out, since the member of the same name would hide the free function.
    FE2Funcs = datacube::BuildFuncSet(unchecked, ClassText());
}

// Describes the request for both the size check and the quotation commands. FromListing and
// ToLatest go along with the dates, so the receiver can tell an open end from a chosen date.
// FE2Funcs is taken as it stands, so BuildFuncSet has to run first.
TE2RequestParams TfrmVantorE2Frame::RequestParams() const {
    TE2RequestParams p;
    p.FromListing = rbtFirstOfferTime->isChecked();
    p.ToLatest = RzRadioButton9->isChecked();
    p.Begin = FE2Config.E2BeginTime;
    p.End = FE2Config.E2EndTime;
    p.Period = FE2Config.E2Period;
    p.Quan = FE2Config.E2QuanType;
    p.QuanFromRangeStart = rbQuanTimeNow->isChecked();
    p.Funcs = FE2Funcs;
    return p;
}

// Without a server address the whole result is empty, instead of a path with no host.
std::string TfrmVantorE2Frame::RequestURL() const {
    const std::string server = GetPelmoServerAddress();
    return server.empty() ? std::string() : server + kE2RequestPath;
}

// Entry of the export. CollectConfig comes before the date test because it may replace both dates.
// FStop is cleared here, or ExportFinished would treat the new run as stopped after an earlier
// abort.
void TfrmVantorE2Frame::btnExportClick() {
    FThread.check();
    if (FBusy || !CheckBeforeExport())
        return;
    CollectConfig();
    BuildFuncSet();
    FStop = false;
    // Just the days are compared, so begin and end on the same date pass whatever their times:
    // 45000.7 and 45000.2 both give 45000.
    if (std::floor(FE2Config.E2BeginTime) > std::floor(FE2Config.E2EndTime)) {
        Message("开始日期不能大于结束日期!");
        return;
    }
    StartExport();
}

// The target comes first: when it is cancelled, or the frame goes during the dialog, nothing has
// been saved or locked. The settings are saved after it, so they include the directory just
// chosen.
void TfrmVantorE2Frame::StartExport() {
    if (!ChooseTarget())
        return;
    // The file keeps the blank null text as "空".
    SaveE2Settings(SettingsFile(), CurrentFormSettings());
    dtpBeginTime->setEnabled(false);
    dtpEndTime->setEnabled(false);
    // Locked before the worker starts. If the check ended at once and unlocked the form, a later
    // lock would have nothing left to undo it.
    SetIdle(false);
    StartLimitCheck();
}

// Sets FDirectoryName, and FFileName for a single file, from the user's choice. False means
// cancelled, refused or the frame gone, and the caller must then touch nothing of the frame.
bool TfrmVantorE2Frame::ChooseTarget() {
    std::string suffix = ".xls", filter = "Excel|*.xls";
    if (FE2Config.E2ExportFileType == kFileDbf) {
        suffix = ".dbf";
        filter = "DBF|*.dbf";
    } else if (FE2Config.E2ExportFileType == kFileCsv) {
        suffix = ".csv";
        filter = "CSV|*.csv";
    }
    // The dialogs' filter form: "Name (*.ext)".
    const std::string qtFilter = filter.substr(0, filter.find('|')) + " (" + filter.substr(filter.find('|') + 1) + ")";
    // Starts in the directory used last, or else in the user's own.
    const std::string start =
        FDirectoryName.empty() ? platform::paths::userIdDir(GetDCUserID()).string() : FDirectoryName.string();
    const QPointer<TfrmVantorE2Frame> alive(this);
    // Layout 1 writes a file for each security, so with two or more of them a folder is asked for
    // instead of a file name. The same test comes back in ExportToFile and OpenExportResult, and
    // the three have to agree.
    if (FE2Config.E2ExportType == 1 && lbSelected->count() >= 2) {
        const std::optional<std::string> folder = Dialogs.Folder ? Dialogs.Folder(start) : std::nullopt;
        if (!alive || !folder)
            return false;
        // Joining an empty name adds the closing separator, so a file name can be put directly
        // after it.
        FDirectoryName = fs::path(*folder) / "";
        return true;
    }
    FFileName.clear();
    std::error_code ec;
    // The error code keeps a failure from throwing; the dialog opens in either case.
    fs::create_directories(start, ec);
    const std::optional<std::string> file = Dialogs.SaveFile ? Dialogs.SaveFile(start, qtFilter, suffix) : std::nullopt;
    // The dialog runs an event loop in which the frame may be freed, so alive is tested before a
    // member is used again.
    if (!alive || !file)
        return false;
    const fs::path chosen(*file);
    // Only the last part of the path is tested, since the folders rightly hold a drive colon and
    // separators. A bad name ends this attempt with FFileName empty, and the user has to press
    // export again.
    if (IsInvalidDCFileName(chosen.filename().string())) {
        Message("文件名不能含有特殊字符：\":\"、\"\\\"、\"/\"、\"?\"、\"*\"、\"[\"、\"]\"，请重新输入。");
        return false;
    }
    FFileName = chosen;
    FDirectoryName = chosen.parent_path() / "";
    return true;
}

// First stage: asks about the size of the whole request before data is fetched. All fields are
// filled before DownLoad, which starts the work. The codes go as one text with commas between
// them, so A and B become "A,B".
void TfrmVantorE2Frame::StartLimitCheck() {
    FRequestLimitData.Url = RequestURL();
    std::string codes;
    for (const std::string& c : SelectedCodes())
        codes += (codes.empty() ? "" : ",") + c;
    FRequestLimitData.ComandStr = SizeCheckCommand(codes, RequestParams());
    FRequestLimitData.E2Config = FE2Config;
    int checked = 0;
    for (const auto* list : {&FFuncs1, &FFuncs2})
        for (QCheckBox* b : *list)
            checked += b->isChecked() ? 1 : 0;
    FRequestLimitData.FuncCount = checked;
    FRequestLimitData.ZelmCodeCount = lbSelected->count();
    FRequestLimitData.DownLoad();
}

// Second stage, run by the finished event of the check. It makes one command for each code and
// starts the first; the others follow from DownloadFinished. E2List is emptied so that the results
// of an earlier run do not end up in the new file.
void TfrmVantorE2Frame::BuildQuotationCommands() {
    FComandList.clear();
    const TE2RequestParams params = RequestParams();
    for (const std::string& code : SelectedCodes())
        FComandList.push_back(QuotationCommand(code, params));
    E2List.clear();
    // None of the selected codes resolved, so no download will come to end the run; the form has
    // to be unlocked here.
    if (FComandList.empty()) {
        CloseProgress();
        return;
    }
    StartDownload(FComandList.front());
}

// ComandStr is more than the request: DownloadFinished and ShowProgress search FComandList for it
// to learn which download is running. It must therefore be exactly an entry of that list.
void TfrmVantorE2Frame::StartDownload(const std::string& ACommand) {
    FVantorE2Download.Url = RequestURL();
    FVantorE2Download.ComandStr = ACommand;
    FVantorE2Download.DownLoad();
}

// Finds the finished command and starts the one after it, or writes the files after the last. The
// search returns the first match, so commands must differ: with A, B, A the third would be taken
// for the first and B would be fetched again without end. The duplicate tests on lbSelected
// prevent that.
void TfrmVantorE2Frame::DownloadFinished() {
    const auto it = std::find(FComandList.begin(), FComandList.end(), FVantorE2Download.ComandStr);
    // A command that is no longer in the list has no successor, so the run ends here and the form
    // is unlocked.
    if (it == FComandList.end()) {
        CloseProgress();
        return;
    }
    if (it + 1 == FComandList.end()) {
        ExportToFile();
        return;
    }
    StartDownload(*(it + 1));
}

// Third stage: makes the writer for the layout and gives it the data, captions and target before
// Start. Without a writer for the type the form is unlocked and nothing is written.
void TfrmVantorE2Frame::ExportToFile() {
    FE2ExportFile = MakeE2ExportFile(FE2Config.E2ExportType, FFileName);
    if (!FE2ExportFile) {
        SetIdle(true);
        return;
    }
    FE2ExportFile->IsDataSetExport = FE2Config.E2ExportFileType == kFileExcel;
    FE2ExportFile->ContextList = &E2List;
    FE2ExportFile->E2Config = FE2Config;
    FE2ExportFile->OnProgressEvent = [this](const void* s, int p, const std::string& h) { ShowProgress(s, p, h); };
    FE2ExportFile->FuncList = GetFuncCaptions(FE2Funcs, ClassText(), FE2Config.E2ExportFileType == kFileDbf);
    FE2ExportFile->DirectoryName = FDirectoryName;
    FE2ExportFile->Ask = Dialogs.Ask;
    FE2ExportFile->Host = &FHost;
    // True asks for a file per security. The selection controls are locked during a run, so the
    // count gives the same answer as it did in ChooseTarget.
    FE2ExportFile->Start(FE2Config.E2ExportType == 1 && lbSelected->count() >= 2);
    ContinueExport();
}

// Writes one slice per call and puts itself back into the event loop until Step returns false. The
// timer has the frame as its context, so a call still waiting is dropped if the frame is
// destroyed.
void TfrmVantorE2Frame::ContinueExport() {
    if (!FE2ExportFile)
        return;
    // A question of the file may outlast the frame: the file lives through
    // its step, and nothing of the frame is touched after one that went.
    const std::shared_ptr<TZrE2BaseExportFile> file = FE2ExportFile;
    const QPointer<TfrmVantorE2Frame> alive(this);
    const bool more = file->Step();
    if (!alive)
        return;
    if (more) {
        // The next slice runs from the event loop, so stop and paint get in.
        QTimer::singleShot(0, this, [this] { core::Guarded(this, [this] { ContinueExport(); }); });
        return;
    }
    // CloseProgress follows however ExportFinished ended, so the form is unlocked after a stopped
    // or failed export too.
    ExportFinished();
    CloseProgress();
}

// Opens the result of a complete export. After an abort nothing is opened. If opening throws, the
// user sees the text of the error and the form is unlocked; the files already written are left
// alone.
void TfrmVantorE2Frame::ExportFinished() {
    if (!FE2ExportFile)
        return;
    try {
        if (FStop) {
            // The writer holds a pointer to E2List, so the data is cleared only once the writer
            // reports that it has stopped.
            if (FE2ExportFile->State() == qsStopped) {
                SetIdle(true);
                E2List.clear();
            }
            return;
        }
        if (FE2ExportFile->IsAllowExport()) {
            lblProgress->setText(Q("正在文件打开中，请等待..."));
            OpenExportResult();
            ProgressBar1->setValue(100);
            SetIdle(true);
        }
    } catch (const std::exception& e) {
        Message(e.what());
        SetIdle(true);
    }
}

// With several files, and for DBF, the folder is opened. Otherwise it is the last file that the
// writer recorded, or the chosen name if it recorded none.
void TfrmVantorE2Frame::OpenExportResult() {
    if (!Dialogs.Open)
        return;
    if ((FE2Config.E2ExportType == 1 && lbSelected->count() >= 2) || FE2Config.E2ExportFileType == kFileDbf) {
        Dialogs.Open(FDirectoryName);
        return;
    }
    // The writers name CSV and DBF files by their own extension.
    const auto& written = FE2ExportFile->WrittenFiles();
    Dialogs.Open(written.empty() ? FFileName : written.back());
}

// Puts the progress of all stages on one bar: the check fills 0 to 20, the downloads 20 to 60, the
// file 60 to 90, and other senders 90 to 100. StopAll passes null with 10 and so gets 91. The test
// of FE2ExportFile keeps a null sender from matching an absent writer.
void TfrmVantorE2Frame::ShowProgress(const void* ASender, int APercent, const std::string& AHint) {
    int bar = 0;
    if (ASender == &FRequestLimitData) {
        bar = static_cast<int>(std::trunc(APercent * 0.2));
    } else if (ASender == &FVantorE2Download) {
        const auto it = std::find(FComandList.begin(), FComandList.end(), FVantorE2Download.ComandStr);
        if (it == FComandList.end())
            return;
        const double k = static_cast<double>(it - FComandList.begin());
        // Each command has an equal share of the 40 points: the third of four, k = 2, at 50
        // percent gives 40 * 2.5 / 4 = 25, so the bar stands at 45. The list cannot be empty here,
        // because the command was found in it.
        bar = 20 + static_cast<int>(std::trunc(40 * (k + APercent / 100.0) / FComandList.size()));
    } else if (FE2ExportFile && ASender == FE2ExportFile.get()) {
        bar = 60 + static_cast<int>(std::trunc(APercent * 0.3));
    } else {
        bar = 90 + static_cast<int>(std::trunc(APercent * 0.1));
    }
    // A percentage outside 0 to 100 from a sender cannot push the bar beyond its range.
    ProgressBar1->setValue(std::clamp(bar, 0, 100));
    core::ui::SetOutsideText(lblProgress, AHint);
}

// Common end of a run, also used by the workers when they close their progress. SetIdle afterwards
// hides the bar and sets it back to 0.
void TfrmVantorE2Frame::CloseProgress() {
    ProgressBar1->setValue(100);
    lblProgress->clear();
    SetIdle(true);
}

// True unlocks the form and false locks it for a run. In both cases the bar and its text start
// afresh, so nothing of the former run shows when the bar appears again.
void TfrmVantorE2Frame::SetIdle(bool AEnabled) {
    SetControlsEnabled(AEnabled);
    ProgressBar1->setValue(0);
    lblProgress->clear();
}

// Sets FBusy before anything else, since UpdateQuanControls reads it. The stop button and the bar
// go the opposite way to the rest. btnClose is locked too, so during a run the window is closed by
// its title or Escape, which leads to FormCloseQuery.
void TfrmVantorE2Frame::SetControlsEnabled(bool AEnabled) {
    FBusy = !AEnabled;
    for (QWidget* w : std::initializer_list<QWidget*>{cbSelectType, cbPeriod, cbQuanType, cbOutlook, btnExport,
                                                      btnClose, tvRange, edCode, lbWaitSelect, lbSelected, btSelect,
                                                      btSelectALl, btUnSelect, btUnSelectAll})
        w->setEnabled(AEnabled);
    ProgressBar1->setVisible(!AEnabled);
    btnAbort->setEnabled(!AEnabled);
    UpdateQuanControls();
    // A picker is freed only if its own-date radio is on; otherwise it would accept a date that
    // the config ignores.
    dtpBeginTime->setEnabled(AEnabled && rbtBeginTime->isChecked());
    dtpEndTime->setEnabled(AEnabled && RzRadioButton10->isChecked());
}

// Stops the stages in the order in which one starts the next. A stage that is not running gets the
// call as well, but the writer exists only after ExportToFile.
void TfrmVantorE2Frame::StopAll() {
    ShowProgress(nullptr, 10, "正在停止导出...");
    FRequestLimitData.Stop();
    ProgressBar1->setValue(30);
    FVantorE2Download.Stop();
    ProgressBar1->setValue(80);
    if (FE2ExportFile)
        FE2ExportFile->StopExport();
    lblProgress->clear();
    ProgressBar1->setValue(100);
}

// The button is turned off first, so a second press cannot come in while the stages stop. A slice
// of ContinueExport may still be waiting in the event loop; when it ends, FStop tells
// ExportFinished not to open the result.
void TfrmVantorE2Frame::btnAbortClick() {
    FThread.check();
    btnAbort->setEnabled(false);
    StopAll();
    FStop = true;
    SetIdle(true);
}

// Answers whether the window may close. With nothing running it may, without a question. Each
// stage that runs asks its own question, and a yes aborts the export; a no, a missing handler or a
// frame freed during the question gives false.
bool TfrmVantorE2Frame::FormCloseQuery() {
    FThread.check();
    const struct {
        bool running;
        const char* question;
    } workers[] = {
        {FRequestLimitData.State() == qsStarted, "正在进行数据计算，确定退出吗？"},
        {FVantorE2Download.State() == qsStarted, "正在进行数据下载，确定退出吗？"},
        {FE2ExportFile && FE2ExportFile->State() == qsStarted, "正在进行文件导出，确定退出吗？"},
    };
    const QPointer<TfrmVantorE2Frame> alive(this);
    for (const auto& w : workers) {
        if (!w.running)
            continue;
        // The order of the tests matters: alive is read after the question has returned, and
        // btnAbortClick is reached only if the frame still exists.
        if (!Dialogs.Confirm || !Dialogs.Confirm(w.question) || !alive)
            return false;
        btnAbortClick();
    }
    return true;
}

// Hands the address to the system's default program for it. Without an address the click does
// nothing and shows no message.
void TfrmVantorE2Frame::btnHelpDocClick() {
    // Empty unless it is a web address of the help server.
    const std::string url = DCHelpDocumentUrl(kHelpDocument);
    if (!url.empty())
        QDesktopServices::openUrl(QUrl(Q(url)));
}

}  // namespace datacube::ui
