#pragma once

// TZrEventManager: turns the application's keyboard and mouse events and the
// shell's private messages into shell actions: function keys become system
// keys, Escape and Backspace go back, "`" runs the start command, letters
// and digits open smart input, a click into another master page activates
// it, and messages switch the language, set the caption or shut down. Each
// master form has one; it filters every event the application dispatches,
// before the target sees it. Main thread only.
//
// The shell's private messages travel as TZrShellEvent: posted in the
// process (1524 from the language command, 2021 to a master form), or
// received from the installation's bus (2022, 2023, "WM_KRM_*") by
// TZrBusReceiver, which posts them to the application object so that every
// event manager sees them.

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/contracts/ZrTypes.h"
#include "platform/ipc/Bus.h"
#include "platform/thread/ThreadAffinity.h"
#include "shell/ui/uMasterFormHost.h"

class IZrMasterPage;
class QKeyEvent;
class QMouseEvent;
class QSocketNotifier;
class QWidget;

namespace shell {

// The shell's numbered private messages.
enum class TZrShellMsg : std::uint32_t {
    StartApplication = 1124,  // the first master form starts the application proper
    SwitchLanguage = 1524,    // wParam 1: "CHS", else "ENU"
    PriorPage = 2021,         // Escape no child page took: back to the prior page
    SetCaption = 2022,        // the text becomes the application caption
    Shutdown = 2023,          // shut the application down
};
// The message's name on the bus and in TZrShellEvent ("2023").
std::string ShellMsgName(TZrShellMsg AMsg);
bool IsShellMsg(const platform::ipc::BusMessage& AMessage, TZrShellMsg AMsg);

// The registered messages between instances and to the alert window.
inline constexpr const char* WM_KMM_APP_MINIMIZE = "WM_KMM_APP_MINIMIZE";
inline constexpr const char* WM_KMM_APP_MAXIMIZE = "WM_KMM_APP_MAXIMIZE";
inline constexpr const char* WM_KRM_APP_EXIT = "WM_KRM_APP_EXIT";
inline constexpr const char* WM_KRM_CREATE_MUTEX = "WM_KRM_CREATE_MUTEX";
inline constexpr const char* WM_KRM_CLOSING = "WM_KRM_CLOSING";
// The guard program's exit message is this + the program's upper-cased file name.
inline constexpr const char* WM_KRM_EXIT_ = "WM_KRM_EXIT_";

// The event of one shell message.
class TZrShellEvent : public QEvent {
public:
    explicit TZrShellEvent(platform::ipc::BusMessage AMessage);
    static QEvent::Type EventType();
    const platform::ipc::BusMessage& Message() const { return FMessage; }

private:
    platform::ipc::BusMessage FMessage;
};

// Posts a shell message to ATarget (the application object when null); it is
// handled once the event loop gets to it.
void PostShellMessage(platform::ipc::BusMessage AMessage, QObject* ATarget = nullptr);
void PostShellMessage(TZrShellMsg AMsg, std::int64_t AWParam = 0, std::string AText = {}, QObject* ATarget = nullptr);

// The widget that a window handle stands for (a handle is a widget's address).
QWidget* WidgetOf(ZrHandle AHandle);

// The bus of this installation (from the installation root).
std::string InstallationBus();

// Where the application's own log lines go; tests put a recorder in place.
using TZrLogLine = std::function<void(const std::string& ALine)>;
void WriteAppLogLine(const std::string& ALine);

// Whether the widget with the focus takes the key as an editor: printable
// keys and Backspace in a text editor, printable keys in a list combo (its
// type-ahead), the keys that start editing a view's current item (a
// printable key, F2), Escape in an in-place editor, a key one of its own
// actions is bound to, and any key the widget, a parent or a filter of
// theirs claims by accepting its shortcut override.
bool FocusTakesKey(const QWidget* AFocus, const QKeyEvent& AEvent);

// A test's request over the bus for a text dump of what the windows show;
// its text names the dump. Heard only where the program installed a writer
// (SetScreenDumpWriter), which it does when started for such tests.
inline constexpr const char* TARSK_SCREEN_DUMP = "TarskScreenDump";
void SetScreenDumpWriter(std::function<void(const std::string& AName)> AWriter);

// Receives the installation's bus, on the main thread, and posts the messages
// the shell acts on (2022, 2023, the registered ones) to the application
// object. Anything else, and whatever is malformed, too long or from another
// user, is logged and skipped. The application object owns the one receiver.
class TZrBusReceiver : public QObject {
public:
    // Throws platform::ipc::IpcError when the bus cannot be opened.
    explicit TZrBusReceiver(const std::string& ABus, TZrLogLine ALog = WriteAppLogLine);
    ~TZrBusReceiver() override;

private:
    void Drain();

    TZrLogLine FLog;
    std::unique_ptr<platform::ipc::BusListener> FListener;
    QSocketNotifier* FNotifier = nullptr;
};

}  // namespace shell

class TZrEventManager : public QObject {
public:
    using TSystemKeyDownEvent = std::function<void(TZrEventManager* ASender, std::uint32_t AKey, TShiftState AStates)>;

    // Created disabled; filters the application's events from now on.
    TZrEventManager(QObject* AOwner, shell::IZrMainControlHost& AContext, IZrMasterPage* AMasterPage);
    ~TZrEventManager() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    // A modal window is open.
    bool IsModaled() const;
    void SetOnSystemKeyDown(TSystemKeyDownEvent Value) { FOnSystemKeyDown = std::move(Value); }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool MessageHook(QObject* AWatched, QEvent* AEvent);
    // The event is the last one, going on from its receiver to a parent.
    bool IsPropagation(QObject* AWatched, QEvent* AEvent) const;
    bool HandleMessage(QObject* AWatched, QEvent* AEvent);
    bool HandleShellMessage(const platform::ipc::BusMessage& AMessage);
    bool HandleKeyDown(QKeyEvent& AEvent);
    bool HandleSystemKey(std::uint16_t AKey, TShiftState AShift);
    bool OfferToChildPage(std::uint32_t ACommandID);
    // The widget lies on a child page of the master form other than the one in front.
    bool OnAPageBehind(IZrMasterPage* AMaster, const QWidget& AFocus) const;
    void OpenSmartInput(char32_t AChar);
    void HandleLeftButtonUp(QMouseEvent& AEvent);

    shell::IZrMainControlHost& FContext;
    IZrMasterPage* FMasterPage;
    bool FEnabled = false;
    bool FEntered = false;
    bool FLeftButtonDown = false;
    // The last key or mouse event and its receiver: an event that its target
    // leaves unhandled goes on to the parents, and is acted on once.
    const QEvent* FLastInput = nullptr;
    QEvent::Type FLastInputType = QEvent::None;
    QPointer<QObject> FLastReceiver;
    TSystemKeyDownEvent FOnSystemKeyDown;
    platform::ThreadAffinity FThread;
};
