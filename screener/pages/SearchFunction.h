#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "platform/thread/ThreadAffinity.h"
#include "screener/SecQuery/QEFunctionDefine.h"

class QLineEdit;
class QListWidget;
class QTimer;
class QToolButton;

namespace screener::secquery {
class TQEFunctionManager;
}

// The borderless popup that finds an indicator of the catalogue by the
// pinyin initials of its display name. It frees itself when it closes.
// Main thread only.
namespace screener::pages {

class TSearchFunctionForm : public QDialog {
public:
    using TConfirmEvent =
        std::function<void(const std::string& ConfirmText, secquery::TQEFunctionDefine* LFunctionDefine)>;
    static constexpr int kFrontInterval = 300;

    // ACatalogue null: the program's catalogue.
    TSearchFunctionForm(QWidget* AOwner, secquery::TQEFuncDisplay AFuncDisplay,
                        secquery::TQEFunctionManager* ACatalogue = nullptr);
    ~TSearchFunctionForm() override;

    TConfirmEvent FOnConfirmEvent;

    // The list is filtered anew from the input box's text.
    void Filter();
    QLineEdit* Input() const { return RzEdit_Input; }
    QListWidget* List() const { return ListBox_Function; }
    const std::vector<std::pair<std::string, secquery::TQEFunctionDefine*>>& Candidates() const { return AList; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    bool event(QEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void FillList(secquery::TQEFunctionDefine& AGroup);
    bool InputKey(int AKey);
    bool ListKey(int AKey, const QString& AText);
    void ConfirmSelected();

    std::vector<std::pair<std::string, secquery::TQEFunctionDefine*>> AList;
    secquery::TQEFuncDisplay FFuncDisplay;
    secquery::TQEFunctionManager* FFunctionManager;
    QListWidget* ListBox_Function = nullptr;
    QLineEdit* RzEdit_Input = nullptr;
    QToolButton* btnClose = nullptr;
    QTimer* FFrontTimer = nullptr;
    bool FClosing = false;
    platform::ThreadAffinity FThread;
};

}  // namespace screener::pages
