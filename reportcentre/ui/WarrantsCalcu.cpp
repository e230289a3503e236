#include "reportcentre/ui/WarrantsCalcu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/common/URCServices.h"
#include "reportcentre/ui/URCCalcBroker.h"
#include "reportcentre/ui/WarrantSelector.h"

namespace reportcentre::ui {

using namespace reportcentre::calc;

namespace {

QString WcQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }
std::string WcS(const QString& AText) { return AText.toUtf8().toStdString(); }

constexpr int kWcCodeRole = Qt::UserRole + 1;
constexpr int kWcKindRole = Qt::UserRole + 2;  // 1 listed, 2 user, 3 followed, 4 followed sector
constexpr int kWcIndexRole = Qt::UserRole + 3;

// A user warrant of the warrant file and the editor's, both ways; the
// editor's list indexes are the file's values.
TUserWarrant WcFromItem(const TwlWarrantItem& AItem) {
    TUserWarrant w;
    w.Code = AItem.warrantCode;
    w.Name = AItem.warrantName;
    w.StockCode = AItem.underlyingSecurityCode;
    w.StockName = AItem.underlyingSecurityName;
    w.ExercisePrice = AItem.exercisePrice;
    w.ExerciseRatio = AItem.exerciseRatio;
    w.WarrantShares = AItem.warrantShare;
    w.PutPrice = AItem.putPrice;
    w.WarrantPrice = AItem.warrantPrice;
    w.ExerciseClass = static_cast<int>(AItem.exerciseClass);
    w.ExerciseType = static_cast<int>(AItem.exerciseType);
    w.WarrantStyle = static_cast<int>(AItem.warrantStyle);
    w.ListingStart = AItem.CunXuQiShiRi;
    w.ExerciseStart = AItem.XingQuanQiShiRi;
    w.ExerciseEnd = AItem.XingQuanJieZhiRi;
    w.Maturity = AItem.maturityDate;
    w.CapitalStock = AItem.capitalStock;
    w.StockPrice = AItem.securityPrice;
    return w;
}

TwlWarrantItem WcToItem(const TUserWarrant& AWarrant) {
    TwlWarrantItem item;
    item.warrantType = TwlWarrantType::wtUser;
    item.warrantCode = AWarrant.Code;
    item.warrantName = AWarrant.Name;
    item.underlyingSecurityCode = AWarrant.StockCode;
    item.underlyingSecurityName = AWarrant.StockName;
    item.exercisePrice = AWarrant.ExercisePrice;
    item.exerciseRatio = AWarrant.ExerciseRatio;
    item.warrantShare = AWarrant.WarrantShares;
    item.putPrice = AWarrant.PutPrice;
    item.warrantPrice = AWarrant.WarrantPrice;
    item.exerciseClass = static_cast<TwlWarrantExerciseClass>(std::clamp(AWarrant.ExerciseClass, 0, 2));
    item.exerciseType = static_cast<TwlWarrantExerciseType>(std::clamp(AWarrant.ExerciseType, 0, 1));
    item.warrantStyle = static_cast<TwlWarrantStyle>(std::clamp(AWarrant.WarrantStyle, 0, 1));
    item.CunXuQiShiRi = AWarrant.ListingStart;
    item.XingQuanQiShiRi = AWarrant.ExerciseStart;
    item.XingQuanJieZhiRi = AWarrant.ExerciseEnd;
    item.maturityDate = AWarrant.Maturity;
    item.capitalStock = AWarrant.CapitalStock;
    item.securityPrice = AWarrant.StockPrice;
    return item;
}

void WcCollect(IZrContext* AContext, IZrSector& ASector, std::vector<std::pair<std::string, std::string>>& AOut,
               int ADepth) {
    for (const std::string& code : ASector.GetElements())
        if (std::none_of(AOut.begin(), AOut.end(), [&](const auto& AEntry) { return AEntry.first == code; }))
            AOut.emplace_back(code, GetSecurityStockName(AContext, code));
    // A sector tree is a few levels deep; the bound guards a cycle.
    if (ADepth > 8)
        return;
    for (std::int32_t i = 0; i < ASector.GetSubSectorTotal(); ++i)
        if (const ZrPtr<IZrSector> sub = ASector.GetSubSector(i))
            WcCollect(AContext, *sub, AOut, ADepth + 1);
}

// The members of a sector and its sub-sectors, with their names.
std::vector<std::pair<std::string, std::string>> WcSectorMembers(IZrContext* AContext, const std::string& ASector) {
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    const ZrPtr<IZrSector> sector = cache ? cache->GetSector(ASector) : nullptr;
    std::vector<std::pair<std::string, std::string>> out;
    if (sector)
        WcCollect(AContext, *sector, out, 0);
    return out;
}

std::string WcCode(IZrContext* AContext, const std::string& AText) {
    std::string code = platform::text::asciiUpper(platform::text::trim(AText));
    if (!code.empty() && GetSecurityStockName(AContext, code).empty()) {
        const std::string found = FindSecurityStockCode(AContext, code);
        if (!GetSecurityStockName(AContext, found).empty() && (found != "000001.SH" || code.rfind("000001", 0) == 0))
            code = found;
    }
    return code;
}

QDate WcDate(const std::string& AYmd) {
    const QDate d = QDate::fromString(WcQ(AYmd), "yyyyMMdd");
    return d.isValid() ? d : QDate::currentDate();
}

std::string WcNumber(double AValue, int ADecimals) { return WcS(QString::number(AValue, 'f', ADecimals)); }

}  // namespace

