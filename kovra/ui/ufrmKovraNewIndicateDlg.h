#pragma once

#include <QComboBox>
#include <QDialog>

#include "kovra/core/ZrKovraCommon.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The properties of a new user indicator: name, frequency, unit, country,
// decimals, source and note, checked before they are written into the
// indicator the caller gives. Main thread, modal.
namespace kovra {

class IKovraCustomTreeHost;
class TZrKovraCustomIndicate;
class TZrKovraProfile;

// The frequencies a user indicator may have.
class TZrKovraCustomFrequencyComboBox : public QComboBox {
public:
    explicit TZrKovraCustomFrequencyComboBox(QWidget* AParent = nullptr);
    TZrKovraFreqType GetSelectType() const;
    void SetSelectType(TZrKovraFreqType AType);
    void UpdateUILanguage();
};

class TfrmKovraNewIndicateDlg : public QDialog {
public:
    static constexpr int kNoteLimit = 500;

    explicit TfrmKovraNewIndicateDlg(QWidget* AParent);

    void SetIndicate(TZrKovraCustomIndicate* AIndicate) { FIndicate = AIndicate; }
    // The folder the indicator goes into (null: the top level).
    void SetParentNode(const TZrKovraCustomIndicate* AParent) { FParentNode = AParent; }
    void SetTreeHost(IKovraCustomTreeHost* AHost) { FTreeHost = AHost; }
    void SetProfile(TZrKovraProfile* AProfile) { FProfile = AProfile; }

    // Checks the entries and fills the indicator; false keeps the dialog open.
    bool btnOKClick();

    QLineEdit* edtName = nullptr;
    TZrKovraCustomFrequencyComboBox* FFrequencyComboBox = nullptr;
    QComboBox* cbbUnit = nullptr;
    QComboBox* cbbCountry = nullptr;
    QComboBox* cbbSource = nullptr;
    QSpinBox* edtDigit = nullptr;
    QPlainTextEdit* mmoNote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void refuse(const std::string& ACn, const std::string& AEn);

    TZrKovraCustomIndicate* FIndicate = nullptr;
    const TZrKovraCustomIndicate* FParentNode = nullptr;
    IKovraCustomTreeHost* FTreeHost = nullptr;
    TZrKovraProfile* FProfile = nullptr;
    QLabel *lblDesc, *lblFreq, *lblUnit, *lblCountry, *lblDigit, *lblSource, *lblNote, *lblNoteLimit;
};

}  // namespace kovra
