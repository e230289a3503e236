#pragma once

// The developers' page for trying data-broker commands by hand: the command
// text, its data group, the answer's size and header figures and its rows.
// Reached only in developer builds. Main thread only.

#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace reportcentre::ui {

class TfrmURCReportTest : public widgets::TfrmChildPageBase {
public:
    explicit TfrmURCReportTest(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);

    void btnRequestClick();
    // The session's id to the clipboard.
    void btn1Click();
    // The decoded answer into the grid and the panels.
    void ShowAnswer(const std::string& AAnswer);

    QTableWidget* grd1() const { return FGrid; }
    QLineEdit* edt1() const { return FCommand; }
    QComboBox* cbb1() const { return FGroup; }
    // The status bar's panel text (0 to 9).
    std::string Panel(int AIndex) const;

protected:
    ZrPtr<IZrContext> PageContext() override;

private:
    void SetPanel(int AIndex, const std::string& AText);

    IZrContext* FContext;
    QTableWidget* FGrid;
    QLineEdit* FCommand;
    QComboBox* FGroup;
    QPushButton* FRequest;
    QLabel* FPanels[10];
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
