/*
 * Shows the user's price alerts in a grid, one row per security, and carries edits back to the
 * alert service found in the context's cache. The grid is the working copy: typed levels and
 * toggled states live as cell text until WriteRow parses a row into its alert item, on a change of
 * row and again for every row on leaving, just before Save. Button, header, focus and key events
 * run through Guard, which hands their exceptions to the context. Rows are matched to items by
 * security code, never by index, since deleting may shift one list before the other. A separate
 * path turns the day's alert log into a page whose links run a quote command.
 */
#include "quotes/addin/alerts/ui/FrmInvestAssist.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/IPagrOwnPage.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/functions/uZrFunctions.h"
#include "core/infofiles/uZrPositionUtils.h"
#include "core/log/AppLogs.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/ui/ModalSteps.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"
#include "quotes/addin/alerts/uZrInvestAssist.h"

namespace quotes::addin::alerts {
namespace {

// These texts are also the stored state of their cells: WriteRow, PaintRow and vstItemColumnClick
// compare cell text with them, so a cell must hold exactly one of these words.
constexpr const char* kOnceADay = "每天一次";
constexpr const char* kUnlimited = "次数不限";
constexpr const char* kStarted = "启动";
constexpr const char* kPaused = "暂停";
// The first column shows the stock's name; its code sits under this role, and RowText returns the
// code in place of the name.
constexpr int kCodeRole = Qt::UserRole + 1;

QString U(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size())); }
std::string S(const QString& AText) { return AText.toUtf8().toStdString(); }

bool IsBlank(const std::string& AText) { return platform::text::trim(AText).empty(); }

// A level cell as a number: blank or not a number counts as 0.
double CellValue(const std::string& AText) {
    // StrToFloat reports bad text by throwing. Here that means "no level", so the row can still be
    // written; vstItemNewText parses for itself because it has to tell the user.
    try {
        return IsBlank(AText) ? 0 : quotedata::StrToFloat(AText);
    } catch (const std::exception&) {
        return 0;
    }
}

// The level cells accept only numbers not below 0; a refused text leaves
// the cell as it was.
class TLevelDelegate final : public QStyledItemDelegate {
public:
    explicit TLevelDelegate(TfrmInvestAssist* AForm) : QStyledItemDelegate(AForm), FForm(AForm) {}
    // A null editor keeps the frequency and state columns from being typed into; they change by a
    // click on their header. The base class fills the QLineEdit from the cell, since its text is
    // the widget's user property.
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem&, const QModelIndex& AIndex) const override {
        if (AIndex.column() < TfrmInvestAssist::colHigh || AIndex.column() > TfrmInvestAssist::colSwingDown)
            return nullptr;
        return new QLineEdit(AParent);
    }
    // Leaves the model untouched and lets vstItemNewText decide, so a refused text never reaches
    // the cell. The cast holds because createEditor makes nothing but QLineEdits.
    void setModelData(QWidget* AEditor, QAbstractItemModel*, const QModelIndex& AIndex) const override {
        auto* edit = static_cast<QLineEdit*>(AEditor);
        FForm->vstItemNewText(AIndex.row(), AIndex.column(), S(edit->text()));
    }

private:
    TfrmInvestAssist* FForm;
};

}  // namespace

