#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The page's confirmation box for a message with a list: OK consents,
// Cancel and the window's close refuse; Copy puts the list on the
// clipboard and leaves the box open.
namespace timeseries {

class TfrmTimeSeriesMessageBox : public QDialog {
public:
    explicit TfrmTimeSeriesMessageBox(QWidget* AParent = nullptr);

    void SetMessage(const std::string& AText);
    void SetList(const std::string& AText);
    std::string List() const;
    void UpdateUILanguage();
    void Copy();

    QPushButton* CopyButton() const { return FCopy; }
    QPushButton* OKButton() const { return FOK; }
    QPushButton* CancelButton() const { return FCancel; }
    // The note after a copy: an information box unless a test replaces it.
    std::function<void(const std::string& AText)> Inform;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    QLabel* FCaption = nullptr;
    QPlainTextEdit* FList = nullptr;
    QPushButton* FCopy = nullptr;
    QPushButton* FOK = nullptr;
    QPushButton* FCancel = nullptr;
};

}  // namespace timeseries
