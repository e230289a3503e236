#pragma once

// The information page's diagnostic window: a page control with a memo for
// a developer's notes and "刷新", which empties it.

#include <QWidget>

class QPlainTextEdit;
class QTabWidget;

namespace news::ii {

class TfrmIITest : public QWidget {
public:
    explicit TfrmIITest(QWidget* AParent);

    QTabWidget* pgc1;
    QPlainTextEdit* mmo1;
};

}  // namespace news::ii
