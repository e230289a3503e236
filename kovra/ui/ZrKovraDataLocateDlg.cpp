/*
 * A modeless search box drives the grid's current cell: each search asks the grid model for the
 * next match and keeps where the following one starts. Showing the dialog sets that start from the
 * current cell and reloads the history from the user profile. A search that parses writes the
 * history back before looking, so a number that is not found is remembered too.
 */
#include "kovra/ui/ZrKovraDataLocateDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/ui/IKovraMainFrame.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraUi.h"

namespace kovra {

namespace {

constexpr int kLocateHistory = 10;

bool locateNumber(const QString& AText, double& AValue) { return KovraParseNumber(AText.toStdString(), AValue); }

}  // namespace

TfrmKovraDataLocateDlg::TfrmKovraDataLocateDlg(TZrKovraDataGrid& AGrid) : QDialog(&AGrid), FGrid(AGrid) {
    setObjectName(QStringLiteral("frmKovraDataLocateDlg"));
    setModal(false);
    auto* layout = new QHBoxLayout(this);
    FLabel = new QLabel(this);
    FKey = new QComboBox(this);
    FKey->setObjectName(QStringLiteral("cbbKey"));
    FKey->setEditable(true);
    // The combo must not add entries by itself; FindNext alone maintains their order, uniqueness
    // and limit.
    FKey->setInsertPolicy(QComboBox::NoInsert);
    FKey->setMinimumWidth(140);
    FNext = new QPushButton(this);
    FNext->setObjectName(QStringLiteral("btnNext"));
    FNext->setDefault(true);
    FCancel = new QPushButton(this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(FLabel);
    layout->addWidget(FKey, 1);
    layout->addWidget(FNext);
    layout->addWidget(FCancel);
    connect(FKey, &QComboBox::editTextChanged, this, [this] { keyChanged(); });
    connect(FNext, &QPushButton::clicked, this, [this] { FindNext(); });
    // Hiding keeps the typed text for the next showing.
    connect(FCancel, &QPushButton::clicked, this, &QDialog::hide);
    UpdateUILanguage();
    // No edit signal has fired yet, so the button's first state is set here.
    keyChanged();
}

void TfrmKovraDataLocateDlg::UpdateUILanguage() {
    const auto text = [](const char* cn, const char* en) { return QString::fromUtf8(SelectTextByLanguage(cn, en)); };
    setWindowTitle(text("数据定位", "Locate Data"));
    FLabel->setText(text("查找内容", "Search"));
    FNext->setText(text("查找下一处", "Next"));
    FCancel->setText(text("取消(&C)", "&Cancel"));
    SetFormFontByLanguage(this);
}

void TfrmKovraDataLocateDlg::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    UpdateUILanguage();
    const QModelIndex at = FGrid.currentIndex();
    FInitCol = at.isValid() ? at.column() : 0;
    FInitRow = at.isValid() ? at.row() : 0;
    // The history of the user's profile, a line per entry.
    if (TZrKovraProfile* profile = FGrid.MainFrame != nullptr ? FGrid.MainFrame->UserProfile() : nullptr) {
        const QString typed = FKey->currentText();
        // Clearing the combo also empties its edit field, hence the saved text put back
        // afterwards.
        FKey->clear();
        // FindNext ends every entry with a line break, so "5\r\n7\r\n" splits into "5", "7" and an
        // empty piece, which is skipped.
        for (const QString& line : QString::fromStdString(profile->CustomLocate).split(QStringLiteral("\r\n")))
            if (!line.isEmpty() && FKey->count() < kLocateHistory)
                FKey->addItem(line);
        FKey->setEditText(typed);
    }
}

void TfrmKovraDataLocateDlg::keyChanged() {
    double value = 0;
    FNext->setEnabled(locateNumber(FKey->currentText(), value));
}

bool TfrmKovraDataLocateDlg::FindNext() {
    double value = 0;
    const QString typed = FKey->currentText().trimmed();
    if (!locateNumber(typed, value))
        return false;
    // The text goes to the top of the history, once.
    for (int i = FKey->count() - 1; i >= 0; --i)
        if (FKey->itemText(i) == typed)
            FKey->removeItem(i);
    FKey->insertItem(0, typed);
    // With ten entries, a new number makes eleven and the last one goes; a repeated number was
    // removed first, so the count stays ten.
    while (FKey->count() > kLocateHistory)
        FKey->removeItem(FKey->count() - 1);
    // Removing and inserting can move the selection, so the searched entry is selected again.
    FKey->setCurrentIndex(0);
    FKey->lineEdit()->setCursorPosition(static_cast<int>(typed.size()));
    if (TZrKovraProfile* profile = FGrid.MainFrame != nullptr ? FGrid.MainFrame->UserProfile() : nullptr) {
        std::string lines;
        for (int i = 0; i < FKey->count(); ++i)
            lines += FKey->itemText(i).toStdString() + "\r\n";
        profile->CustomLocate = lines;
    }
    int col = 0, row = 0;
    if (FGrid.Model().Locate(value, FInitCol, FInitRow, col, row)) {
        FGrid.SetCurrentCell(col, row);
        // One column past the match, or the same cell would be found again: a hit at column 3, row
        // 5 makes the next search start at column 4, row 5. A failed search leaves the start
        // unchanged.
        FInitCol = col + 1;
        FInitRow = row;
        return true;
    }
    ShowLanguageMessageBoxEx("未查找到内容!", "No results found!", "数据定位", miInformation, "Locate Data");
    return false;
}

}  // namespace kovra
