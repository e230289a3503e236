#pragma once

// The television variants of the charts ("KLINETV", "MINUTETV"): the same
// widgets with larger margins, no info line and keyboard switches for the
// overlays an operator uses on air. Main thread only.

#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/minute/UGPMinute.h"

#include <functional>
#include <string>

namespace quotes::charts::addins {

class TGPKLineTV : public TGPKLine {
public:
    TGPKLineTV();
    std::string_view ClassName() const override { return "TGPKLineTV"; }
    void InitLayoutMetrics() override;
    void UpdateInfoText(int nCycle, bool bInvalidate) override;
    // After the pane's own keys, with Ctrl: "1" the index overlay, "2" the
    // overlay list, "3" no overlays. Never reported as handled.
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
};

class TGPMinuteTV : public TGPMinute {
public:
    std::string_view ClassName() const override { return "TGPMinuteTV"; }
    void OnChangeCode() override;
    // A or B shares with Ctrl: "1" the CSI 300, "2" the Shanghai and "3"
    // the Shenzhen index overlay, "4" none; futures on ".CFE" without Ctrl:
    // "1" the CSI 300 line, "4" off. Never reported as handled.
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;

    bool IsJoinIndex300() const { return FIsJoinIndex300; }
    bool IsJoinIndexSH() const { return FIsJoinIndexSH; }
    bool IsJoinIndexSZ() const { return FIsJoinIndexSZ; }
    bool IsJoinIndex300InCFE() const { return FIsJoinIndex300InCFE; }
    void SetIsJoinIndex300(bool v) { JoinIndex(FIsJoinIndex300, v, "000300.SH"); }
    void SetIsJoinIndexSH(bool v) { JoinIndex(FIsJoinIndexSH, v, "000001.SH"); }
    void SetIsJoinIndexSZ(bool v) { JoinIndex(FIsJoinIndexSZ, v, "399001.SZ"); }
    void SetIsJoinIndex300InCFE(bool v);

    // Points the chart's index data at a code (the page's data pool).
    std::function<void(const std::string&)> OnIndexCode;
    // Subscribes (true) or drops (false) the futures index line's data.
    std::function<void(bool)> OnFuturesIndex;
    // Whether Ctrl is held; by default the chart dialogs' answer.
    std::function<bool()> ControlDown;

private:
    void JoinIndex(bool& flag, bool v, const char* code);
    std::string StockType() const;
    bool IsFuturesCode() const;

    bool FIsJoinIndex300 = false;
    bool FIsJoinIndexSH = false;
    bool FIsJoinIndexSZ = false;
    bool FIsJoinIndex300InCFE = false;
};

void RegisterTVChartClasses();

}  // namespace quotes::charts::addins