// --- the warrant editor -----------------------------------------------------------

TfrmOPCEdit::TfrmOPCEdit(QWidget* AParent, IZrContext* AContext) : QDialog(AParent), FContext(AContext) {
    setObjectName("frmOPCEdit");
    setWindowTitle("自定义权证信息");
    resize(371, 284);
    auto* form = new QFormLayout(this);
    auto* stock = new QHBoxLayout;
    FSecurity = new QLineEdit(this);
    FSecurity->setObjectName("edtSecurityID");
    FSecurityName = new QLabel(this);
    FSecurityName->setObjectName("lbSecurityName");
    stock->addWidget(FSecurity);
    auto* pick = new QToolButton(this);
    pick->setObjectName("edtSecurityIDButton");
    pick->setText("...");
    stock->addWidget(pick);
    stock->addWidget(FSecurityName, 1);
    connect(pick, &QToolButton::clicked, this, [this] {
        const std::string code = SelectSecurityCode(this, FContext);
        if (!code.empty())
            AcceptStockCode(code);
        FSecurity->setFocus();
    });
    form->addRow("标的股票", stock);
    FName = new QLineEdit(this);
    FName->setObjectName("edtWarrantName");
    form->addRow("权证名称", FName);
    auto edit = [&](QLineEdit*& AEdit, const char* AName, const char* ACaption) {
        AEdit = new QLineEdit("0", this);
        AEdit->setObjectName(AName);
        form->addRow(ACaption, AEdit);
    };
    edit(FPrice, "edtXQJG", "行权价格(元)");
    edit(FRatio, "edtXQBL", "行权比例");
    auto combo = [&](QComboBox*& ACombo, const char* AName, const char* ACaption,
                     const std::vector<std::string>& AItems) {
        ACombo = new QComboBox(this);
        ACombo->setObjectName(AName);
        for (const std::string& i : AItems)
            ACombo->addItem(WcQ(i));
        form->addRow(ACaption, ACombo);
    };
    combo(FClass, "cmbXQLX", "行权类型", kWarrantClassItems);
    combo(FType, "cmbXQFS", "行权方式", kWarrantTypeItems);
    combo(FStyle, "cmbQZLX", "权证类型", kWarrantStyleItems);
    edit(FShares, "edtQZFE", "权证份额(亿份)");
    edit(FPut, "edtHSJG", "回售价格(元)");
    auto date = [&](QDateEdit*& ADate, const char* AName, const char* ACaption) {
        ADate = new QDateEdit(QDate::currentDate(), this);
        ADate->setObjectName(AName);
        ADate->setDisplayFormat("yyyy-MM-dd");
        form->addRow(ACaption, ADate);
    };
    date(FListing, "dtpCXQSR", "存续起始日");
    date(FExStart, "dtpXQQSR", "行权起始日");
    date(FExEnd, "dtpXQJZR", "行权截止日");
    date(FMaturity, "dtpDQRQ", "到期日期");
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("确定", QDialogButtonBox::AcceptRole);
    ok->setObjectName("RzBitBtn1");
    QPushButton* cancel = buttons->addButton("取消", QDialogButtonBox::RejectRole);
    cancel->setObjectName("RzBitBtn2");
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { TryAccept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FSecurity, &QLineEdit::returnPressed, this, [this] { AcceptStockCode(WcS(FSecurity->text())); });
    FName->setFocus();
}

void TfrmOPCEdit::Message(const std::string& AText) {
    if (ShowMessage)
        ShowMessage(AText);
    else
        QMessageBox::critical(this, "Tarsk :: 权证计算器", WcQ(AText));
}

