#pragma once

#include "platform/thread/ThreadAffinity.h"

// TfrmStatisticShortSmartCfg: the modal dialog "短线精灵统计项设置" that
// chooses the alert event types the statistics count, one check box per
// definition; right-click selects all, none or the inverse. Main thread only:
// the window keeps a platform::ThreadAffinity and checks it at its entry
// points.

#include <QDialog>

#include <optional>
#include <string>

class QListWidget;
class QPushButton;

namespace quotedata {
class TAlertEventManager;
}

namespace quotes::widgets::shortsmart {

class TfrmStatisticShortSmartCfg : public QDialog {
public:
    TfrmStatisticShortSmartCfg(QWidget* owner, const quotedata::TAlertEventManager* events);

    // One item per definition, in their order, then the stored ids checked.
    void LoadAlertEvents(const quotedata::TAlertEventManager* events);
    void CheckSelectedItems();
    // The comma list of the checked items' ids, in list order.
    std::string AlertEventIDs() const;
    // Stores the list and checks its items when it differs (ignoring case).
    void SetAlertEventIDs(const std::string& ids);
    void N1Click();  // all
    void N2Click();  // none
    void N3Click();  // inverse

    QListWidget* chklstItems = nullptr;
    QPushButton* rzbtbtnOK = nullptr;
    QPushButton* rzbtbtnCancel = nullptr;

private:
    std::string FAlertEventIDs;
    platform::ThreadAffinity FThread;
};

// Shows the dialog modally: the new ids on OK, none when cancelled or
// without definitions.
std::optional<std::string> ShowStatisticShortSmartCfg(QWidget* owner, const std::string& ids,
                                                      const quotedata::TAlertEventManager* events);

}  // namespace quotes::widgets::shortsmart
