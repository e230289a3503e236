#pragma once

// What the Qt-free pad asks of the windows above it: the placement and the
// frame of a component window, freeing a window, and the pad's modal boxes
// and file dialogs. pad_ui implements them; tests record them. A pad
// without a host keeps its model and files and shows nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "quotedata/UFreePadIntf.h"

class QWidget;

namespace pad {

// A window's placement: flags, show command, minimised and maximised
// positions and the normal rectangle, in desktop coordinates.
struct TWindowPlacement {
    std::int32_t flags = 0;
    std::int32_t showCmd = 1;  // SW_SHOWNORMAL
    gfx::Point ptMinPosition;
    gfx::Point ptMaxPosition;
    gfx::Rect rcNormalPosition;
};

class IPadWindowHost {
public:
    virtual bool GetWindowPlacement(QWidget* AForm, TWindowPlacement& APlacement) = 0;
    virtual bool SetWindowPlacement(QWidget* AForm, const TWindowPlacement& APlacement) = 0;
    // Frees a component window (after its current event).
    virtual void FreeWindow(QWidget* AForm) = 0;
    // Points the window's graphics frame at its folder under the user's
    // configuration: "Views/<view>/<page>/<component>_<id>/".
    virtual void SetFrameConfigPath(QWidget* AForm, const std::string& AViewName, const std::string& APageName) = 0;
    // The code and page of the layout page the window's frame shows; false
    // when it has no frame or no current page.
    virtual bool GetFrameCurrentPage(QWidget* AForm, quotedata::CodeData& ACode, quotedata::PageData& APage) = 0;

protected:
    ~IPadWindowHost() = default;
};

enum class TPadMsgIcon : std::uint8_t { None, Information, Warning, Error, Question };
enum class TPadMsgButtons : std::uint8_t { Ok, YesNo, RetryCancel };
enum class TPadMsgResult : std::uint8_t { Ok, Yes, No, Retry, Cancel };

class IPadDialogs {
public:
    virtual TPadMsgResult MessageBox(const std::string& AText, const std::string& ACaption, TPadMsgIcon AIcon,
                                     TPadMsgButtons AButtons) = 0;
    // An input box; AValidate answers whether the text may close it (and
    // shows its own warnings). nullopt when cancelled.
    virtual std::optional<std::string> InputQuery(const std::string& ACaption, const std::string& APrompt,
                                                  const std::string& AInitial,
                                                  const std::function<bool(const std::string&)>& AValidate) = 0;
    // The save and open dialogs of page files; nullopt when cancelled.
    virtual std::optional<std::string> SaveFileName(const std::string& AFolder, const std::string& AFileName,
                                                    const std::string& AFilter) = 0;
    virtual std::optional<std::string> OpenFileName(const std::string& AFolder, const std::string& AFilter) = 0;

protected:
    ~IPadDialogs() = default;
};

// The application's audit log ("ZELMPAD\..." keys).
class IPadAudit {
public:
    virtual void WriteAuditLog(const std::string& AKey, const std::vector<std::string>& ANames,
                               const std::vector<std::string>& AValues) = 0;

protected:
    ~IPadAudit() = default;
};

}  // namespace pad