// Works without a context, cache or alert service: FInvestAssist then stays null, the grid stays
// empty and the handlers skip the service.
TfrmInvestAssist::TfrmInvestAssist(IZrContext* AContext, QWidget* AParent)
    : QDialog(AParent, Qt::Tool), FContext(AContext) {
    setWindowTitle(QString::fromUtf8("到价提示设置"));
    if (FContext)
        if (ZrPtr<IZrCache> cache = FContext->GetCache())
            FInvestAssist = zrCacheGet<IZrInvestAssist>(cache.get(), kInvestAssistKey);

    lblAdd = new QLabel(QString::fromUtf8("添加股票"), this);
    edtInput = new QLineEdit(this);
    // Key presses in the box reach eventFilter first, which can open the smart input before the
    // box takes the character.
    edtInput->installEventFilter(this);
    vstItem = new QTableWidget(0, colCount, this);
    vstItem->setHorizontalHeaderLabels({QString::fromUtf8("简称"), QString::fromUtf8("价格高于"),
                                        QString::fromUtf8("价格低于"), QString::fromUtf8("当日涨幅超过 %"),
                                        QString::fromUtf8("当日跌幅超过 %"), QString::fromUtf8("报警频率"),
                                        QString::fromUtf8("启动/暂停")});
    vstItem->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstItem->setSelectionMode(QAbstractItemView::SingleSelection);
    vstItem->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    vstItem->setItemDelegate(new TLevelDelegate(this));
    vstItem->verticalHeader()->hide();
    vstItem->horizontalHeader()->setSectionsClickable(true);
    vstItem->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    btnApply = new QPushButton(QString::fromUtf8("退出"), this);
    btnDelHint = new QPushButton(QString::fromUtf8("删除"), this);
    RzBitBtn5 = new QPushButton(QString::fromUtf8("查看当日所有提示"), this);
    btnOpenSound = new QPushButton(this);
    // Push buttons in a QDialog are auto-default, so Enter in the input box or the grid could
    // press one of them, such as the one that saves and closes.
    for (QPushButton* b : {btnApply, btnDelHint, RzBitBtn5, btnOpenSound})
        b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(lblAdd);
    top->addWidget(edtInput, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOpenSound);
    buttons->addWidget(RzBitBtn5);
    buttons->addStretch(1);
    buttons->addWidget(btnDelHint);
    buttons->addWidget(btnApply);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(vstItem, 1);
    layout->addLayout(buttons);
    resize(640, 360);

    connect(btnApply, &QPushButton::clicked, this, [this] { Guard([this] { btnApplyClick(); }); });
    connect(btnDelHint, &QPushButton::clicked, this, [this] { Guard([this] { btnDelHintClick(); }); });
    connect(btnOpenSound, &QPushButton::clicked, this, [this] { Guard([this] { btnOpenSoundClick(); }); });
    connect(RzBitBtn5, &QPushButton::clicked, this, [this] { Guard([this] { RzBitBtn5Click(); }); });
    connect(vstItem->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int col) { Guard([this, col] { vstItemColumnClick(col); }); });
    // The first argument is the row that becomes current; moves within a row are dropped in
    // vstItemFocusChanged.
    connect(vstItem, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { Guard([this, row] { vstItemFocusChanged(row); }); });

    std::string sound;
    // A setting that cannot be read is logged and must not keep the form from opening; the text
    // then normally stays empty, which counts as sound off.
    try {
        core::TZrPositionConfig::LoadPositionForName("HINT", "Sound", sound);
    } catch (const std::exception& e) {
        AppLog::Caught("InvestAssist: the hint's sound setting", e);
    }
    SetSoundButton(sound == "1");
    FillGrid();
}

TfrmInvestAssist::~TfrmInvestAssist() = default;

// Qt does not support exceptions leaving a slot or event handler, so they stop here. Without a
// context they are dropped. The thread check stands outside the try, so nothing it might throw
// would go to DoException.
template <class F>
void TfrmInvestAssist::Guard(F&& AHandler) {
    FThread.check();
    try {
        AHandler();
    } catch (const std::exception& e) {
        if (FContext)
            FContext->DoException(this, e);
    }
}

// FShowMessage, when set, replaces the modal box entirely. Any kind other than Warning and
// Information is shown as an error.
void TfrmInvestAssist::Message(TMsgKind AKind, const std::string& AText, const std::string& ACaption) {
    if (FShowMessage) {
        FShowMessage(AKind, AText, ACaption);
        return;
    }
    const core::ui::BoxKind kind = AKind == TMsgKind::Warning       ? core::ui::BoxKind::Warning
                                   : AKind == TMsgKind::Information ? core::ui::BoxKind::Information
                                                                    : core::ui::BoxKind::Error;
    core::ui::ShowBox(this, kind, U(ACaption), U(AText));
}

