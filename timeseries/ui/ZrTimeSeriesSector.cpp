/*
 * Fills one list from the sector tree and another from the user's picks, both holding stocks as
 * plain text entries. Choosing a tree node runs ShowSector, which replaces the available entries
 * with the shares of that sector; Move carries entries across in either direction. A key typed in
 * the code edit goes through eventFilter to PickCode and then AddCode, which adds straight to the
 * chosen list. The item texts are the only record of the choice, and Selected reads them back
 * after the dialog ends. Every change of a list must be followed by UpdateCounts.
 */
#include "timeseries/ui/ZrTimeSeriesSector.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/contracts/ISession.h"
#include "core/sector/uZrToolsSector.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"
#include "widgets/pages/SectorItems.h"

namespace timeseries {

namespace {

QString sectorCaption(const char* ACn, const char* AEn) { return QString::fromStdString(PickByLanguage(ACn, AEn)); }

// The system's stock sectors and the user's own, as the cache holds them.
constexpr TZrBaseSectorCategorySet kStockSectorCategories = 2049;

// ShowSector and AddCode both ask here, so a sector and a typed code admit the same kinds of
// security.
bool isShare(IZrSecurity& ASecurity) {
    const std::string type = ASecurity.GetStockType();
    return type == "A" || type == "B" || type == "T";
}

// This text is also the identity of a stock: Move and AddCode find duplicates by comparing whole
// entries.
std::string entryOf(IZrSecurity& ASecurity) { return ASecurity.GetZelmCode() + "[" + ASecurity.GetStockName() + "]"; }

}  // namespace

// ACache may be null: the tree then stays empty and AddCode refuses every code as invalid.
TfrmTimeSeriesSector::TfrmTimeSeriesSector(IZrCache* ACache, QWidget* AParent) : QDialog(AParent), FCache(ACache) {
    setObjectName(QStringLiteral("frmTimeSeriesSector"));
    setWindowTitle(sectorCaption("选择板块", "Select Sectors"));
    // AddCode calls Error without testing it, so a replacement must be callable.
    Error = [this](const std::string& AText) {
        core::ui::OpenBox(this, core::ui::BoxKind::Error, QString::fromStdString(GetAddInCaption()),
                          QString::fromStdString(AText), 0, {});
    };
    FTree = new QTreeWidget(this);
    FTree->setObjectName(QStringLiteral("TreeViewSec"));
    FTree->setHeaderHidden(true);
    FAvailable = new QListWidget(this);
    FAvailable->setObjectName(QStringLiteral("LBSec"));
    FAvailable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FChosen = new QListWidget(this);
    FChosen->setObjectName(QStringLiteral("LBSelected"));
    FChosen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FCode = new QLineEdit(this);
    FCode->setObjectName(QStringLiteral("edCode"));
    FCode->installEventFilter(this);
    FAvailableCount = new QLabel(this);
    FAvailableCount->setObjectName(QStringLiteral("Label5"));
    FChosenCount = new QLabel(this);
    FChosenCount->setObjectName(QStringLiteral("Label6"));
    auto* right = new QPushButton(QStringLiteral(">"), this);
    auto* rightAll = new QPushButton(QStringLiteral(">>"), this);
    auto* left = new QPushButton(QStringLiteral("<"), this);
    auto* leftAll = new QPushButton(QStringLiteral("<<"), this);
    auto* ok = new QPushButton(sectorCaption("确定", "OK"), this);
    auto* cancel = new QPushButton(sectorCaption("取消", "Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(sectorCaption("待选板块", "Sectors"), this), 0, 0);
    grid->addWidget(new QLabel(sectorCaption("可选股票", "Stock available"), this), 0, 1);
    grid->addWidget(new QLabel(sectorCaption("已选股票", "Stock selected"), this), 0, 3);
    grid->addWidget(FTree, 1, 0);
    grid->addWidget(FAvailable, 1, 1);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QPushButton* b : {right, rightAll, left, leftAll})
        moves->addWidget(b);
    moves->addStretch(1);
    grid->addLayout(moves, 1, 2);
    grid->addWidget(FChosen, 1, 3);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(sectorCaption("输入证券代码", "Security code"), this));
    codeRow->addWidget(FCode);
    grid->addLayout(codeRow, 2, 0);
    grid->addWidget(FAvailableCount, 2, 1);
    grid->addWidget(FChosenCount, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 4);

    connect(right, &QPushButton::clicked, this, [this] { MoveRight(false); });
    connect(rightAll, &QPushButton::clicked, this, [this] { MoveRight(true); });
    connect(left, &QPushButton::clicked, this, [this] { MoveLeft(false); });
    connect(leftAll, &QPushButton::clicked, this, [this] { MoveLeft(true); });
    connect(FAvailable, &QListWidget::itemDoubleClicked, this, [this] { MoveRight(false); });
    connect(FChosen, &QListWidget::itemDoubleClicked, this, [this] { MoveLeft(false); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The signal also comes with a null item when the tree loses its current one; the available
    // list then stays as it is.
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
        if (AItem)
            core::Guarded(this, [&] { ShowSector(AItem->text(0).toStdString()); });
    });

    if (FCache) {
        widgets::TSectorTreeItems items(*FTree);
        // Painting is held back so that the tree is drawn once, not for each node added.
        FTree->setUpdatesEnabled(false);
        TZrSectorTools::FillSystemSectorTree(FCache.get(), items, kStockSectorCategories, true);
        FTree->setUpdatesEnabled(true);
    }
    UpdateCounts();
    resize(720, 460);
}

// FCode is a child widget and lives on until the QWidget base deletes its children, after this
// class's own members are gone; the filter must not be called in between.
TfrmTimeSeriesSector::~TfrmTimeSeriesSector() { FCode->removeEventFilter(this); }

std::vector<std::string> TfrmTimeSeriesSector::Selected() const {
    std::vector<std::string> out;
    for (int i = 0; i < FChosen->count(); ++i)
        out.push_back(FChosen->item(i)->text().toStdString());
    return out;
}

void TfrmTimeSeriesSector::ShowSector(const std::string& AName) {
    FAvailable->clear();
    // A node without a sector behind it gives null, which leaves the list empty instead of showing
    // the previous sector's stocks.
    const ZrPtr<IZrSector> sector = FCache ? FCache->GetSector(AName) : nullptr;
    if (sector)
        for (std::int32_t i = 0; i < sector->GetElementCount(); ++i) {
            const ZrPtr<IZrSecurity> security = FCache->GetSecurity(sector->GetElement(i));
            // Funds, bonds and what the cache does not know stay out.
            if (security && isShare(*security))
                FAvailable->addItem(QString::fromStdString(entryOf(*security)));
        }
    UpdateCounts();
}

void TfrmTimeSeriesSector::AddCode(const std::string& ACode) {
    // The code is trimmed and its ASCII letters raised before the lookup: " 600000.sh " is looked
    // up as "600000.SH".
    const std::string code = platform::text::asciiUpper(QString::fromStdString(ACode).trimmed().toStdString());
    const ZrPtr<IZrSecurity> security = FCache && !code.empty() ? FCache->GetSecurity(code) : nullptr;
    std::string text;
    if (!security) {
        text = PickByLanguage("无效的证券代码:[%s].", "Invalid security code [%s].");
        FCode->clear();
    } else if (!isShare(*security)) {
        text = PickByLanguage("无效的股票代码:[%s].", "Invalid stock code [%s].");
        // A known code of the wrong kind stays in the edit, selected, while an unknown one is
        // cleared.
        FCode->setText(QString::fromStdString(code));
        FCode->selectAll();
    }
    if (!text.empty()) {
        // Both messages hold a %s, so find always has a position to give; a new text needs one
        // too.
        text.replace(text.find("%s"), 2, code);
        Error(text);
        FCode->setFocus();
        return;
    }
    // An empty text means that security is set and is a share, so it can be dereferenced from here
    // on.
    const QString entry = QString::fromStdString(entryOf(*security));
    if (FChosen->findItems(entry, Qt::MatchExactly).isEmpty())
        FChosen->addItem(entry);
    FCode->clear();
    UpdateCounts();
}

// Copies first and removes afterwards. An entry the target already has is not added again but
// still leaves the source, so a stock never stands twice in the target.
void TfrmTimeSeriesSector::Move(QListWidget& AFrom, QListWidget& ATo, bool AAll) {
    for (int i = 0; i < AFrom.count(); ++i) {
        QListWidgetItem* item = AFrom.item(i);
        if ((AAll || item->isSelected()) && ATo.findItems(item->text(), Qt::MatchExactly).isEmpty())
            ATo.addItem(item->text());
    }
    if (AAll) {
        AFrom.clear();
        return;
    }
    // selectedItems returns a list of its own, so deleting items, which takes them out of the
    // widget, does not disturb the loop.
    for (QListWidgetItem* item : AFrom.selectedItems())
        delete item;
}

void TfrmTimeSeriesSector::MoveRight(bool AAll) {
    Move(*FAvailable, *FChosen, AAll);
    UpdateCounts();
}

// Entries come back whatever sector is shown, so the available list may hold stocks of another
// sector until ShowSector next clears it.
void TfrmTimeSeriesSector::MoveLeft(bool AAll) {
    Move(*FChosen, *FAvailable, AAll);
    UpdateCounts();
}

void TfrmTimeSeriesSector::UpdateCounts() {
    const QString total = sectorCaption("总数", "Total");
    core::ui::SetOutsideText(FAvailableCount, total + QStringLiteral("[%1]").arg(FAvailable->count()));
    core::ui::SetOutsideText(FChosenCount, total + QStringLiteral("[%1]").arg(FChosen->count()));
}

bool TfrmTimeSeriesSector::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched != FCode || AEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(AWatched, AEvent);
    auto* key = static_cast<QKeyEvent*>(AEvent);
    const QString text = key->text();
    // Keys without text, such as the arrows, go on to the edit; Backspace and Enter carry a
    // control character and are swallowed below.
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Only a digit or an ASCII letter starts a pick, and without PickCode the key has no effect.
    if (c.isDigit() || (c.unicode() < 128 && c.isLetter()))
        core::Guarded(this, [&] {
            if (const std::string code = PickCode ? PickCode(*key) : std::string(); !code.empty()) {
                FCode->setText(QString::fromStdString(code));
                AddCode(code);
            }
        });
    // Typing itself inserts nothing.
    return true;
}

}  // namespace timeseries
