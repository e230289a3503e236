#pragma once

// TfrmCustomFields ("字段自定义"): which fields of the view the title list
// shows, and in which order. Main thread only.

#include <QDialog>

#include <vector>

#include "news/uZrFinaInfoTypes.h"
#include "platform/thread/ThreadAffinity.h"

class QListWidget;
class QPushButton;

namespace news {
class TZrFinaView;
}

namespace news::ui {

class TfrmCustomFields : public QDialog {
public:
    TfrmCustomFields(QWidget* AOwner, const TZrFinaView& AView, const std::vector<PZrFinaInfoField>& AUserFields);

    // The shown list's fields, in order.
    std::vector<PZrFinaInfoField> ShownFields() const;
    void done(int AResult) override;

    QListWidget* RzListBoxAllFields;
    QListWidget* RzListBoxSelFields;
    QPushButton* RzButtonAddField;
    QPushButton* RzButtonDelField;
    QPushButton* RzButtonAddAll;
    QPushButton* RzButtonDelAll;
    QPushButton* RzBitBtn4;  // up
    QPushButton* RzBitBtn5;  // down
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void Move(QListWidget* AFrom, QListWidget* ATo, bool AAll);
    void MoveUp();
    void MoveDown();

    const TZrFinaView& FView;
    platform::ThreadAffinity FThread;
};

}  // namespace news::ui
