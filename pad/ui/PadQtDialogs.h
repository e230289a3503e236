#pragma once

// The pad manager's message boxes, input boxes and page-file dialogs as
// windows of the desktop, owned by the window the caller names (the pad's
// main panel while it is open, which floats on top). Main thread only.

#include "pad/PadHost.h"
#include "platform/thread/ThreadAffinity.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace pad::ui {

// The file dialogs' filter of page files and templates.
inline constexpr const char* kPageFileFilter = "ZelmPad Page (*.kvx *.kvxt);;All files (*.*)";

class TPadQtDialogs final : public IPadDialogs {
public:
    // AOwner: the window the dialogs stand over (null: none).
    explicit TPadQtDialogs(std::function<QWidget*()> AOwner = {});

    TPadMsgResult MessageBox(const std::string& AText, const std::string& ACaption, TPadMsgIcon AIcon,
                             TPadMsgButtons AButtons) override;
    std::optional<std::string> InputQuery(const std::string& ACaption, const std::string& APrompt,
                                          const std::string& AInitial,
                                          const std::function<bool(const std::string&)>& AValidate) override;
    std::optional<std::string> SaveFileName(const std::string& AFolder, const std::string& AFileName,
                                            const std::string& AFilter) override;
    std::optional<std::string> OpenFileName(const std::string& AFolder, const std::string& AFilter) override;

private:
    QWidget* Owner() const;
    std::function<QWidget*()> FOwner;
    platform::ThreadAffinity FThread;
};

}  // namespace pad::ui
