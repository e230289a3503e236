#pragma once

// What the program's windows show, as text: every visible window and widget
// with its class, its rectangle on the screen and its texts; inside the
// quote components, each visible graphics object with the texts painted in
// it. The end-to-end tests ask for it over the installation's bus and read
// it instead of pixels. Main thread only: the installed writer checks that
// it runs on the thread that installed it (platform::ThreadAffinity).

#include <filesystem>
#include <string>

namespace app {

// One line per window, widget, graphics object and text, indented by depth:
//   window class=TZrMasterForm rect=0,0,1280,800 title="…" active
//     widget class=QLineEdit rect=… text="600000" focus
//     object class=TGPKLine id=3110 rect=… focus
//       text rect=… "600000"
//   tray class=QSystemTrayIcon rect=… name="IMTray" hint="iZelm" icon=0
// A rich text view also lists the file names of the pictures it shows
// (pictures="wait.gif,…"), a checked menu entry is "checked".
// Rectangles are left,top,right,bottom in screen pixels; texts are quoted
// with \" and \\ escaped. A tray line stands for each visible icon of the
// desktop's notification area that the application or a top-level widget
// holds (rect=0,0,0,0 where the desktop shows none), with the index of its
// picture where its owner sets the property "iconIndex"; the widget Qt
// docks there is no window line.
std::string ScreenDumpText();

// Writes the dump as <folder>/<name>.txt, whole or not at all. The name is
// letters, digits, '-' and '_' (at most 64); anything else is refused. A name
// "probe-<n>" or "probe-<n>-<x>-<y>" asks for a short report instead:
//   input presses=12 keys=40 press="TZrMasterForm" key="TfrmCommand"
//   window class=TfrmCommand rect=… active exposed
//   at class=QWidget window="TfrmCommand" rect=… item="600000" itemrect=…
//   focus window="TMasterForm" exposed blocked
// the presses and keys that reached a window (a window a modal dialog blocks
// gets none) and the last one's window, the visible windows, the widget the
// window server shows at the point, and the window holding the keyboard
// (blocked: a modal window takes its keys away; popup: a menu takes them).
// A name "commands-<n>" asks for the commands registered with the
// application's command manager, one line each:
//   command id=3170 name="F2" caption="F2 成交明细"
// A name "timed-<n>" asks for the whole dump after one line of times, in
// steady-clock microseconds: when the last key arrived, when the last paint
// ended (app/TarskApplication.h) and when the dump was taken:
//   clock key_at=… painted_at=… now=…
// A name "repaint-<n>" repaints the active window at once and says how long
// that took:
//   repaint class=TZrMasterForm us=…
void WriteScreenDump(const std::filesystem::path& AFolder, const std::string& AName);

// Installs the writer into the shell when $TARSK_SCREEN_DUMP names a folder.
void InstallScreenDumpFromEnvironment();

}  // namespace app
