#pragma once

// The layouts' parameter panel: a one-line control with a drop-down button
// whose pop-up (a check list or check tree of report periods) opens when the
// mouse comes over it and closes half a second after the mouse has left
// both; on closing it takes the checked items into IndexValue, Value and
// ValueList. Main thread only.

#include <QFrame>
#include <functional>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

class QListWidget;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace reportcentre::ui {

// What both pop-ups share: the mouse watch that tells their owner when the
// mouse entered and when it left.
class TURCPopUpFrame : public QFrame {
public:
    explicit TURCPopUpFrame(QWidget* AParent);

    std::function<void(QWidget& ASender)> OnFormMouseEnter;
    std::function<void(QWidget& ASender)> OnFormMouseLeave;
    // Whether the mouse is over the pop-up's list (the pointer's widget by
    // default; tests give their own).
    std::function<bool()> MouseOverList;
    // The mouse entered the list: the watch starts.
    void ListEntered();
    // The year and month the periods count from (the servers' date by
    // default).
    std::function<std::pair<int, int>()> Today;

    QTimer* tmr1;

protected:
    virtual QWidget* ListWidget() const = 0;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void WatchMouse();
    std::pair<int, int> CurrentYearMonth() const;
    platform::ThreadAffinity FThread;
};

class TfrmURCPopUpCheckList : public TURCPopUpFrame {
public:
    explicit TfrmURCPopUpCheckList(QWidget* AParent = nullptr);

    void AddItem(const std::string& AText, const std::string& AObj, bool IsGroup, bool IsChecked = false);
    void AddItems(const std::vector<std::string>& AItems);
    // 1 annual, 2 semi-annual, 3 quarterly; another type throws Exception
    // "Invalid Report Type".
    void InitContent(int AType);
    // The checked items that are no group headers, as comma text.
    std::string GetCheckValues() const;
    std::string GetCheckIndexs() const;
    std::string GetCheckValuesList() const;
    // The period date an item carries ("" for none).
    std::string ObjectOf(int AIndex) const;
    void SetSelectedItem(int AIndex);
    void SetFittableWidth();

    QListWidget* ContentList;

protected:
    QWidget* ListWidget() const override;
};

class TfrmURCPopUpCheckTree : public TURCPopUpFrame {
public:
    explicit TfrmURCPopUpCheckTree(QWidget* AParent = nullptr);

    // 1 annual, 2 semi-annual, 3 quarterly; other types add nothing.
    void InitContent(int AType);
    // The period dates of the checked leaves, in tree order, as comma text.
    std::string GetCheckValues() const;
    std::string GetCheckIndexs() const { return {}; }
    // Checks the node of that absolute index (years and leaves counted).
    void SetSelectedItem(int AIndex);

    QTreeWidget* ContentList;

protected:
    QWidget* ListWidget() const override;
};

class TURCPanelControl : public QFrame {
public:
    // AHost is the window the pop-up's container sits on (the report
    // centre's main window; tests give their own).
    TURCPanelControl(QWidget* AParent, QWidget* AHost);
    ~TURCPanelControl() override;

    // The pop-up; shown closed, its initial checks taken at once.
    void SetDlg(TURCPopUpFrame* ADlg);
    TURCPopUpFrame* Dlg() const { return FDlg; }
    bool DlgEntered() const { return FDlgEntered; }
    void SetDlgEntered(bool AValue) { FDlgEntered = AValue; }
    bool ControlFocused() const { return FDlgEntered || FControlEntered; }
    bool IsOpen() const;
    void DlgMouseEnter(QWidget& ASender);
    void DlgMouseLeave(QWidget& ASender);
    void DoUnFocused();
    void UnFocused();
    void ReSize();
    void SetCaption(const std::string& ACaption);
    const std::string& Caption() const { return FCaption; }

    const std::string& IndexValue() const { return FIndexValue; }
    const std::string& Value() const { return FValue; }
    const std::vector<std::string>& ValueList() const { return FValueList; }

    std::function<void(QWidget& ASender)> OnFocused;
    std::function<void(TURCPanelControl& ASender)> OnUnFoused;

    QPushButton* DownButton() const { return FDownBtn; }
    QFrame* ContainerPanel() const { return FContainerPanel; }
    QTimer* Timer() const { return FTimer; }
    void Open();
    void DownButtonClick();

protected:
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TURCPopUpFrame* FDlg = nullptr;
    QFrame* FContainerPanel;
    QPushButton* FDownBtn;
    QTimer* FTimer;
    bool FDlgEntered = false;
    bool FControlEntered = false;
    std::string FCaption;
    std::string FIndexValue;
    std::string FValue;
    std::vector<std::string> FValueList;
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