void TfrmOPCEdit::AcceptStockCode(const std::string& AText) {
    const std::string code = WcCode(FContext, AText);
    if (code.empty())
        return;
    const std::string type = GetSecurityStockType(FContext, code);
    if (type != "A" && type != "B") {
        Message("无效股票代码: [" + code + "]");
        FSecurity->selectAll();
        FSecurity->setFocus();
        FSecurityName->clear();
        return;
    }
    FSecurity->setText(WcQ(code));
    FSecurityName->setText(WcQ(GetSecurityStockName(FContext, code)));
}

void TfrmOPCEdit::TryAccept() {
    if (FSecurityName->text().isEmpty()) {
        Message("请输入标的股票的代码！");
        return;
    }
    if (FName->text().trimmed().isEmpty()) {
        Message("请输入权证名称！");
        return;
    }
    accept();
}

void TfrmOPCEdit::SetWarrant(const TUserWarrant& W) {
    FSecurity->setText(WcQ(W.StockCode));
    FSecurityName->setText(WcQ(W.StockName));
    FName->setText(WcQ(W.Name));
    FPrice->setText(WcQ(WcNumber(W.ExercisePrice, 3)));
    FRatio->setText(WcQ(WcNumber(W.ExerciseRatio, 3)));
    FShares->setText(WcQ(WcNumber(W.WarrantShares, 4)));
    FPut->setText(WcQ(WcNumber(W.PutPrice, 3)));
    FClass->setCurrentIndex(W.ExerciseClass);
    FType->setCurrentIndex(W.ExerciseType);
    FStyle->setCurrentIndex(W.WarrantStyle);
    FListing->setDate(WcDate(W.ListingStart));
    FExStart->setDate(WcDate(W.ExerciseStart));
    FExEnd->setDate(WcDate(W.ExerciseEnd));
    FMaturity->setDate(WcDate(W.Maturity));
}

TUserWarrant TfrmOPCEdit::Warrant() const {
    TUserWarrant w;
    w.StockCode = WcS(FSecurity->text());
    w.StockName = WcS(FSecurityName->text());
    w.Name = WcS(FName->text());
    w.ExercisePrice = FPrice->text().remove(',').toDouble();
    w.ExerciseRatio = FRatio->text().remove(',').toDouble();
    w.WarrantShares = FShares->text().remove(',').toDouble();
    w.PutPrice = FPut->text().remove(',').toDouble();
    w.ExerciseClass = FClass->currentIndex();
    w.ExerciseType = FType->currentIndex();
    w.WarrantStyle = FStyle->currentIndex();
    w.ListingStart = WcS(FListing->date().toString("yyyyMMdd"));
    w.ExerciseStart = WcS(FExStart->date().toString("yyyyMMdd"));
    w.ExerciseEnd = WcS(FExEnd->date().toString("yyyyMMdd"));
    w.Maturity = WcS(FMaturity->date().toString("yyyyMMdd"));
    return w;
}

// --- the calculator ---------------------------------------------------------------