// Rebuilds the grid from the service. A level of 12.5 shows as "12.500" in a price column and
// "12.50" in a percentage column; a level of 0 shows as blank.
void TfrmInvestAssist::FillGrid() {
    vstItem->setRowCount(0);
    if (!FInvestAssist)
        return;
    for (std::int32_t i = 0; i < FInvestAssist->GetHintCount(); ++i) {
        const TZrAssistBase* item = FInvestAssist->GetHintByIndex(i);
        // A level shows only while its condition is on: levels of conditions
        // switched off stay stored, and must not come back as set.
        const auto level = [&](TZrHintCondition c, const char* pattern) {
            const double v = item->FConditionValues[c];
            return InSet(item->FConditionSet, c) && v != 0 ? core::format::FormatFloat(pattern, v) : std::string();
        };
        const std::string texts[colCount] = {item->FZelmCode,
                                             level(hcHigh, "#0.000"),
                                             level(hcLow, "#0.000"),
                                             level(hcSwingUp, "#0.00"),
                                             level(hcSwingDown, "#0.00"),
                                             item->FFireOnce ? kOnceADay : kUnlimited,
                                             item->FEnabled ? kStarted : kPaused};
        AddRow(item->FZelmCode, texts);
    }
    // No row counts as visited, so the first row to become current is written even if it has the
    // same index as before.
    FLastRow = -1;
}

int TfrmInvestAssist::AddRow(const std::string& ACode, const std::string AText[colCount]) {
    // Signals are held back while the row is half built, or a change of current cell could run
    // WriteRow on a row whose cells are still missing.
    const QSignalBlocker block(vstItem);
    const int row = vstItem->rowCount();
    vstItem->insertRow(row);
    // The code stands in for the name when the cache does not know the security.
    std::string name = ACode;
    if (FContext)
        if (ZrPtr<IZrCache> cache = FContext->GetCache())
            if (ZrPtr<IZrSecurity> security = cache->GetSecurity(ACode))
                name = security->GetStockName();
    auto* first = new QTableWidgetItem(U(name));
    first->setData(kCodeRole, U(ACode));
    first->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    vstItem->setItem(row, colName, first);
    for (int col = colHigh; col < colCount; ++col) {
        auto* cell = new QTableWidgetItem(U(AText[col]));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Relies on the four level columns lying side by side from colHigh to colSwingDown;
        // WriteRow and btnApplyClick walk the same range.
        if (col <= colSwingDown)
            flags |= Qt::ItemIsEditable;
        cell->setFlags(flags);
        vstItem->setItem(row, col, cell);
    }
    PaintRow(row);
    return row;
}

// For the name column this is the code, not the visible text. A missing cell or a row outside the
// grid gives an empty string.
std::string TfrmInvestAssist::RowText(int ARow, int ACol) const {
    const QTableWidgetItem* cell = vstItem->item(ARow, ACol);
    if (!cell)
        return {};
    return S(ACol == colName ? cell->data(kCodeRole).toString() : cell->text());
}

// First row with the code, ignoring ASCII case, or -1.
int TfrmInvestAssist::RowOfCode(const std::string& ACode) const {
    for (int row = 0; row < vstItem->rowCount(); ++row)
        if (platform::text::asciiEqualNoCase(RowText(row, colName), ACode))
            return row;
    return -1;
}

void TfrmInvestAssist::SetCell(int ARow, int ACol, const std::string& AText) {
    if (QTableWidgetItem* cell = vstItem->item(ARow, ACol)) {
        const QSignalBlocker block(vstItem);
        cell->setText(U(AText));
    }
    // The colours of the frequency and state cells depend on their text, so they are set again
    // after each change.
    PaintRow(ARow);
}

// Rising conditions, "每天一次" and "启动" are red; falling conditions and the opposite choices are
// green. The name keeps the palette's text colour.
void TfrmInvestAssist::PaintRow(int ARow) {
    const QColor red(Qt::red), green(0, 128, 0);
    for (int col = 0; col < colCount; ++col) {
        QTableWidgetItem* cell = vstItem->item(ARow, col);
        if (!cell)
            continue;
        QColor color = vstItem->palette().color(QPalette::Text);
        if (col == colHigh || col == colSwingUp)
            color = red;
        else if (col == colLow || col == colSwingDown)
            color = green;
        else if (col == colFrequency)
            color = RowText(ARow, col) == kOnceADay ? red : green;
        else if (col == colState)
            color = RowText(ARow, col) == kStarted ? red : green;
        cell->setForeground(color);
    }
}

