/*
 * Turns a command name and its list of variant parameters into calls on the frame's handlers. A
 * table built once maps each name to a function that unpacks the parameters and to a focus rule;
 * DoHQCommand looks the name up, runs the function, applies the rule and hands back the function's
 * answer. One command is handled ahead of the table because its focus change depends on that
 * answer. The layout monitor message takes the same path as an ordinary command, while the sector
 * name helper stands on its own.
 */
#include "widgets/commands/HQCommandDispatch.h"

#include <functional>
#include <unordered_map>

#include "widgets/commands/HQKLineCommands.h"

namespace widgets {

namespace {

using Params = std::vector<ZrVariant>;
using F = THQFocusRule;

// One command: its handler answers; the focus rule applies afterwards.
struct Entry {
    // The result goes back to the caller unchanged. It is not a plain success flag: several
    // commands do their work and still answer false.
    std::function<bool(IHQCommandHandlers&, const Params&)> run;
    // Applied once run has returned, whatever it answered; None leaves the focus alone.
    THQFocusRule focus;
};

// Shorthands for reading a parameter as text or as a number. Many entries read index 0 without
// looking at the count, so a short list is left to ParamAt to deal with.
std::string T(const Params& p, std::size_t i) { return VariantText(ParamAt(p, i)); }
std::int32_t N(const Params& p, std::size_t i) { return VariantInt(ParamAt(p, i)); }

const std::unordered_map<std::string, Entry>& Table() {
    // Built on the first call and constant afterwards. The functions capture nothing and receive
    // the frame as an argument, so one table serves every frame. If a name were listed twice, the
    // map would keep only one of the entries without any error, so a new command needs a name of
    // its own.
    static const std::unordered_map<std::string, Entry> table = {
        {"HQCMD_TECHANALYZE",
         {[](IHQCommandHandlers& f, const Params& p) {
              // One to three parameters are accepted, and those left out become empty texts. Any
              // other count answers false without calling the handler, though focus rule A is
              // still applied.
              switch (p.size()) {
                  case 1:
                      return f.GotoTechAnalyzePage(T(p, 0), "", "");
                  case 2:
                      return f.GotoTechAnalyzePage(T(p, 0), T(p, 1), "");
                  case 3:
                      return f.GotoTechAnalyzePage(T(p, 0), T(p, 1), T(p, 2));
                  default:
                      return false;
              }
          },
          F::A}},
        {"HQCMD_CLEANUNDOHIS",
         {[](IHQCommandHandlers& f, const Params&) {
              f.CleanUndoHis();
              return true;
          },
          F::None}},
        {"HQCMD_DELFROMUSERSECTOR",
         {[](IHQCommandHandlers& f, const Params& p) {
              // The first parameter is the sector and the second the code, but the two handlers
              // take them in opposite orders. Both are strings, so the compiler would not notice a
              // swap. The second removal runs even when the first answers false, and only the
              // first one's result is returned.
              const bool r = f.DelFromUserSectorElement(T(p, 1), T(p, 0));
              f.DelFromLocateUserSectorMember(T(p, 0), T(p, 1));
              return r;
          },
          F::A}},
        {"HQCMD_F5", {[](IHQCommandHandlers& f, const Params&) { return f.DoF5Action(); }, F::A}},
        {"HQCMD_LOADLAYOUT",
         {[](IHQCommandHandlers& f, const Params& p) {
              // The requests are fired after the loading, so that they concern the new layout.
              // They also go out, and the answer is true, when the parameter count is neither one
              // nor two and no layout is loaded.
              if (p.size() == 1)
                  f.LoadLayout(T(p, 0), "", "");
              else if (p.size() == 2)
                  f.LoadLayout(T(p, 0), T(p, 1), "");
              f.FireRequests(true, false);
              return true;
          },
          F::B}},
        {"HQCMD_LOADTABPAGE",
         {[](IHQCommandHandlers& f, const Params& p) {
              // Differs from HQCMD_LOADLAYOUT only in where the second parameter goes: it becomes
              // the third argument of LoadLayout, and the second stays empty.
              if (p.size() == 1)
                  f.LoadLayout(T(p, 0), "", "");
              else if (p.size() == 2)
                  f.LoadLayout(T(p, 0), "", T(p, 1));
              f.FireRequests(true, false);
              return true;
          },
          F::B}},
        {"HQCMD_UNDOPAGEBYID", {[](IHQCommandHandlers& f, const Params&) { return f.UndoPageByID(); }, F::A}},
        {"HQCMD_REDOPAGE", {[](IHQCommandHandlers& f, const Params&) { return f.RedoPage(); }, F::A}},
        {"HQCMD_SWITCHCYCLE",
         {[](IHQCommandHandlers& f, const Params& p) {
              // Without a parameter the chart moves on from its present cycle; with one it goes to
              // the cycle named.
              if (p.empty())
                  f.SwitchKLineCycle();
              else
                  f.SwitchCycle(T(p, 0));
              return true;
          },
          F::A}},
        {"HQCMD_NAVTOURL",
         {[](IHQCommandHandlers& f, const Params& p) {
              // The handler's own result is dropped and the command always answers true. HQCMD_F10
              // makes the same call but passes the result on.
              f.NavToUrl(T(p, 0));
              return true;
          },
          F::None}},
        {"HQCMD_CFGMA",
         {[](IHQCommandHandlers& f, const Params&) {
              f.CfgMA();
              return true;
          },
          F::A}},
        {"HQCMD_CFGINDICA",
         {[](IHQCommandHandlers& f, const Params&) {
              f.CfgIndica();
              return true;
          },
          F::A}},
        {"HQCMD_SHOWMA",
         {[](IHQCommandHandlers& f, const Params& p) {
              f.ShowMA(T(p, 0));
              return true;
          },
          F::A}},
        {"HQCMD_SHOWVOLUME",
         {[](IHQCommandHandlers& f, const Params& p) {
              f.ShowVolume(T(p, 0));
              return true;
          },
          F::A}},
        {"HQCMD_INCKLINEINDEX",
         {[](IHQCommandHandlers& f, const Params&) {
              // Shares its handler with HQCMD_DECKLINEINDEX; the flag gives the direction, true
              // for more and false for fewer.
              f.ChangeKLineIndex(true);
              return true;
          },
          F::A}},
        {"HQCMD_DECKLINEINDEX",
         {[](IHQCommandHandlers& f, const Params&) {
              f.ChangeKLineIndex(false);
              return true;
          },
          F::A}},
        {"HQCMD_SWITCHKLINEINDEX",
         {[](IHQCommandHandlers& f, const Params& p) {
              f.AddAndSwitchIndex(T(p, 0));
              return true;
          },
          F::A}},
        {"HQCMD_SWITCHMINUTEINDEX",
         {[](IHQCommandHandlers& f, const Params& p) {
              f.SwitchMinuteIndex(T(p, 0));
              return true;
          },
          F::A}},
        {"HQCMD_STOCKLIST",
         {[](IHQCommandHandlers& f, const Params& p) {
              // The third argument is a number and defaults to 2. The form with four parameters
              // uses only the first and the last: a list of "A", "B", 5, "C" calls ShowStockList
              // with "A", "", 2, "C", and the two in the middle are ignored.
              switch (p.size()) {
                  case 1:
                      return f.ShowStockList(T(p, 0), "", 2, "");
                  case 2:
                      return f.ShowStockList(T(p, 0), T(p, 1), 2, "");
                  case 3:
                      return f.ShowStockList(T(p, 0), T(p, 1), N(p, 2), "");
                  case 4:
                      return f.ShowStockList(T(p, 0), "", 2, T(p, 3));
                  default:
                      return false;
              }
          },
          F::B}},
        {"HQCMD_KLINETYPE",
         {[](IHQCommandHandlers& f, const Params& p) {
              f.SwitchKLineType(T(p, 0));
              return true;
          },
          F::A}},
        {"HQCMD_COORDTYPE",
         {[](IHQCommandHandlers& f, const Params& p) {
              f.SwitchKLineCoordType(T(p, 0));
              return true;
          },
          F::A}},
        {"HQCMD_SWITCHKLINEMATYPE",
         {[](IHQCommandHandlers& f, const Params& p) {
              f.SwitchKLineMAType(T(p, 0));
              return true;
          },
          F::A}},
        {"HQCMD_F2",
         {[](IHQCommandHandlers& f, const Params&) {
              // Answers false although the action was carried out, and focus rule A still applies
              // because the rule does not look at the answer.
              f.DoF2Action();
              return false;
          },
          F::A}},
        {"HQCMD_SHOWCURYBHLD",
         {[](IHQCommandHandlers& f, const Params& p) {
              f.ShowCurYBHLD(N(p, 0));
              return false;
          },
          F::A}},
        {"HQCMD_SHOWCURTARGETPRICE",
         {[](IHQCommandHandlers& f, const Params& p) {
              f.ShowCurTargetPrice(N(p, 0));
              return false;
          },
          F::A}},
        {"HQCMD_F10", {[](IHQCommandHandlers& f, const Params& p) { return f.NavToUrl(T(p, 0)); }, F::None}},
        {"ADDTOUSERSECTOR",
         {[](IHQCommandHandlers& f, const Params& p) {
              // This name has no HQCMD_ prefix. It is a separate command from
              // HQCMD_ADDTOUSERSECTOR, takes a single parameter and always answers false.
              f.AddToUserSector(T(p, 0));
              return false;
          },
          F::None}},
        {"HQCMD_F9",
         {[](IHQCommandHandlers& f, const Params& p) {
              const std::string code = f.CurrentPageCode();
              // The page's code goes into the context before the application command runs, so the
              // command can find it there. A page without a code leaves the context as it was.
              if (!code.empty())
                  f.SetContextCurrentCode(code);
              f.RunAppCommand(kF9CommandID);
              // The main application is brought up only after the command, and only for the exact
              // lower-case word. The count is checked first because the parameter is optional.
              if (!p.empty() && T(p, 0) == "activate")
                  f.ActiveMainApp();
              return false;
          },
          F::None}},
        {"HQCMD_SETCODEORDER",
         {[](IHQCommandHandlers& f, const Params& p) {
              // The whole list is passed on unconverted, whatever its length.
              f.SetCodeOrder(p);
              return true;
          },
          F::None}},
        {"HQCMD_SWITCHINDEXTEMPLATE",
         {[](IHQCommandHandlers& f, const Params& p) {
              f.SwitchIndexTemplate(N(p, 0));
              return true;
          },
          F::A}},
        {"HQCMD_SWITCHALERT",
         {[](IHQCommandHandlers& f, const Params& p) {
              f.SwitchAlert(T(p, 0));
              return false;
          },
          F::None}},
        {"HQCMD_SHORTSMARTOPTION",
         {[](IHQCommandHandlers& f, const Params&) {
              f.ShortSmartOption();
              return false;
          },
          F::None}},
        {"HQCMD_SHORTSMART", {[](IHQCommandHandlers& f, const Params&) { return f.ShowShortSmart(); }, F::None}},
        {"HQCMD_ONFRAMEHIDE",
         {[](IHQCommandHandlers& f, const Params&) {
              // The two frame notifications answer false and leave the focus alone, so hiding or
              // showing a frame does not move it.
              f.OnFrameHide();
              return false;
          },
          F::None}},
        {"HQCMD_ONFRAMESHOW",
         {[](IHQCommandHandlers& f, const Params&) {
              f.OnFrameShow();
              return false;
          },
          F::None}},
    };
    return table;
}

}  // namespace

bool DoHQCommand(IHQCommandHandlers& AFrame, const std::string& AName, const std::vector<ZrVariant>& AParams) {
    // Focus follows only a True answer here.
    if (AName == "HQCMD_ADDTOUSERSECTOR") {
        const std::string sector = VariantText(ParamAt(AParams, 0));
        const std::string code = VariantText(ParamAt(AParams, 1));
        // The parameters come as sector, then code, but this handler takes the code first and the
        // next one the sector first.
        const bool r = AFrame.AddToUserSectorElement(code, sector);
        // A failed addition changes neither the located sector nor the focus, unlike the table's
        // commands, whose rule is applied after a false answer too.
        if (r) {
            AFrame.AddToLocateUserSectorMember(sector, code);
            AFrame.ApplyFocusRule(THQFocusRule::A);
        }
        return r;
    }
    const auto& table = Table();
    // The match is exact, including case and prefix. An unknown name answers false with no handler
    // called and no change of focus.
    const auto it = table.find(AName);
    if (it == table.end())
        return false;
    // The handler must finish before the focus moves, since it may replace the page the focus
    // belongs to.
    const bool r = it->second.run(AFrame, AParams);
    if (it->second.focus != THQFocusRule::None)
        AFrame.ApplyFocusRule(it->second.focus);
    return r;
}

void WMDoLoadLayoutMonitor(IHQCommandHandlers& AFrame, std::uint32_t AWParam) {
    // A value of 3 becomes the layout name "JKP3". With this single parameter the command calls
    // LoadLayout with "JKP3" and two empty texts and then fires the requests; the answer is
    // dropped.
    DoHQCommand(AFrame, "HQCMD_LOADLAYOUT", {ZrVariant("JKP" + std::to_string(AWParam))});
}

std::string StockListSectorName(const std::string& AStockName, const std::string& ACurrentSector) {
    // The placeholder is replaced first and emptiness tested second, so an empty current sector
    // also ends at kMyStocksSector. "[CURRENTSECTOR]" with current sector "Banks" gives "Banks",
    // "Steel" gives "Steel", and an empty name gives the default even when a current sector
    // exists.
    const std::string name = AStockName == "[CURRENTSECTOR]" ? ACurrentSector : AStockName;
    return name.empty() ? kMyStocksSector : name;
}

}  // namespace widgets
