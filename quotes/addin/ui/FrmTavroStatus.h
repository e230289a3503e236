#pragma once

#include <QDialog>

class QLabel;

namespace quotedata {
struct TTavroConnectionStatus;
}  // namespace quotedata

// The market-data connection dialog: the server in use, whether the link is
// up, the servers a self-made connection moves through and the last failed
// attempt.
namespace quotes::addin {

class TFrmTavroStatus final : public QDialog {
public:
    TFrmTavroStatus(QWidget* AParent, const quotedata::TTavroConnectionStatus& AStatus);

    // The texts shown, for the page's text dump and tests.
    QString ServerText() const;
    QString StateText() const;
    QString PoolText() const;
    QString ErrorText() const;

private:
    QLabel* lblServer;
    QLabel* lblState;
    QLabel* lblPool;
    QLabel* lblError;
};

}  // namespace quotes::addin