// Copies one row into its alert item, not into the file. Rows without an item and indexes out of
// range, such as -1 for no current row, are ignored, so callers need not check.
void TfrmInvestAssist::WriteRow(int ARow) {
    if (!FInvestAssist || ARow < 0 || ARow >= vstItem->rowCount())
        return;
    TZrAssistBase* item = FInvestAssist->GetHintByCode(RowText(ARow, colName));
    if (!item)
        return;
    // The grid has no columns for these two, so writing a row turns both on whatever the item
    // held.
    item->FIsPopup = true;
    item->FIsBeep = true;
    item->FFireOnce = platform::text::asciiEqualNoCase(RowText(ARow, colFrequency), kOnceADay);
    item->FEnabled = RowText(ARow, colState) == kStarted;
    TZrConditionValueArray values{};
    TZrHintConditionSet set = 0;
    // Column colHigh + c belongs to condition c, so the columns must keep the order of
    // TZrHintCondition. Cells "12.5", "", "", "3" give the values {12.5, 0, 0, 3} and the set 1 |
    // 8 = 9: price above and day's fall.
    for (int c = hcHigh; c <= hcSwingDown; ++c) {
        values[c] = CellValue(RowText(ARow, colHigh + c));
        if (values[c] != 0)
            set |= ConditionBit(static_cast<TZrHintCondition>(c));
    }
    // An item with nothing to watch is switched off, though its cell may still read "启动". Once a
    // level is entered, the next write of the row takes the state from the cell and switches it
    // on.
    if (set == 0)
        item->FEnabled = false;
    // SetConditions arms again only conditions whose level changed, so writing an unedited level
    // again does not by itself repeat an alert already given.
    item->SetConditions(set, values);
}

// Returns true when the key is used up, even if no security was chosen; false lets the input box
// handle it as usual. The key typed becomes the first character of the smart input.
bool TfrmInvestAssist::edtInputKeyDown(int AKey, const QString& AText, Qt::KeyboardModifiers AModifiers) {
    FThread.check();
    QString typed = AText;
    // A keypad digit is taken from the key code, not from the event's text: Key_7 with the keypad
    // modifier gives "7".
    if ((AModifiers & Qt::KeypadModifier) && AKey >= Qt::Key_0 && AKey <= Qt::Key_9)
        typed = QString(QChar('0' + (AKey - Qt::Key_0)));
    if (typed.isEmpty() || !typed.at(0).isPrint() || !FContext || !FInvestAssist)
        return false;
    ZrPtr<IZrMasterPage> master = FContext->GetActiveMasterPage();
    if (!master)
        return false;
    const QPoint at = edtInput->mapToGlobal(QPoint(edtInput->width(), -1));
    // The smart input runs a loop, in which this form may be freed.
    const QPointer<TfrmInvestAssist> alive(this);
    TZrCommand* command = master->ShowSmartInputEx(TPoint{at.x(), at.y()}, anTopLeft, typed.at(0).unicode(), false);
    // The test of alive must come first: the short circuit keeps the members from being read once
    // the form is gone.
    if (!alive || !command || !FContext || !FInvestAssist)
        return true;
    const std::string code = command->CommandName();
    ZrPtr<IZrCache> cache = FContext->GetCache();
    ZrPtr<IZrSecurity> security = cache ? cache->GetSecurity(code) : nullptr;
    if (!security)
        return true;
    int row = RowOfCode(security->GetZelmCode());
    if (row < 0 || !FInvestAssist->GetHintByCode(security->GetZelmCode())) {
        const std::string texts[colCount] = {security->GetZelmCode(), "", "", "", "", kOnceADay, kStarted};
        row = AddRow(security->GetZelmCode(), texts);
        // The item must exist before setCurrentCell below, whose signal runs WriteRow for the new
        // row and looks the item up by code. With four blank levels that write leaves the item
        // switched off for now.
        FInvestAssist->AddHint(security->GetZelmCode());
    }
    vstItem->setCurrentCell(row, colHigh);
    edtInput->clear();
    vstItem->setFocus();
    return true;
}

// Blank text is accepted and clears the level. 0 is accepted too and means the same to WriteRow,
// which leaves that condition out of the set. Accepted text is kept as typed, so "12.5" is not
// reformatted until the grid is filled again. False means the cell was not changed.
bool TfrmInvestAssist::vstItemNewText(int ARow, int ACol, const std::string& AText) {
    FThread.check();
    if (ACol < colHigh || ACol > colSwingDown)
        return false;
    if (!IsBlank(AText)) {
        double v = 0;
        try {
            v = quotedata::StrToFloat(AText);
        } catch (const std::exception&) {
            Message(TMsgKind::Warning, "非法的数字！", "提示");
            return false;
        }
        if (v < 0) {
            Message(TMsgKind::Warning, "设定值不能小于0！", "提示");
            return false;
        }
    }
    SetCell(ARow, ACol, AText);
    return true;
}

