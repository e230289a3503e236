#pragma once

// The report centre's page: the grid bar over the main frame, the topic
// tool buttons it offers the master page (by topic type and the user's
// role), and the frame's events tied to the context (smart input, the
// current security, technical analysis, sectors, the caption). Main thread
// only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QToolButton;

namespace reportcentre {
class IURCExportDialogs;
}

namespace reportcentre::ui {

class TfrmURCMainFrame;

// A tool-button index outside the page's buttons.
class EInvalidArgument : public Exception {
public:
    using Exception::Exception;
};

class TfrmURCAddInMainForm : public widgets::TfrmChildPageBase {
public:
    explicit TfrmURCAddInMainForm(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);
    ~TfrmURCAddInMainForm() override;

    TfrmURCMainFrame* URCFrame() const { return FURCFrame; }

    std::int32_t GetToolButtonCount() override;
    // Throws EInvalidArgument "Invalid ToolButton Index Parameter!".
    PMbToolItem GetToolButton(std::int32_t AIndex) override;
    void PageEnter() override;
    void PageLeave() override;

    // The logged-in user's role code ("S2").
    std::string Role() const;
    // Technical analysis of the frame's current security.
    void TechnicalAnalysis();
    // Asks for a name and saves the current grid's selected rows as a user
    // sector. The questions: the name (nullopt: cancelled), yes/no, an error.
    void SaveAsSector();
    std::function<std::optional<std::string>()> AskSectorName;
    std::function<bool(const std::string&)> AskYesNo;
    std::function<void(const std::string&)> ShowError;
    QToolButton* Button(const char* AName) const;

protected:
    ZrPtr<IZrContext> PageContext() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void SetSmartInput(bool AEnabled);
    void SetToolbarState(bool AOn);
    // The tool items of the frame's topic type and the user's role.
    void RefreshToolItems();

    IZrContext* FContext;
    TfrmURCMainFrame* FURCFrame;
    std::vector<QToolButton*> FButtons;
    std::vector<TMbToolItem> FToolItems;
    bool FPageEnter = true;
    std::unique_ptr<IURCExportDialogs> FDialogs;
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
