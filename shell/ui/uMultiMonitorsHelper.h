#pragma once

// TZrMultiMonitorsHelper: several instances of the program side by side, one
// per monitor, for users whose rights allow it. Each instance takes a monitor
// id by holding the named instance mutex of that id; the helper knows how
// many instances the user may open, starts further ones ("/MultiMonitor"),
// remembers how many were open in the user's Monitors.ini, coordinates
// closing all of them over the installation's bus, and names the
// per-instance tool-bar file. The application object owns the one helper of
// the process. Main thread only: the helper keeps a platform::ThreadAffinity
// and checks it at its entry points.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "platform/ipc/Bus.h"
#include "platform/thread/ThreadAffinity.h"

class IZrPrincipal;
namespace platform::ipc {
class NamedMutex;
}

namespace shell {

struct TZrMultiMonitorSettings {
    // The base of the mutex names (the instance mutex of id i is base + i,
    // the exit mutex base + "Exit").
    std::string MutexBaseName;
    // The bus that the instances share.
    std::string Bus;
    // The program that further instances run (absolute path).
    std::string ProgramPath;
    // How long closing waits for another instance to end before it gives up
    // on it, logs and goes on.
    std::chrono::milliseconds CloseWaitTimeout{std::chrono::seconds(30)};
    // Starts the command line's program (between its first two double quotes)
    // with the arguments after it, never through a shell, in the program's
    // folder, without waiting. False when it could not start.
    std::function<bool(const std::string& ACommandLine)> Spawn;
    // Shows a notice to the user (title, text); modal in the program.
    std::function<void(const std::string& ATitle, const std::string& AText)> ShowNotice;
    // The application log.
    std::function<void(const std::string& ALine)> Log;
};

// The settings of the running program: names from the installation, the
// program's own path, a real process start and a message box.
TZrMultiMonitorSettings DefaultMultiMonitorSettings();

// The command line of a further instance: "\"<program>\" /MultiMonitor", and
// for an automatic start "  /AutoCreate" after it.
std::string MultiMonitorCommandLine(const std::string& AProgram, bool AIsAutoCreate);
// Splits such a command line into the program (between the first two
// double quotes) and its blank-separated arguments; false without a quoted
// program.
bool SplitCommandLine(const std::string& ACommandLine, std::string& AProgram, std::vector<std::string>& AArgs);
// Starts the program with the arguments in its own folder, without waiting.
bool SpawnDetached(const std::string& AProgram, const std::vector<std::string>& AArgs);

}  // namespace shell

class TZrMultiMonitorsHelper {
public:
    static constexpr int kMaxMonitors = 100;
    static constexpr int kDefaultMonitorCount = 2;

    explicit TZrMultiMonitorsHelper(shell::TZrMultiMonitorSettings ASettings);
    // Releases this instance's mutexes (CloseThreadAndCloseMutex).
    ~TZrMultiMonitorsHelper();
    TZrMultiMonitorsHelper(const TZrMultiMonitorsHelper&) = delete;
    TZrMultiMonitorsHelper& operator=(const TZrMultiMonitorsHelper&) = delete;

    // How many instances the user may open; -1 while no principal is set.
    int MonitorCount();
    // This instance's monitor id, taken on the first read; -1 when every id
    // is taken (or no principal is set).
    int MonitorID();
    // The running instances: this one plus every other id whose instance
    // mutex is held.
    int MutexCount();
    void CreateMonitor(bool AIsAutoCreate);
    void AutoCreateMonitor();
    void CloseCreatingMutex();
    // "WM_KRM_CREATE_MUTEX" and "WM_KRM_CLOSING" set the helper's state and
    // are handled; anything else is left alone.
    void HandleMessage(const platform::ipc::BusMessage& AMessage, bool& AHandled);
    // The message tells this instance to close.
    bool IsExitAppp(const platform::ipc::BusMessage& AMessage);
    // Takes the exit mutex, waiting (bounded) while another instance holds it.
    void WaitMutex();
    // Tells every other instance to close and waits (bounded) for each one.
    void WaitAllMutexs();
    void WriteConfigFile();
    void ReadConfigFile();
    // The user's toolbar.dat for monitor id 0 (or none), else
    // Monitor<i>/toolbar.dat in the user's folder.
    std::string ToolBarConfigFileName(const std::string& AUserID);
    void CloseThreadAndCloseMutex();

    IZrPrincipal* Principal() const { return FPrincipal.get(); }
    void SetPrincipal(IZrPrincipal* Value);
    const std::string& UserID() const { return FUserID; }
    void SetUserID(const std::string& Value) { FUserID = Value; }
    bool IsClosing() const { return FIsClosing; }
    bool IsCreating() const { return FIsCreating; }
    int DefaultMonitorCount() const { return FDefaultMonitorCount; }

private:
    std::string InstanceMutexName(int AID) const;
    std::string MonitorsIniPath() const;
    void Broadcast(const std::string& AName, std::int64_t AWParam, std::int64_t ALParam);
    // Waits until the named mutex is free or the time-out passed; true when
    // it is free (and, with AKeep, now held in AHeld).
    bool WaitForMutex(const std::string& AName, bool AKeep, std::unique_ptr<platform::ipc::NamedMutex>* AHeld);
    void Log(const std::string& ALine) const;

    shell::TZrMultiMonitorSettings FSettings;
    int FMonitorID = -1;
    bool FMonitorIDTaken = false;
    int FMonitorCount = -1;
    std::unique_ptr<platform::ipc::NamedMutex> FMutex;
    std::unique_ptr<platform::ipc::NamedMutex> FExitMutex;
    ZrPtr<IZrPrincipal> FPrincipal;
    int FDefaultMonitorCount = kDefaultMonitorCount;
    std::string FUserID;
    bool FIsCreating = false;
    bool FIsClosing = false;
    platform::ThreadAffinity FThread;
};
