/*
 * Collects typed keys into a search text and keeps a list of the catalogue entries that match it.
 * While the window is visible, a filter on the application passes its key presses to HandleKey,
 * which edits the text, picks an entry or closes the window. Text changes go through SetTyped,
 * which either searches the whole index or thins out the present list. List rows carry an entry's
 * position in the index, and a choice turns that position into SelNodeID before the dialog is
 * accepted.
 */
#include "timeseries/ui/ZrTimeSeriesPYSearch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ui/OutsideText.h"
#include "kovra/core/ZrKovraTree.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"
#include "timeseries/ui/ZrTimeSeriesTreeTools.h"

namespace timeseries {

namespace {

// Item data under this role is the entry's position in FIndex.Entries(). The prompt row has no
// such data, and that is how the code tells it from a real match.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kWindowHeight = 240;

}  // namespace

TfrmTimeSeriesPYSearch::TfrmTimeSeriesPYSearch(QWidget* AParent, const std::filesystem::path& ACatalogue)
    : QDialog(AParent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmTimeSeriesPYSearch"));
    FTree = LoadLocalCatalogue(ACatalogue.empty() ? GetTreeListDataFileName() : ACatalogue);
    // A catalogue that did not load leaves the index as default-constructed, and the window still
    // opens.
    if (FTree)
        FIndex = TTimeSeriesPinyinIndex(*FTree);
    FCommandKey = new QLabel(this);
    FCommandKey->setObjectName(QStringLiteral("lblCommandKey"));
    FCommandKey->setFrameShape(QFrame::Panel);
    FCommandKey->setFrameShadow(QFrame::Sunken);
    FClose = new QLabel(QStringLiteral("\u00d7"), this);
    FClose->setObjectName(QStringLiteral("Image2"));
    FClose->setCursor(Qt::PointingHandCursor);
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("tlMatchedIndex"));
    auto* top = new QHBoxLayout;
    top->addWidget(FCommandKey, 1);
    top->addWidget(FClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(FList, 1);
    connect(FList, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
    OnClickOf(*FClose, [this] { reject(); });
    resize(240, kWindowHeight);
    Clear();
}

// A window destroyed while visible no longer reaches this class's hideEvent, so the filter is
// removed here too. The application object may already be gone at that point, hence the test.
TfrmTimeSeriesPYSearch::~TfrmTimeSeriesPYSearch() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

// Resets the text and the list but leaves SelNodeID as it was, so the id is meaningful only after
// an accepted dialog.
void TfrmTimeSeriesPYSearch::Clear() {
    FTyped.clear();
    FCommandKey->clear();
    FList->clear();
    FList->addItem(QString::fromStdString(kPrompt));
    FList->setCurrentRow(0);
}

std::vector<std::string> TfrmTimeSeriesPYSearch::ListedNames() const {
    std::vector<std::string> out;
    for (int i = 0; i < FList->count(); ++i)
        out.push_back(FList->item(i)->text().toStdString());
    return out;
}

// Rebuilds the list from the whole index. Blank text returns early and leaves the list untouched.
void TfrmTimeSeriesPYSearch::FullSearch() {
    if (QString::fromStdString(FTyped).trimmed().isEmpty())
        return;
    FList->setUpdatesEnabled(false);
    FList->clear();
    for (std::size_t i : FIndex.FullSearch(FTyped)) {
        auto* item = new QListWidgetItem(QString::fromStdString(FIndex.Entries()[i].Name), FList);
        item->setData(kEntryRole, QVariant::fromValue<qulonglong>(i));
    }
    // Selecting the first match lets Enter pick it at once.
    if (FList->count() > 0)
        FList->setCurrentRow(0);
    FList->setUpdatesEnabled(true);
}

// Chooses between a full search and narrowing. Going from "Z" to "ZC" only removes rows, while
// going back from "ZC" to "Z" must search again, because rows removed earlier may match once more.
void TfrmTimeSeriesPYSearch::SetTyped(std::string AText) {
    const std::size_t before = FTyped.size();
    FTyped = std::move(AText);
    core::ui::SetOutsideText(FCommandKey, FTyped);
    if (FTyped.empty()) {
        Clear();
        return;
    }
    // Must be known before narrowing: the prompt row has no entry position, and reading one from
    // it would give 0, a real index.
    const bool prompt = FList->count() > 0 && !FList->item(0)->data(kEntryRole).isValid();
    if (FTyped.size() < before || FList->count() == 0 || prompt) {
        FullSearch();
        return;
    }
    // A longer text only narrows what is listed.
    FList->setUpdatesEnabled(false);
    // Runs from the last row up, since taking a row out shifts the ones below it. takeItem hands
    // over ownership, so the item is deleted here.
    for (int row = FList->count() - 1; row >= 0; --row)
        if (!FIndex.Matches(FList->item(row)->data(kEntryRole).toULongLong(), FTyped))
            delete FList->takeItem(row);
    // The selected row may have been removed, and Choose needs a selected one.
    if (FList->count() > 0 && FList->selectedItems().isEmpty())
        FList->setCurrentRow(0);
    FList->setUpdatesEnabled(true);
}

// Accepts only a selected row that holds an entry. With the prompt, an empty list or no selection
// it closes the window as a refusal.
void TfrmTimeSeriesPYSearch::Choose() {
    const QListWidgetItem* item = FList->currentItem();
    if (item && item->isSelected() && item->data(kEntryRole).isValid()) {
        SelNodeID = FIndex.Entries()[item->data(kEntryRole).toULongLong()].Id;
        accept();
        return;
    }
    reject();
}

bool TfrmTimeSeriesPYSearch::HandleKey(int AKey, Qt::KeyboardModifiers AModifiers) {
    // Shortcuts are left to others. Shift is not in the mask, so shifted letters are still
    // collected.
    if (AModifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (AKey) {
        case Qt::Key_Backspace:
            // Backspace on an empty text closes the window. Otherwise one byte is removed, which
            // is one character because HandleKey adds only ASCII.
            if (FTyped.empty())
                reject();
            else
                SetTyped(FTyped.substr(0, FTyped.size() - 1));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Choose();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Period:
            SetTyped(FTyped + '.');
            return true;
        default:
            break;
    }
    // Keypad digits arrive as the same keys with the keypad modifier.
    if ((AKey >= Qt::Key_A && AKey <= Qt::Key_Z) || (AKey >= Qt::Key_0 && AKey <= Qt::Key_9)) {
        // Qt's codes for these keys equal their ASCII values, so letters are stored in upper case
        // whether or not Shift is held.
        SetTyped(FTyped + static_cast<char>(AKey));
        return true;
    }
    return false;
}

bool TfrmTimeSeriesPYSearch::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() != QEvent::KeyPress || !isVisible())
        return QDialog::eventFilter(AWatched, AEvent);
    // The filter sits on the application and sees the keys of other windows too, so only widgets
    // inside this one are served.
    auto* widget = qobject_cast<QWidget*>(AWatched);
    if (!widget || widget->window() != this)
        return QDialog::eventFilter(AWatched, AEvent);
    auto* key = static_cast<QKeyEvent*>(AEvent);
    const bool handled = HandleKey(key->key(), key->modifiers() & ~Qt::KeypadModifier);
    // HandleKey may just have closed the window, and a hidden list should not take the focus.
    if (isVisible())
        FList->setFocus();
    return handled || QDialog::eventFilter(AWatched, AEvent);
}

// Installed at each showing and removed at each hiding, so the application's events pass through
// this object only while the window is up.
void TfrmTimeSeriesPYSearch::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    qApp->installEventFilter(this);
    FList->setFocus();
}

void TfrmTimeSeriesPYSearch::hideEvent(QHideEvent* AEvent) {
    qApp->removeEventFilter(this);
    QDialog::hideEvent(AEvent);
}

void PlacePinyinSearch(TfrmTimeSeriesPYSearch& AWindow, const QWidget& APanel) {
    const QPoint bottomLeft = APanel.mapToGlobal(QPoint(0, APanel.height()));
    const int height = AWindow.height();
    // A panel whose bottom is at y = 900 puts a window 240 high at y = 660. With the bottom at 200
    // the result would be -40, and it is raised to 0.
    AWindow.setGeometry(bottomLeft.x(), std::max(0, bottomLeft.y() - height), APanel.width(), height);
}

}  // namespace timeseries