TfrmWarrantsCalcu::TfrmWarrantsCalcu(QWidget* AParent, IZrContext* AContext)
    : QDialog(AParent),
      FContext(AContext),
      FBroker(std::make_unique<TURCCalcBroker>(AContext, "Warrants")),
      FManager(std::make_unique<calc::ui::TWaccManager>(AContext, this)) {
    setObjectName("frmWarrantsCalcu");
    setWindowTitle("Tarsk：：权证计算器");
    setWindowFlag(Qt::Window, true);
    resize(669, 553);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName("RzToolbar1");
    auto tool = [&](const char* AName, const char* AText) {
        auto* b = new QToolButton(bar);
        b->setObjectName(AName);
        b->setText(AText);
        bar->addWidget(b);
        return b;
    };
    FAdd = tool("btnAdd", "新建权证");
    FEdit = tool("btnEdit", "修改权证");
    FDel = tool("btnDel", "删除权证");
    bar->addSeparator();
    QToolButton* help = tool("btnHelp", "使用帮助");
    connect(help, &QToolButton::clicked, this, [this] { FManager->ShowHelpPdf(kCalculatorHelpFile); });
    layout->addWidget(bar);
    connect(FAdd, &QToolButton::clicked, this, [this] { AddWarrant(); });
    connect(FEdit, &QToolButton::clicked, this, [this] { EditCurrent(); });
    connect(FDel, &QToolButton::clicked, this, [this] { DeleteCurrent(); });

    auto* body = new QHBoxLayout;
    FTree = new QTreeWidget(this);
    FTree->setObjectName("twSection");
    FTree->setHeaderHidden(true);
    FTree->setMaximumWidth(200);
    body->addWidget(FTree);
    auto* grid = new QGridLayout;
    body->addLayout(grid, 1);
    layout->addLayout(body, 1);

    int row = 0;
    auto edit = [&](const char* AName, const char* ACaption, int ACol = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(AName);
        FEdits[AName] = e;
        grid->addWidget(new QLabel(ACaption, this), row, ACol * 2);
        grid->addWidget(e, row, ACol * 2 + 1);
        return e;
    };
    auto label = [&](const char* AName, QWidget* AParentWidget = nullptr) {
        auto* l = new QLabel(AParentWidget ? AParentWidget : this);
        l->setObjectName(AName);
        FLabels[AName] = l;
        return l;
    };
    auto combo = [&](const char* AName, const char* ACaption, const std::vector<std::string>& AItems, int ACol) {
        auto* c = new QComboBox(this);
        c->setObjectName(AName);
        for (const std::string& i : AItems)
            c->addItem(WcQ(i));
        FCombos[AName] = c;
        grid->addWidget(new QLabel(ACaption, this), row, ACol * 2);
        grid->addWidget(c, row, ACol * 2 + 1);
        return c;
    };
    edit("edtCode", "权证代码");
    auto* pick = new QToolButton(this);
    pick->setObjectName("edtCodeButton");
    pick->setText("...");
    grid->addWidget(pick, row, 2);
    connect(pick, &QToolButton::clicked, this, [this] {
        const std::string code = SelectSecurityCode(this, FContext);
        if (!code.empty())
            CheckCode(code);
    });
    grid->addWidget(label("lbWarrantName"), row, 3);
    grid->addWidget(label("lbStockName"), row++, 4);
    FEdits["edtTmpCode"] = new QLineEdit(this);
    FEdits["edtTmpCode"]->hide();
    grid->addWidget(new QLabel("分析日期", this), row, 0);
    FDate = new QDateEdit(QDate::currentDate(), this);
    FDate->setObjectName("dtpDateF");
    FDate->setDisplayFormat("yyyy-MM-dd");
    grid->addWidget(FDate, row, 1);
    grid->addWidget(new QLabel("到期日期", this), row, 2);
    FMaturity = new QDateEdit(QDate::currentDate(), this);
    FMaturity->setObjectName("dtpDQRQ");
    FMaturity->setDisplayFormat("yyyy-MM-dd");
    grid->addWidget(FMaturity, row++, 3);
    edit("edtStockPrice", "正股价格");
    edit("edtWarrantPrice", "权证价格", 1);
    ++row;
    edit("edtXQJG", "行权价格");
    edit("edtXQBL", "行权比例", 1);
    ++row;
    edit("edtZGB", "总股本(亿股)");
    edit("edtQZFE", "权证份额(亿份)", 1);
    ++row;
    edit("edtHSJG", "回售价格");
    edit("edtWFXLL", "无风险利率(%)", 1);
    ++row;
    combo("cmbXQLX", "行权类型", kWarrantClassItems, 0);
    combo("cmbXQFS", "行权方式", kWarrantTypeItems, 1);
    ++row;
    combo("cmbQZLX", "权证类型", kWarrantStyleItems, 0);
    combo("cmbBDL", "波动率", kWarrantVolatilityItems, 1);
    ++row;
    edit("edtBDL", "自定义波动率(%)", 1);
    auto* units = new QHBoxLayout;
    for (const char* n :
         {"lb24", "lb60", "lb100", "lbStockPriceUnit", "lbXQPriceUnit", "lbHSPriceUnit", "lbQZPriceUnit"})
        units->addWidget(label(n));
    FLabels["lb24"]->hide();
    FLabels["lb60"]->hide();
    FLabels["lb100"]->hide();
    grid->addLayout(units, row++, 0, 1, 2);
    const char* const results[][2] = {
        {"edtLLJG", "理论价格"},   {"edtYJBL", "溢价比率"},    {"edtNZJZ", "内在价值"},    {"edtLSBDL", "历史波动率"},
        {"edtSJJZ", "时间价值"},   {"edtKYPHD", "盈亏平衡点"}, {"edtJNWCD", "价内外程度"}, {"edtGGBS", "杠杆倍数"},
        {"edtSJGGBS", "实际杠杆"}, {"edtYHBDL", "隐含波动率"}, {"edtSYQX", "剩余期限"},    {"edtDelta", "Delta"},
        {"edtGamma", "Gamma"},     {"edtVega", "Vega"},        {"edtTheta", "Theta"},      {"edtRho", "Rho"}};
    for (int i = 0; i < 16; ++i) {
        QLineEdit* e = edit(results[i][0], results[i][1], i % 2);
        e->setReadOnly(true);
        e->setText("--");
        if (i % 2)
            ++row;
    }
    auto* buttons = new QHBoxLayout;
    FOK = new QPushButton("计算", this);
    FOK->setObjectName("btnOK");
    auto* exit = new QPushButton("返回", this);
    exit->setObjectName("btnExit");
    buttons->addStretch(1);
    buttons->addWidget(FOK);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(FOK, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(FEdits["edtCode"], &QLineEdit::returnPressed, this, [this] { CheckCode(WcS(FEdits["edtCode"]->text())); });
    for (const char* n : kWarrantNumericEdits)
        FEdits[n]->installEventFilter(this);
    QComboBox* volatility = FCombos["cmbBDL"];
    auto showOwn = [this, volatility] { FEdits["edtBDL"]->setVisible(volatility->currentIndex() == 3); };
    connect(volatility, &QComboBox::currentIndexChanged, this, showOwn);
    showOwn();
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) { ShowNode(AItem); });
    connect(FTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* AItem) { LoadSector(AItem); });
    connect(FTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* AItem) { LoadSector(AItem); });
    ClearParam();
    FEdits["edtCode"]->setFocus();
}

