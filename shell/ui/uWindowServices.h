#pragma once

// The application object's services that act on all master forms at once:
// the application caption, the language switch, full screen, handing a
// chosen security to the bound master pages, the function-key bindings,
// placing master forms on the monitors, the short-term alert window and the
// guard program. TZrMainControl calls these with itself as the host. Main
// thread only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/contracts/ZrTypes.h"
#include "platform/thread/ThreadAffinity.h"
#include "shell/ui/uMasterFormHost.h"

class IFormHandler;
class TZrMPInfoItem;

namespace shell {

// --- Caption ---------------------------------------------------------------

// The edition title of a role ("S2", "S3", "S5", "S6", "S7", "S9"); empty for
// other roles.
std::string EditionTitle(const std::string& ARole);
// The application caption: ACaption when set, else by the user's role
// ("Tarsk V2012" for "S", "M<id+1>-<edition>" for "S7", "Zelm资讯" for
// roles without a title of their own).
std::string ApplicationCaption(const std::string& ACaption, const std::string& ARole, std::int32_t AMonitorID);
// The caption of master form number ANumber: the application caption on the
// first, with " [窗口 n]" after it on the others.
std::string MasterFormCaption(const std::string& AApplicationCaption, int ANumber);
// The application's title and every master form's caption follow the host's
// caption (after SetCaption stored it).
void ApplyCaption(IZrMainControlHost& AHost);

// --- Language and full screen ---------------------------------------------

// Every master form switches its texts; the active page's tool buttons take
// their captions under the new locale; every child page switches its own.
void SwitchLanguage(IZrMainControlHost& AHost);
// Inverts the configuration's full-screen flag and applies it to every form.
void SwitchFullScreen(IZrMainControlHost& AHost);

// --- Security binding ------------------------------------------------------

// Hands the security of ACommand from the source master page of the layout's
// binding bytes to its bound master pages (their active child pages).
void ExecuteBindingCommand(IZrMainControlHost& AHost, TZrCommand* ACommand);

// --- System keys ------------------------------------------------------------

// The command bound to each function key F1..F12 under each shift
// combination (none, Shift, Ctrl, Alt, Shift+Ctrl, Shift+Alt, Ctrl+Alt,
// all three). Ctrl+F11 runs 106 until rebound.
class TZrSystemKeyCommands {
public:
    TZrSystemKeyCommands();
    // Other keys and shift states are ignored.
    void Set(std::uint32_t AKey, std::uint32_t ACommandID, TShiftState AShift);
    // False for a key outside F1..F12 or a shift state without a slot.
    bool Find(std::uint32_t AKey, TShiftState AShift, std::uint32_t& ACommandID) const;

private:
    std::array<std::array<std::uint32_t, 8>, 12> FCommands{};
    platform::ThreadAffinity FThread;
};
// Runs the command bound to the key through the active master page's
// command manager (id 0 included: the command manager decides).
void DoSystemCall(IZrMainControlHost& AHost, const TZrSystemKeyCommands& AKeys, std::uint32_t AKey,
                  TShiftState AStates);

// --- Monitors ----------------------------------------------------------------

struct TZrRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TZrRect&, const TZrRect&) = default;
};
// One monitor: its whole area and its work area (without panels).
struct TZrScreen {
    TZrRect Bounds;
    TZrRect WorkArea;
};
// The monitors, the primary one first.
std::vector<TZrScreen> Screens();
// The monitor of a layout's monitor index: that one when the index lies
// inside the monitor count, else the primary one (index 0).
int ScreenOfMonitorIndex(int AMonitorIndex, int AScreenCount);
// Bounds of master page AP among AN on one work area: AN rounded up to even,
// half the width, the height divided by AN/2, position (AP mod 2, AP div 2).
TZrRect TiledBounds(const TZrRect& AWorkArea, int AN, int AP);
// Places a master form that the layout opens at start-up: with more than one
// master page on its monitor, tiled on that monitor's work area; alone, it
// keeps its own position.
void PlaceLayoutMasterForm(TMasterForm& AForm, const TZrLayoutInfo& ALayout, const TZrMPInfoItem& AItem,
                           const std::vector<TZrScreen>& AScreens);
// Places a master form opened later: the first form, or any form with one
// monitor, at the top-left corner of the primary monitor; others at the
// top-left corner of the first other monitor. Its size stays.
void PlaceNewMasterForm(TMasterForm& AForm, bool AIsFirstForm, const std::vector<TZrScreen>& AScreens);

// --- Short-term alert window ----------------------------------------------

// Tells the short-term alert window ("短线精灵", known to the form handler)
// that the terminal was minimised (or deactivated) or restored.
void PostAlertWindowState(IFormHandler* AFormHandler, bool AMinimized);

// --- Guard program ---------------------------------------------------------

// The outside guard program "Korguard" that runs beside the terminal. Started
// once after the application proper; told to exit on shutdown (never on a
// plain close).
class TZrGuardProgram {
public:
    // ABus: the installation's bus; ABinDir: where "Korguard" lies.
    TZrGuardProgram(std::string ABus, std::filesystem::path ABinDir);

    // Starts the guard with "<pid> <CLASS> <FILE> <p c f>" (pid, the class
    // name upper-cased, the program's file name upper-cased, and the first
    // character of each); false when it is missing or could not start.
    bool Start(const std::string& AFormClassName, const std::string& AProgramFileName);
    // The exit notice ("WM_KRM_EXIT_" + the program's file name, upper-cased)
    // on the bus; nothing unless the guard was started.
    void SendExitNotice();
    bool Started() const { return FStarted; }
    // The guard's arguments.
    static std::vector<std::string> Arguments(std::int64_t APid, const std::string& AFormClassName,
                                              const std::string& AProgramFileName);

private:
    std::string FBus;
    std::filesystem::path FBinDir;
    std::string FExitMessage;
    bool FStarted = false;
    platform::ThreadAffinity FThread;
};

}  // namespace shell
