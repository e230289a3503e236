#pragma once

#include "platform/thread/ThreadAffinity.h"

// The forms of user drawing on a K-line: the floating drawing-tool picker
// (TfrmUserDrawTypeSelect) and the text box of a text mark
// (TfrmUserDrawTextInput). Main thread only: each form keeps a
// platform::ThreadAffinity and checks it at its entry points.

#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace gfx {
class ImageList;
}

namespace quotes::charts {
class IKLineDrawToolTarget;
}

namespace quotes::charts::ui {

// Shows a message box (text, caption) owned by `owner`; tests record it.
using TChartsUiMessageFn = std::function<void(QWidget* owner, const std::string& text, const std::string& caption)>;
TChartsUiMessageFn& ChartsUiMessage();

class TfrmUserDrawTypeSelect : public QWidget {
public:
    // The buttons in grid order; the first 13 choose a tool.
    enum TButton {
        btnNormal,
        btnBeeLine,
        btnDirection,
        btnSZLine,
        btnGannsLine,
        btnParallel,
        btnGoldSection,
        btnWaveLine,
        btnPercentage,
        btnTropicLine,
        btnTropicArea,
        btnTropicAlley,
        btnText,
        btnRemove,
        btnDeleteAll,
        kButtonCount
    };

    explicit TfrmUserDrawTypeSelect(QWidget* AOwner = nullptr);

    // The pane it serves (none: the buttons do nothing).
    quotes::charts::IKLineDrawToolTarget* m_pBase = nullptr;
    // The frame's menu pictures the buttons show (none: plain buttons).
    const gfx::ImageList* m_imglist = nullptr;
    // Gives every button its picture; nothing without pictures.
    void InitFrame();

    int LineType() const { return FLineStyle; }
    // Presses the button of that tool (0-12); other values raise them all.
    void SetLineType(int AValue);
    QToolButton* Button(TButton b) const { return m_buttons[static_cast<std::size_t>(b)]; }
    // The tool of a tool button.
    static int ToolOf(TButton b);

    void ToolClick(TButton b);
    void btnRemoveClick();
    void btnDeleteAllClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    int FLineStyle = 0;
    std::array<QToolButton*, kButtonCount> m_buttons{};
    platform::ThreadAffinity FThread;
};

class TfrmUserDrawTextInput : public QDialog {
public:
    explicit TfrmUserDrawTextInput(QWidget* AOwner = nullptr);

    const std::string& EditingText() const { return FEditingText; }
    void SetEditingText(const std::string& v);

    void btnOKClick();
    void btnCancelClick() { reject(); }

    QLineEdit* edtText = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    std::string FEditingText;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::charts::ui