// A click on the frequency or state header flips that value for the current row; other headers do
// nothing. Only the cell changes here, and the item follows when the row is written.
void TfrmInvestAssist::vstItemColumnClick(int AColumn) {
    FThread.check();
    const int row = vstItem->currentRow();
    if (row < 0)
        return;
    if (AColumn == colFrequency)
        SetCell(row, colFrequency, RowText(row, colFrequency) == kOnceADay ? kUnlimited : kOnceADay);
    else if (AColumn == colState)
        SetCell(row, colState, RowText(row, colState) == kStarted ? kPaused : kStarted);
}

void TfrmInvestAssist::vstItemFocusChanged(int ARow) {
    FThread.check();
    // Moving between columns of one row also raises the signal; only a change of row leads to a
    // write.
    if (ARow == FLastRow)
        return;
    FLastRow = ARow;
    WriteRow(ARow);
}

// Items without any level are deleted, the remaining rows are written, then the file is saved. If
// a step throws, accept is not reached and the form stays open with its edits.
void TfrmInvestAssist::btnApplyClick() {
    FThread.check();
    if (FInvestAssist) {
        // Deletes items but leaves the grid rows in place, so the row indexes stay valid during
        // the loop. The second loop passes over the deleted ones because WriteRow finds no item
        // for them.
        for (int row = 0; row < vstItem->rowCount(); ++row) {
            const std::string code = RowText(row, colName);
            if (!FInvestAssist->GetHintByCode(code))
                continue;
            bool allZero = true;
            for (int col = colHigh; col <= colSwingDown; ++col)
                allZero = allZero && CellValue(RowText(row, col)) == 0;
            if (allZero)
                FInvestAssist->DeleteByCode(code);
        }
        // Every row is written, because a level may have been edited after its row became current.
        for (int row = 0; row < vstItem->rowCount(); ++row)
            WriteRow(row);
        FInvestAssist->Save();
    }
    accept();
}

void TfrmInvestAssist::btnDelHintClick() {
    FThread.check();
    const int row = vstItem->currentRow();
    if (row < 0)
        return;
    const std::string code = RowText(row, colName);
    if (FInvestAssist)
        for (std::int32_t i = 0; i < FInvestAssist->GetHintCount(); ++i)
            if (platform::text::asciiEqualNoCase(FInvestAssist->GetHintByIndex(i)->FZelmCode, code)) {
                // Indexes after i shift once the item is gone, so the loop ends here.
                FInvestAssist->Delete(i);
                break;
            }
    // Removing the row moves the current cell. With the signal blocked no row is written in the
    // middle of the removal, and FLastRow is brought up to date by hand.
    const QSignalBlocker block(vstItem);
    vstItem->removeRow(row);
    FLastRow = vstItem->currentRow();
}

void TfrmInvestAssist::SetSoundButton(bool AOn) {
    FSoundImage = AOn ? 1 : 0;
    btnOpenSound->setText(QString::fromUtf8(AOn ? "关闭声音" : "开启声音"));
    btnOpenSound->setIcon(style()->standardIcon(AOn ? QStyle::SP_MediaVolume : QStyle::SP_MediaVolumeMuted));
}

void TfrmInvestAssist::btnOpenSoundClick() {
    FThread.check();
    // The toggle starts from the stored setting, not from the button: "1" becomes "0", and
    // anything else, an empty value included, becomes "1".
    std::string sound;
    core::TZrPositionConfig::LoadPositionForName("HINT", "Sound", sound);
    const bool on = sound == "1";
    SetSoundButton(!on);
    core::TZrPositionConfig::SavePositionForName("HINT", "Sound", on ? "0" : "1");
}

