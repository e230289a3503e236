#pragma once

// A fixture of scripts/check-house-rules: a dialog made by a factory, one
// derived through a template base, and a dialog and a menu held by value.
#include <QDialog>
#include <QMenu>
#include <QWidget>

class TDemoPicker;

template <class B>
class TSkinned : public B {};
class TSkinnedPicker final : public TSkinned<QDialog> {};

TDemoPicker* MakePicker(QWidget* AOwner);

class TDemoPanel : public QWidget {
public:
    void Ask();
    void Show(const QString& AFromServer);

private:
    QDialog FAsk;
    QMenu FMenu;
};