TfrmWarrantsCalcu::~TfrmWarrantsCalcu() = default;

QLineEdit* TfrmWarrantsCalcu::Edit(const std::string& AName) const {
    const auto it = FEdits.find(AName);
    return it == FEdits.end() ? nullptr : it->second;
}
QLabel* TfrmWarrantsCalcu::Label(const std::string& AName) const {
    const auto it = FLabels.find(AName);
    return it == FLabels.end() ? nullptr : it->second;
}
QComboBox* TfrmWarrantsCalcu::Combo(const std::string& AName) const {
    const auto it = FCombos.find(AName);
    return it == FCombos.end() ? nullptr : it->second;
}

void TfrmWarrantsCalcu::Message(const std::string& AText) {
    if (ShowMessage)
        ShowMessage(AText);
    else
        QMessageBox::critical(this, windowTitle(), WcQ(AText));
}

std::string TfrmWarrantsCalcu::Ymd(const QDateEdit* ADate) const { return WcS(ADate->date().toString("yyyyMMdd")); }

bool TfrmWarrantsCalcu::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::KeyPress)
        if (auto* edit = qobject_cast<QLineEdit*>(AWatched)) {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            const std::string text = WcS(edit->text());
            char typed = 0;
            if (key->key() == Qt::Key_Backspace)
                typed = '\b';
            else if (key->text().size() == 1 && key->text()[0].unicode() < 128)
                typed = static_cast<char>(key->text()[0].unicode());
            // Keys that type nothing (arrows) move the caret; they stop too
            // once the text is full.
            if (typed == 0 && key->text().isEmpty())
                return text.size() >= 19;
            if (!WarrantKeyAllowed(text, edit->cursorPosition(), typed))
                return true;
        }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfrmWarrantsCalcu::ClearParam() {
    FDate->setDate(QDate::currentDate());
    FMaturity->setDate(QDate::currentDate());
    for (const char* n : {"lbStockName", "lbWarrantName", "lb24", "lb60", "lb100"})
        FLabels[n]->clear();
    for (const char* n : {"lbStockPriceUnit", "lbXQPriceUnit", "lbHSPriceUnit", "lbQZPriceUnit"})
        FLabels[n]->setText("元");
    const std::pair<const char*, const char*> zeros[] = {
        {"edtStockPrice", "0.00"}, {"edtWarrantPrice", "0.000"}, {"edtXQJG", "0.000"},
        {"edtXQBL", "0.000000"},   {"edtZGB", "0.0000"},         {"edtQZFE", "0.0000"},
        {"edtHSJG", "0.000"},      {"edtWFXLL", "0.00"},         {"edtBDL", "0.000"}};
    for (const auto& [name, zero] : zeros)
        FEdits[name]->setText(zero);
    for (const auto& [name, combo] : FCombos)
        if (name != "cmbBDL")
            combo->setCurrentIndex(0);
    for (const std::string& r : WarrantResultTargets())
        FEdits[r]->setText("--");
}

bool TfrmWarrantsCalcu::IsWarrant(const std::string& ACode) const {
    if (ListedWarrants)
        for (const auto& [code, name] : ListedWarrants())
            if (code == ACode)
                return true;
    for (const std::string& sector : kWarrantSectors)
        for (const auto& [code, name] : WcSectorMembers(FContext, sector))
            if (code == ACode)
                return true;
    return GetSecurityStockType(FContext, ACode) == "QZ";
}

