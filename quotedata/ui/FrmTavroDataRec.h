#pragma once

#include "core/contracts/ZrTypes.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/UfrmTavroDataRec.h"

#include <QDialog>

#include <functional>
#include <string>

class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The raw market-data recorder form: type a code to record it; Enter or a
// click on the last column starts or stops the focused row, Delete removes
// it, Esc closes. Main thread only: the window keeps a
// platform::ThreadAffinity and checks it at its entry points.
namespace quotedata {

class IQuoteMessageBox;

class FrmTavroDataRec final : public QDialog {
public:
    using TNowProc = std::function<TDateTime()>;
    // The master page's smart input opened at a screen point with the typed
    // text; the chosen code, or empty when none was chosen.
    using TSmartInputProc = std::function<std::string(int AX, int AY, const std::string& AText)>;

    FrmTavroDataRec(ITavro* ATavro, TNowProc ANow, TSmartInputProc ASmartInput, IQuoteMessageBox* AMessageBox,
                    QWidget* AParent = nullptr);
    ~FrmTavroDataRec() override;

    void AddRecCode(const std::string& AZelmCode);
    const TTavroDataRecModel& Model() const { return FModel; }
    QTreeWidget* Tree() const { return VSTree; }
    // The timer's tick (1000 ms).
    void RefreshTimerTick();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void VSTreeColumnClick(QTreeWidgetItem* AItem, int AColumn);
    void ShowRows();
    int FocusedRow() const;

    TTavroDataRecModel FModel;
    TNowProc FNow;
    TSmartInputProc FSmartInput;
    QTreeWidget* VSTree;
    QTimer* FRefshTimer;
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
