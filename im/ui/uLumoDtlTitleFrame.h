#pragma once

#include <QFrame>

#include <memory>
#include <string>

#include "im/ui/uPageButton.h"
#include "platform/thread/ThreadAffinity.h"

class QLabel;

// The title bar of a detail area of the event panel: a caption and a
// right-aligned strip of small function buttons whose pictures come from the
// skin ("TfrmLumoDtlTitleFrame"). Main thread only.
namespace im::ui {

class TIMControlHost;

class TfrmLumoDtlTitleFrame : public QFrame {
public:
    explicit TfrmLumoDtlTitleFrame(QWidget* AParent = nullptr);
    ~TfrmLumoDtlTitleFrame() override;

    void SetCaption(const std::string& ACaption);
    std::string Caption() const;
    // One button: its picture the skin's child AImgTag; the strip widens by
    // it (the first by its width and both edges, later ones by its width and
    // the distance; a missing picture counts as 20 wide).
    void AddAFuncButton(const std::string& AImgTag, const std::string& AHint, int ATag, TPageButtonClickEvent AEvent);
    TPageToolButton& FuncButtonList() { return *FFuncButtonList; }
    int StripWidth() const { return FStripWidth; }

private:
    platform::ThreadAffinity FThread;
    QLabel* FpnlTitle = nullptr;
    std::unique_ptr<TPageToolButton> FFuncButtonList;
    TIMControlHost* FStrip = nullptr;
    int FStripWidth = 0;
};

}  // namespace im::ui
