#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

// Three small dialogs of the economic database: the name of a data or
// graph template (checked, asking before it overwrites), the user's note
// on a work-file series, and the import wizard's three pages (which
// collect and import nothing). Main thread, modal.
namespace kovra {

class TZrKovraWorkfileSeries;

class TfrmKovraSaveWF : public QDialog {
public:
    enum class TFileType { ftData, ftGraph };

    explicit TfrmKovraSaveWF(QWidget* AParent);

    void SetFileType(TFileType AType) { FFileType = AType; }
    TFileType FileType() const { return FFileType; }
    // The file's current name (may stay empty).
    std::string FileName;
    // The save dialog's filter of the type.
    QString Filter() const;

    // Checks the name; true when the dialog closes (with OK or, after a
    // refused overwrite, Cancel).
    bool btnOKClick();

    QLabel* LblInputName = nullptr;
    QLineEdit* EdName = nullptr;
    QToolButton* SBFileName = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void warn(const std::string& ACn, const std::string& AEn);
    TFileType FFileType = TFileType::ftData;
};

class TfrmKovraUserNote : public QDialog {
public:
    explicit TfrmKovraUserNote(QWidget* AParent);

    TZrKovraWorkfileSeries* WorkFileSeries = nullptr;  // not owned
    void BtnCloseClick();

    QPlainTextEdit* MemoNote = nullptr;
    QPushButton* BtnClose = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
};

class TfrmKovraImport : public QDialog {
public:
    explicit TfrmKovraImport(QWidget* AParent);

    void BtnNextClick();
    void BtnPrevClick();
    void RBFileClick();
    int PageIndex() const;

    QPushButton* BtnPrev = nullptr;
    QPushButton* BtnNext = nullptr;
    QPushButton* BtnFinish = nullptr;
    QPushButton* BtnCancel = nullptr;
    QStackedWidget* PCSteps = nullptr;
    QRadioButton* RBFile = nullptr;
    QRadioButton* RBInput = nullptr;
    QLineEdit* EdFileName = nullptr;
    QToolButton* SBFileName = nullptr;
    QPlainTextEdit* MMData = nullptr;
    QPushButton* BtnPaste = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void updateButtons();
};

}  // namespace kovra
