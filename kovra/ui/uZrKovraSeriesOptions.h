#pragma once

#include <QDialog>

#include "platform/thread/ThreadAffinity.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The options given to the series that a transformation makes: their
// decimals and the templates of their description and identity. OK writes
// them into the state (and, with "Use for new operations", into the user
// profile); Reset restores the state's defaults at once and stays open.
// Main thread only.
namespace kovra {

class TZrKovraState;

class TfrmKovraSeriesOptions : public QDialog {
public:
    // AUserProfile may be null (nothing is then kept for later runs).
    TfrmKovraSeriesOptions(TZrKovraState& AState, TZrKovraState* AUserProfile, QWidget* AParent = nullptr);

    QSpinBox* DecimalsEdit() const { return FDecimals; }
    QLineEdit* DescriptionEdit() const { return FDescription; }
    QLineEdit* IdentifierEdit() const { return FIdentifier; }
    QCheckBox* UseForNewOperationsBox() const { return FUseForNew; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* ResetButton() const { return FReset; }

private:
    void showOptions();
    void okClicked();
    void resetClicked();

    TZrKovraState& FState;
    TZrKovraState* FUserProfile;
    QSpinBox* FDecimals = nullptr;
    QLineEdit* FDescription = nullptr;
    QLineEdit* FIdentifier = nullptr;
    QCheckBox* FUseForNew = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FReset = nullptr;
    platform::ThreadAffinity FThread;
};

}  // namespace kovra
