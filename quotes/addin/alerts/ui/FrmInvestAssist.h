#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"

class IZrContext;
class IZrPagrPage;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quotes::addin::alerts {

class IZrInvestAssist;

// The price-alert settings: one row per alert item with its four levels,
// how often it alerts and whether it is watched; adding a security through
// the smart input, deleting, the sound switch and today's alerts. Edits go
// into the items as rows gain focus and when leaving; the file is written
// when leaving through "退出" or Esc. Shown modally by command 203. Main thread
// only: the window keeps a platform::ThreadAffinity and checks it at its entry
// points.
class TfrmInvestAssist : public QDialog {
public:
    enum TColumn : int { colName, colHigh, colLow, colSwingUp, colSwingDown, colFrequency, colState, colCount };
    enum class TMsgKind : std::uint8_t { Warning, Information, Error };
    // Shows a message box (tests record instead).
    using TShowMessage = std::function<void(TMsgKind AKind, const std::string& AText, const std::string& ACaption)>;

    // Takes the manager from the context's cache ("IZrInvestAssist"); the
    // context outlives the form.
    explicit TfrmInvestAssist(IZrContext* AContext, QWidget* AParent = nullptr);
    ~TfrmInvestAssist() override;

    void SetShowMessage(TShowMessage AValue) { FShowMessage = std::move(AValue); }

    // The row texts of the grid (column 0: the code).
    std::string RowText(int ARow, int ACol) const;
    int RowOfCode(const std::string& ACode) const;

    // Event handlers, as the form names them.
    bool edtInputKeyDown(int AKey, const QString& AText, Qt::KeyboardModifiers AModifiers);
    void btnApplyClick();
    void btnDelHintClick();
    void btnOpenSoundClick();
    void RzBitBtn5Click();
    void vstItemColumnClick(int AColumn);
    // A new text for an editable cell: false, with a warning, when refused.
    bool vstItemNewText(int ARow, int ACol, const std::string& AText);
    void vstItemFocusChanged(int ARow);

    // The before-navigate handler of today's alert page: "!PAGE(first,second)"
    // opens the quotes page on the security and cancels the navigation.
    static void HintPageBeforeNavigate(IZrContext* AContext, const std::string& AURL, bool& ACancel);

    QLabel* lblAdd;
    QLineEdit* edtInput;
    QTableWidget* vstItem;
    QPushButton* btnApply;
    QPushButton* btnDelHint;
    QPushButton* RzBitBtn5;
    QPushButton* btnOpenSound;
    int SoundImageIndex() const { return FSoundImage; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    template <class F>
    void Guard(F&& AHandler);
    void FillGrid();
    int AddRow(const std::string& ACode, const std::string AText[colCount]);
    void SetCell(int ARow, int ACol, const std::string& AText);
    void PaintRow(int ARow);
    // Writes the row's texts into its item.
    void WriteRow(int ARow);
    void SetSoundButton(bool AOn);
    void Message(TMsgKind AKind, const std::string& AText, const std::string& ACaption);

    IZrContext* FContext;
    ZrPtr<IZrInvestAssist> FInvestAssist;
    TShowMessage FShowMessage;
    ZrPtr<IZrPagrPage> FHintPage;
    int FSoundImage = 0;
    int FLastRow = -1;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin::alerts
