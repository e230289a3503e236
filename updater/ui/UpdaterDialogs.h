#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QString;

// The updater's four dialogs, laid out as their templates are (dialog units
// of an 8-point dialog font turned into pixels). They live on the GUI
// thread; CProgressDlg is reached from other threads only through the
// queued calls of QtUpdaterUi.
namespace updater::ui {

// Dialog 136: the progress of a compulsory update. It has no button and
// ignores Escape and the close request: it ends when the update closes it.
class CProgressDlg : public QDialog {
public:
    explicit CProgressDlg(QWidget* parent = nullptr);
    // Replaces the caption "Zelm资讯" unless empty.
    void SetDialogCaption(const QString& caption);
    void SetProgressRange(int low, int high);
    void SetStatusText(const QString& text);
    // The progress message: kProgressClose ends the dialog, any other value
    // moves the position by one (past the range the bar just stays full).
    void OnProgressMessage(int wParam);

    int Position() const { return position_; }
    QProgressBar* ProgressBar() const { return bar_; }
    QLabel* StatusLabel() const { return status_; }

    void reject() override {}

private:
    QLabel* status_;     // control 1000
    QProgressBar* bar_;  // control 1007
    int position_ = 0;
};

// Dialog 135: the notice after a background installation.
class CUpdateInfoDlg : public QDialog {
public:
    explicit CUpdateInfoDlg(QWidget* parent = nullptr);
    void SetDialogCaption(const QString& caption);
};

// Dialogs 131 (Chinese) and 132 (English): the terminal is too old; the
// address line is set before the dialog is shown.
class CProductOldDlg : public QDialog {
public:
    void SetAddress(const QString& address);
    QLabel* AddressLabel() const { return address_; }

protected:
    explicit CProductOldDlg(QWidget* parent) : QDialog(parent) {}
    QLabel* address_ = nullptr;  // control 1001 or 1002
};

class CCnProductOldDlg : public CProductOldDlg {
public:
    explicit CCnProductOldDlg(QWidget* parent = nullptr);
};

class CEnProductOldDlg : public CProductOldDlg {
public:
    explicit CEnProductOldDlg(QWidget* parent = nullptr);
};

}  // namespace updater::ui
