#pragma once

// What the indicator catalogue reads of its page frame: the indicator
// settings and the moving-average settings. The page frame implements it;
// either may be missing (null).

namespace indicators {
class TIndexCfgMgr;
class TMACfgMgr;
}  // namespace indicators

namespace widgets {

class IIndicatorSettingsSource {
public:
    virtual ~IIndicatorSettingsSource() = default;
    virtual const indicators::TIndexCfgMgr* IndexCfgMgr() const = 0;
    virtual const indicators::TMACfgMgr* MACfgMgr() const = 0;
};

}  // namespace widgets
