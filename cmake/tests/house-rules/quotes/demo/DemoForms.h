#pragma once

// A fixture of scripts/check-house-rules: a dialog of ours two steps from
// QDialog, and a window holding a label.
#include <QDialog>
#include <QWidget>

class QLabel;

class TDemoDialogBase : public QDialog {};
class TDemoPicker final : public TDemoDialogBase {
public:
    int Run();
};

class TDemoWindow : public QWidget {
public:
    void Ask();
    void Show(const QString& AFromServer);

private:
    QLabel* FName = nullptr;
    QLabel* FPlain = nullptr;
};
