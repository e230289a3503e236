#pragma once

// The small windows of the pad workspace: the input dialog for view names,
// the short-key input, the page order dialog, the pad settings, the
// key-input box of the dot commands and the number overlay of a component
// window. Each is created, given its properties, shown and freed by its
// caller. Main thread only.

#include "platform/gfx/Geometry.h"
#include "platform/thread/ThreadAffinity.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace pad::ui {

// The warning boxes of the pad dialogs (empty caption, warning icon);
// tests replace it to read the texts instead of showing boxes.
using PadWarningFn = std::function<void(QWidget* parent, const std::string& text)>;
PadWarningFn& PadWarning();

class TfrmInputDialog : public QDialog {
public:
    using TInputDialogValidateProc =
        std::function<bool(TfrmInputDialog* sender, const std::string& value, std::uint32_t data)>;

    explicit TfrmInputDialog(QWidget* owner = nullptr);

    std::string Prompt;
    std::string InputValue;
    std::uint32_t Data = 0;
    std::int32_t Data2 = 0;
    std::int32_t Data3 = 0;
    TInputDialogValidateProc ValidateProc;

    QLineEdit* edtInput = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    void btnOkClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* lblPrompt = nullptr;
    platform::ThreadAffinity FThread;
};

// The short-cut text of a key without modifiers: "A" to "Z", "F5", "Home";
// empty for no key.
std::string ShortCutText(int qtKey);
// Whether a key text may be a component's short key: it lies between "A"
// and "Z" or between "a" and "z" compared by character codes.
bool ShortKeyAccepted(const std::string& text);

class TfrmShortKeyInput : public QDialog {
public:
    explicit TfrmShortKeyInput(QWidget* owner = nullptr);

    std::function<bool(const std::string& value)> OnShortKeyInput;

    // The key in the hot-key field (0 none); a key with modifiers is refused.
    int Key() const { return key_; }
    void SetKey(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit* hkComponent = nullptr;
    int key_ = 0;
    platform::ThreadAffinity FThread;
};

// The page order dialog's moves on a list with a selected entry; each
// answers whether anything moved.
class PageOrder {
public:
    explicit PageOrder(std::vector<std::string> items) : items_(std::move(items)), selected_(items_.empty() ? -1 : 0) {}
    const std::vector<std::string>& Items() const { return items_; }
    int Selected() const { return selected_; }
    void Select(int i) { selected_ = (i >= 0 && i < int(items_.size())) ? i : -1; }
    bool MoveTop();
    bool MoveUp();
    bool MoveDown();
    bool MoveBottom();

private:
    bool MoveTo(int target);
    std::vector<std::string> items_;
    int selected_;
};

class TfrmFreePadReArrange : public QDialog {
public:
    // The page names in their order; after OK in the new order.
    TfrmFreePadReArrange(std::vector<std::string>& items, QWidget* owner = nullptr);

    QListWidget* lstPages = nullptr;
    QPushButton* btnTop = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnBottom = nullptr;
    void btnOKClick();

private:
    void Refill();
    std::vector<std::string>& items_;
    PageOrder order_;
    platform::ThreadAffinity FThread;
};

// The pad options the settings dialog edits.
struct PadOptions {
    bool LinkWindow = false;
    bool MoveWithFreePadMain = false;
    bool HideCaption = false;
    bool MouseDirect = false;
    bool AutoStartFreePad = false;
};

class TfrmFreePadSetting : public QDialog {
public:
    // `captionsHidden` answers whether the panel hides the title bars.
    TfrmFreePadSetting(PadOptions& options, std::function<bool()> captionsHidden, QWidget* owner = nullptr);

    // The yes buttons, in the order of the dialog's rows.
    std::vector<QRadioButton*> yes;
    void btnOKClick();

private:
    PadOptions& options_;
    platform::ThreadAffinity FThread;
};

class TfrmZelmPadKeyInput : public QDialog {
public:
    explicit TfrmZelmPadKeyInput(QWidget* owner = nullptr);

    std::string InitText;
    std::string ResultText;
    QLineEdit* edtInput = nullptr;
    QTimer* CloseTimer() const { return m_uTimer; }
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void done(int r) override;

private:
    void CaretToEnd();
    QTimer* m_uTimer = nullptr;
    platform::ThreadAffinity FThread;
};

class TfrmNumber : public QWidget {
public:
    explicit TfrmNumber(QWidget* owner = nullptr);

    std::string Text;
    std::uint32_t TextColor = 0;  // 0x00BBGGRR

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace pad::ui