void TfrmWarrantsCalcu::LoadUserWarrants(const std::filesystem::path& AUserFile,
                                         const std::filesystem::path& ASystemFile) {
    // The tree's listed warrants come from the cache's sectors; the system
    // file adds their exercise terms and the risk-free rate to the list.
    FWarrantList.LoadWarrants(ASystemFile, AUserFile);
    FUser.clear();
    for (const TwlWarrantItem& item : FWarrantList.Items())
        if (item.warrantType == TwlWarrantType::wtUser)
            FUser.push_back(WcFromItem(item));
    FUserFileLoaded = true;
}

void TfrmWarrantsCalcu::SaveUserWarrants() {
    if (!FUserFileLoaded)
        return;
    std::vector<TwlWarrantItem>& items = FWarrantList.Items();
    std::erase_if(items, [](const TwlWarrantItem& AItem) { return AItem.warrantType == TwlWarrantType::wtUser; });
    for (const TUserWarrant& w : FUser)
        items.push_back(WcToItem(w));
    try {
        FWarrantList.SaveUserWarrant();
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

void TfrmWarrantsCalcu::BuildTree() {
    FTree->blockSignals(true);
    FTree->clear();
    auto* listed = new QTreeWidgetItem(FTree, QStringList{"已上市权证(A股)"});
    std::vector<std::pair<std::string, std::string>> warrants;
    if (ListedWarrants)
        warrants = ListedWarrants();
    else
        for (const std::string& sector : kWarrantSectors)
            for (const auto& member : WcSectorMembers(FContext, sector))
                warrants.push_back(member);
    for (const auto& [code, name] : warrants) {
        auto* node = new QTreeWidgetItem(listed, QStringList{WcQ(name)});
        node->setData(0, kWcCodeRole, WcQ(code));
        node->setData(0, kWcKindRole, 1);
    }
    auto* user = new QTreeWidgetItem(FTree, QStringList{"自定义权证"});
    for (std::size_t i = 0; i < FUser.size(); ++i) {
        auto* node = new QTreeWidgetItem(user, QStringList{WcQ(FUser[i].Name)});
        node->setData(0, kWcCodeRole, WcQ(FUser[i].StockCode));
        node->setData(0, kWcKindRole, 2);
        node->setData(0, kWcIndexRole, static_cast<int>(i));
    }
    listed->setExpanded(true);
    user->setExpanded(true);
    auto* followed = new QTreeWidgetItem(FTree, QStringList{"关注权证"});
    for (const std::string& sector : FollowedSectors ? FollowedSectors() : std::vector<std::string>()) {
        bool any = false;
        for (const auto& [code, name] : WcSectorMembers(FContext, sector))
            any = any || IsWarrant(code);
        if (!any)
            continue;
        auto* node = new QTreeWidgetItem(followed, QStringList{WcQ(sector)});
        node->setData(0, kWcKindRole, 4);
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    followed->setExpanded(false);
    FTree->blockSignals(false);
}

void TfrmWarrantsCalcu::LoadSector(QTreeWidgetItem* AItem) {
    if (!AItem || AItem->data(0, kWcKindRole).toInt() != 4 || AItem->childCount() > 0)
        return;
    ++FSectorLoads;
    for (const auto& [code, name] : WcSectorMembers(FContext, WcS(AItem->text(0))))
        if (IsWarrant(code)) {
            auto* node = new QTreeWidgetItem(AItem, QStringList{WcQ(name)});
            node->setData(0, kWcCodeRole, WcQ(code));
            node->setData(0, kWcKindRole, 3);
        }
    AItem->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TfrmWarrantsCalcu::ShowNode(QTreeWidgetItem* AItem) {
    const int kind = AItem ? AItem->data(0, kWcKindRole).toInt() : 0;
    FEdit->setEnabled(kind == 2);
    FDel->setEnabled(kind == 2);
    if (kind < 1 || kind > 3)
        return;
    FTag = kind;
    const std::string code = WcS(AItem->data(0, kWcCodeRole).toString());
    FEdits["edtTmpCode"]->setText(WcQ(code));
    ClearParam();
    if (kind == 2) {
        const int index = AItem->data(0, kWcIndexRole).toInt();
        if (index < 0 || index >= static_cast<int>(FUser.size()))
            return;
        ShowUserWarrant(FUser[static_cast<std::size_t>(index)]);
        FBroker->Ask(WarrantStockPriceCommand(code, Ymd(FDate)), [this](const std::vector<std::string>& AValues) {
            if (AValues.size() < 4)
                return;
            if (AValues[1] != "-")
                FLabels["lbStockName"]->setText(WcQ(AValues[1]));
            if (AValues[2] != "-" && AValues[2] != "0")
                FEdits["edtStockPrice"]->setText(WcQ(AValues[2]));
            const std::string unit = WarrantCurrencyUnit(AValues[3]);
            for (const char* n : {"lbStockPriceUnit", "lbXQPriceUnit", "lbHSPriceUnit", "lbQZPriceUnit"})
                FLabels[n]->setText(WcQ(unit));
        });
        return;
    }
    FEdits["edtCode"]->setText(WcQ(code));
    FLabels["lbWarrantName"]->setText(AItem->text(0));
    FBroker->Ask(WarrantDefaultsCommand(code, Ymd(FDate)),
                 [this](const std::vector<std::string>& AValues) { ShowDefaults(AValues); });
}

void TfrmWarrantsCalcu::ShowDefaults(const std::vector<std::string>& AValues) {
    const std::vector<std::string>& targets = WarrantDefaultTargets();
    for (std::size_t i = 0; i < targets.size() && i < AValues.size(); ++i) {
        const std::string& t = targets[i];
        const std::string& v = AValues[i];
        if (t.empty())
            continue;
        if (t == "currency") {
            const std::string unit = WarrantCurrencyUnit(v);
            for (const char* n : {"lbStockPriceUnit", "lbXQPriceUnit", "lbHSPriceUnit", "lbQZPriceUnit"})
                FLabels[n]->setText(WcQ(unit));
        } else if (t == "dtpDQRQ") {
            FMaturity->setDate(WcDate(v));
        } else if (QComboBox* c = Combo(t)) {
            const std::vector<std::string>& items = t == "cmbXQLX"   ? kWarrantClassItems
                                                    : t == "cmbXQFS" ? kWarrantTypeItems
                                                                     : kWarrantStyleItems;
            c->setCurrentIndex(WarrantItemIndex(items, v));
        } else if (QLineEdit* e = Edit(t)) {
            // Zeros and missing values keep the edit's zero text.
            if (v != "-" && !v.empty() && QString::fromStdString(v).remove(',').toDouble() != 0)
                e->setText(WcQ(v));
        } else if (QLabel* l = Label(t)) {
            if (v != "-")
                l->setText(WcQ(v));
        }
    }
}

void TfrmWarrantsCalcu::ShowUserWarrant(const TUserWarrant& W) {
    FEdits["edtCode"]->setText(WcQ(W.StockCode));
    FLabels["lbStockName"]->setText(WcQ(W.StockName));
    FLabels["lbWarrantName"]->setText(WcQ(W.Name));
    FEdits["edtWarrantPrice"]->setText(WcQ(WcNumber(W.WarrantPrice, 3)));
    FEdits["edtXQJG"]->setText(WcQ(WcNumber(W.ExercisePrice, 3)));
    FEdits["edtXQBL"]->setText(WcQ(WcNumber(W.ExerciseRatio, 6)));
    FMaturity->setDate(WcDate(W.Maturity));
    FCombos["cmbXQLX"]->setCurrentIndex(W.ExerciseClass);
    FCombos["cmbXQFS"]->setCurrentIndex(W.ExerciseType);
    FCombos["cmbQZLX"]->setCurrentIndex(W.WarrantStyle);
    FEdits["edtZGB"]->setText("0.0000");
    FEdits["edtQZFE"]->setText(WcQ(WcNumber(W.WarrantShares, 4)));
    FEdits["edtHSJG"]->setText(WcQ(WcNumber(W.PutPrice, 3)));
}

void TfrmWarrantsCalcu::CheckCode(const std::string& AText) {
    const std::string code = WcCode(FContext, AText);
    QLineEdit* edit = FEdits["edtCode"];
    if (code.empty()) {
        Message("无效证券代码: [" + code + "]");
        edit->selectAll();
        edit->setFocus();
        return;
    }
    if (!IsWarrant(code)) {
        Message("无效证券代码: [" + code + "] , 只能输入权证产品");
        return;
    }
    ClearParam();
    edit->setText(WcQ(code));
    FLabels["lbStockName"]->setText(WcQ(GetSecurityStockName(FContext, code)));
    FTag = 1;
    FEdits["edtTmpCode"]->setText(WcQ(code));
    FBroker->Ask(WarrantDefaultsCommand(code, Ymd(FDate)),
                 [this](const std::vector<std::string>& AValues) { ShowDefaults(AValues); });
}

void TfrmWarrantsCalcu::Calculate() {
    std::vector<std::string> texts;
    for (const char* n : kWarrantNumericEdits)
        texts.push_back(WcS(FEdits[n]->text()));
    const TWarrantTooLong tooLong = CheckWarrantLengths(texts);
    if (tooLong.Index >= 0) {
        Message(tooLong.Message);
        FEdits[kWarrantNumericEdits[tooLong.Index]]->setText("0");
        return;
    }
    const int chosen = FCombos["cmbBDL"]->currentIndex();
    const char* const sources[] = {"lb24", "lb60", "lb100"};
    const std::string volatility =
        chosen >= 0 && chosen < 3 ? WcS(FLabels[sources[chosen]]->text()) : WcS(FEdits["edtBDL"]->text());
    if (volatility.empty() || volatility == "-")
        Message("您选中的波动率值为空， 可选择用户自定义选项，自行设置！");
    TWarrantParams p;
    p.AnalysisDate = Ymd(FDate);
    p.StockPrice = texts[0];
    p.WarrantPrice = texts[1];
    p.ExercisePrice = texts[2];
    p.ExerciseRatio = texts[3];
    p.CapitalStock = texts[4];
    p.WarrantShares = texts[5];
    p.PutPrice = texts[6];
    p.RiskFreeRate = texts[7];
    p.ExerciseClass = FCombos["cmbXQLX"]->currentIndex();
    p.ExerciseType = FCombos["cmbXQFS"]->currentIndex();
    p.WarrantStyle = FCombos["cmbQZLX"]->currentIndex();
    p.MaturityDate = Ymd(FMaturity);
    p.Volatility = volatility == "-" ? std::string() : volatility;
    for (const std::string& r : WarrantResultTargets())
        FEdits[r]->setText("--");
    FBroker->Ask(WarrantCalcCommand(p), [this](const std::vector<std::string>& AValues) {
        const std::vector<std::string>& targets = WarrantResultTargets();
        for (std::size_t i = 0; i < targets.size() && i < AValues.size(); ++i)
            FEdits[targets[i]]->setText(WcQ(AValues[i]));
    });
}

std::optional<TUserWarrant> TfrmWarrantsCalcu::AskWarrant(const TUserWarrant& AWarrant) {
    if (EditWarrant)
        return EditWarrant(AWarrant);
    TfrmOPCEdit editor(this, FContext);
    editor.SetWarrant(AWarrant);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.Warrant();
}

void TfrmWarrantsCalcu::AddWarrant() {
    TUserWarrant w;
    const QDate today = QDate::currentDate();
    w.ListingStart = WcS(today.toString("yyyyMMdd"));
    w.ExerciseStart = w.ExerciseEnd = w.Maturity = WcS(today.addYears(1).toString("yyyyMMdd"));
    std::optional<TUserWarrant> edited = AskWarrant(w);
    if (!edited)
        return;
    std::array<int, 4> now{};
    if (Now) {
        now = Now();
    } else {
        const QTime t = QTime::currentTime();
        now = {t.hour(), t.minute(), t.second(), t.msec()};
    }
    edited->Code = UserWarrantCode(now[0], now[1], now[2], now[3]);
    FUser.push_back(*edited);
    SaveUserWarrants();
    BuildTree();
    QTreeWidgetItem* user = FTree->topLevelItem(1);
    FTree->setCurrentItem(user->child(user->childCount() - 1));
}

void TfrmWarrantsCalcu::EditCurrent() {
    QTreeWidgetItem* item = FTree->currentItem();
    if (!item || item->childCount() > 0 || item->data(0, kWcKindRole).toInt() != 2)
        return;
    const int index = item->data(0, kWcIndexRole).toInt();
    if (index < 0 || index >= static_cast<int>(FUser.size()))
        return;
    TUserWarrant& w = FUser[static_cast<std::size_t>(index)];
    std::optional<TUserWarrant> edited = AskWarrant(w);
    if (!edited)
        return;
    const TUserWarrant before = w;
    w = *edited;
    w.Code = before.Code;
    w.CapitalStock = before.CapitalStock;
    w.StockPrice = before.StockPrice;
    SaveUserWarrants();
    item->setText(0, WcQ(w.Name));
    item->setData(0, kWcCodeRole, WcQ(w.StockCode));
    ShowNode(item);
}

void TfrmWarrantsCalcu::DeleteCurrent() {
    QTreeWidgetItem* item = FTree->currentItem();
    if (!item || item->childCount() > 0 || item->data(0, kWcKindRole).toInt() != 2)
        return;
    const int index = item->data(0, kWcIndexRole).toInt();
    if (index < 0 || index >= static_cast<int>(FUser.size()))
        return;
    FUser.erase(FUser.begin() + index);
    SaveUserWarrants();
    BuildTree();
    FTree->expandAll();
    // The second node of the tree: the first listed warrant, or the user
    // warrants' root when none is listed.
    QTreeWidgetItem* first = FTree->topLevelItem(0);
    FTree->setCurrentItem(first->childCount() > 0 ? first->child(0) : FTree->topLevelItem(1));
}

}  // namespace reportcentre::ui
