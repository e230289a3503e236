#include "pad/ui/FormComposite.h"

namespace pad::ui {

namespace {

// Flags the widgets set and read back.
constexpr const char* kKeptFlags[] = {
    "News_DSTX",      "News_GSYW",    "News_HYYW",      "News_LJZZC",    "News_GSRL",
    "News_JJRL",      "News_JJYW",    "News_MZSM",      "News_SDZL",     "Orvane_JRZLGL",
    "Orvane_XSYBHLD", "Orvane_XSMBJ", "Orvane_ZLGZXG",  "Orvane_YBLLQ",  "Orvane_YBLD",
    "F11Rule",        "TavroStatus",  "ShowSectorTree", "UserNews_DSTX", "UserNews_GSYW",
    "UserNews_HYYW",  "InvestAssist", "SetUserSector",  "StockInfo",     "TradeList",
};
// Flags a component window ignores: always false.
constexpr const char* kIgnoredFlags[] = {"News_TZYD", "News_XGZX", "News_XJJ", "News_YJBG", "Orvane_GGYBJC"};
constexpr const char* kKeptTexts[] = {"StockListBySector", "AddToUserSector", "DelFromUserSector", "HQTechAnalyze"};

}  // namespace

bool TFormComposite::HostFlag(const std::string& name) const {
    const auto it = hostFlags_.find(name);
    return it != hostFlags_.end() && it->second;
}

std::string TFormComposite::HostText(const std::string& name) const {
    const auto it = hostTexts_.find(name);
    return it == hostTexts_.end() ? std::string() : it->second;
}

void TFormComposite::SetLoadLayoutMonitor(int monitor) {
    if (Frame())
        Frame()->LoadLayoutMonitor(monitor);
}

void RegisterFormCompositeProperties(core::rtti::TPublishedRegistry& registry) {
    core::rtti::TClassBuilder<TFormComposite> b(registry.Register("TFormComposite"));
    for (const char* name : kKeptFlags)
        b.Boolean(
            name, [n = std::string(name)](const TFormComposite& f) { return f.HostFlag(n); },
            [n = std::string(name)](TFormComposite& f, bool v) { f.SetHostFlag(n, v); });
    for (const char* name : kIgnoredFlags)
        b.Boolean(
            name, [](const TFormComposite&) { return false; }, [](TFormComposite&, bool) {});
    for (const char* name : kKeptTexts)
        b.String(
            name, [n = std::string(name)](const TFormComposite& f) { return f.HostText(n); },
            [n = std::string(name)](TFormComposite& f, const std::string& v) { f.SetHostText(n, v); });
    // A component window shows no user sector of its own: it answers false.
    b.Boolean("IsUserSector", [](const TFormComposite&) { return false; });
    // Nothing reads it back; writing lays the frame out for that monitor.
    b.Integer(
        "LoadLayoutMonitor", [](const TFormComposite&) { return 0; },
        [](TFormComposite& f, std::int64_t v) { f.SetLoadLayoutMonitor(int(v)); });
}

}  // namespace pad::ui
