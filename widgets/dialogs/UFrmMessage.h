#pragma once

// TfrmMessage: the read-only window of an indicator's explanation texts or
// of one message. The opener shows it modally and frees it.

#include <QDialog>

#include <string>

class QPlainTextEdit;

namespace widgets {

class TfrmMessage : public QDialog {
public:
    explicit TfrmMessage(QWidget* AOwner = nullptr);

    // Appends the explanation of an indicator and sets the caption.
    void ShowIndicaInfoMessage(const std::string& AIndicaName, const std::string& ASummary,
                               const std::string& AFunction, const std::string& ARule);
    // The whole text; the caller sets the caption.
    void ShowInfoMessage(const std::string& AInfoMessage);

    QPlainTextEdit* RichEdit1 = nullptr;
};

}  // namespace widgets