// Transforms the day's log with a style sheet and shows the result in an embedded browser page.
// Failures end in this method's own message box instead of going to Guard.
void TfrmInvestAssist::RzBitBtn5Click() {
    FThread.check();
    try {
        const TDateTime now = FContext ? FContext->GetServerDateTime() : 0;
        const std::filesystem::path log = TZrInvestAssistManager::DayLogFileName(now);
        const auto style = platform::paths::findEtcFile("XSL/Hint/Hint.xsl");
        const std::string html = style ? core::TZrFunctions::DoTransformAnsi(log, *style) : std::string();
        // A style sheet that was not found and a transform without output both end here, as "no
        // alerts today".
        if (html.empty()) {
            Message(TMsgKind::Information, "今日无到价提示！", "信息");
            return;
        }
        ZrPtr<IZrPagr> pagr = FContext->GetPagr();
        if (!pagr)
            throw EConfigurationError("no browser");
        ZrPtr<IZrPagrPage> page =
            pagr->GetPagrPageEmbedded(FContext->GetSession().get(), FContext->GetActiveMasterPage().get(), 0);
        if (!page)
            throw EConfigurationError("no browser page");
        page->SetPageCaption(FContext->GetCaption());
        // 800 by 600 is used only when Qt reports no primary screen; otherwise the page fills the
        // area that the desktop leaves free.
        QRect area(0, 0, 800, 600);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        page->SetPageLeft(area.left());
        page->SetPageTop(area.top());
        page->SetPageWidth(area.width());
        page->SetPageHeight(area.height());
        // The handler captures the context and not the form, so a link followed after the form has
        // gone does not touch it.
        IZrContext* context = FContext;
        page->SetOnBeforeUserNavigate([context](IZrPagrPage*, std::string& AURL, std::string&, std::string&,
                                                std::string&, bool& ACancel,
                                                bool&) { HintPageBeforeNavigate(context, AURL, ACancel); });
        page->Show();
        // The page is the program's own (the style sheet escapes every text
        // of the log): its links open K-lines through the handler above.
        auto* own = dynamic_cast<IZrPagrOwnPage*>(page.get());
        // The page goes next to the log under the same name: "<yyyy-mm-dd>.tmp" gives
        // "<yyyy-mm-dd>.html".
        std::filesystem::path file = log;
        file.replace_extension(".html");
        if (!own || !own->ShowOwnPage(file, html))
            throw EConfigurationError("the page cannot be shown");
        // Kept only after the page has been shown; on a failure the member still holds what it
        // held before.
        FHintPage = page;
    } catch (const std::exception&) {
        Message(TMsgKind::Error, "打开今日到价提示文件失败！", "错误");
    }
}

// Links without "!page(", in any case, are left to the browser. For "!page('A1','5')" the quotes
// and brackets are dropped, leaving "A1,5", which splits into "A1" and "5". The command gets them
// in reverse order, "5" first.
void TfrmInvestAssist::HintPageBeforeNavigate(IZrContext* AContext, const std::string& AURL, bool& ACancel) {
    const std::string upper = platform::text::asciiUpper(AURL);
    const std::size_t at = upper.find("!PAGE(");
    if (at == std::string::npos)
        return;
    std::string args;
    // The position found in the upper-case copy also fits AURL, because ASCII upper-casing keeps
    // the length. The original is read so that the arguments keep their case; 6 is the length of
    // "!PAGE(".
    for (char c : AURL.substr(at + 6))
        if (c != '\'' && c != '"' && c != '(' && c != ')')
            args += c;
    const std::size_t comma = args.find(',');
    const std::string first = args.substr(0, comma);
    const std::string second = comma == std::string::npos ? std::string() : args.substr(comma + 1);
    if (AContext)
        if (ZrPtr<IZrCache> cache = AContext->GetCache())
            if (ZrPtr<IHQGlobalCommand> command =
                    zrCacheGet<IHQGlobalCommand>(cache.get(), core::kHQGlobalCommandKey)) {
                command->CreateHQForm();
                command->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(second), ZrVariant(first)});
            }
    // Such a link is no real address, so the browser must not follow it even when the command
    // could not be run.
    ACancel = true;
}

void TfrmInvestAssist::keyPressEvent(QKeyEvent* AEvent) {
    // FormKeyDown: Esc leaves through "退出", saving the edits.
    if (AEvent->key() == Qt::Key_Escape) {
        // QDialog answers Esc with reject, which would close the form without writing the rows, so
        // the base class must not see this key.
        Guard([this] { btnApplyClick(); });
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

bool TfrmInvestAssist::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == edtInput && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // Stays false if the handler throws, so the key then goes on to the input box.
        bool handled = false;
        Guard([&] { handled = edtInputKeyDown(key->key(), key->text(), key->modifiers()); });
        return handled;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

}  // namespace quotes::addin::alerts
