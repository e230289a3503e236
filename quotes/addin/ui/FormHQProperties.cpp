// The quotes page's published properties and methods: what tool buttons and
// quote scripts write by name. Writing a Boolean runs its action whatever
// the value; the texts are kept.

#include "core/commands/ZrCommand.h"
#include "core/context/ZrPagrPage.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "core/ui/ModalSteps.h"
#include "pad/CompositeWidgetsMgr.h"
#include "platform/paths/Paths.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotes/addin/HQAddinCommands.h"
#include "quotes/addin/ui/FormHQ.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/pageframe/UGraphicsFrameFactory.h"
#include "widgets/tabs/GPPage.h"

namespace quotes::addin::ui {

namespace {
// The code the news commands fall back to without a current page.
constexpr const char* kDefaultCode = "600000.sh";
}  // namespace

// The page's code goes out twice: SetAddinZelmCode puts it in the context before the command runs,
// and ZelmCode carries it as a parameter. The default replaces a missing page, not an empty code:
// with no current page the context is left alone and ZelmCode is 600000.sh.
void TFormHQ::NewsCommand(std::uint32_t AID) {
    SetAddinZelmCode();
    TZrParamInfo params;
    params.SetParam("IsSector", "False");
    params.SetParam("ZelmCode", m_frame && m_frame->CurPage() ? CurrentPageCode() : std::string(kDefaultCode));
    RunCommand(FContext.get(), AID, &params);
}

void TFormHQ::SectorNewsCommand(std::uint32_t AID) {
    SetAddinZelmCode();
    TZrParamInfo params;
    params.SetParam("IsSector", "True");
    // The context's sector is used only while a page is current; otherwise the fixed sector name
    // is sent, even if the context still holds another one.
    params.SetParam("SectorName", m_frame && m_frame->CurPage() && FContext ? FContext->GetCurrentSectorName()
                                                                            : std::string("我的自选股"));
    RunCommand(FContext.get(), AID, &params);
}

// No parameters are passed, so the page's code reaches the command only by way of the context,
// which is why it is recorded first.
void TFormHQ::PlainCommand(std::uint32_t AID) {
    SetAddinZelmCode();
    RunCommand(FContext.get(), AID);
}

void TFormHQ::ShowRating(bool ATargetPrice) {
    FThread.check();
    // The code is copied before the frame changes page, and it also serves as the test for a
    // current page, since it is empty without one.
    const std::string code = CurrentPageCode();
    if (!m_frame || code.empty())
        return;
    // The page change comes first because the two calls below act on what the frame then shows.
    m_frame->GotoTechAnalyzePage(code, "KLine", "");
    if (ATargetPrice)
        m_frame->ShowCurTargetPrice(1);
    else
        m_frame->ShowCurYBHLD(1);
}

void TFormHQ::OpenF11Rule() {
    FThread.check();
    core::OpenPagrPageOf(FContext.get(), (platform::paths::etcDir() / "f11sortrule.htm").string());
}

void TFormHQ::ShowTavroStatus() {
    FThread.check();
    if (m_frame)
        m_frame->SetTavroStatus();
}

void TFormHQ::OpenResearch() {
    FThread.check();
    SetAddinZelmCode();
    TZrParamInfo params;
    // The code is not among the parameters; the call to SetAddinZelmCode above has put it in the
    // context.
    params.SetParam("IsSecurity", "1");
    RunCommand(FContext.get(), cidHKNews, &params);
}

void TFormHQ::ShowDisclaimer() {
    if (MessageBoxHook)
        MessageBoxHook("", "免责声明");
    else
        core::ui::ShowBox(this, core::ui::BoxKind::Information, QString::fromUtf8("免责声明"), QString());
}

void TFormHQ::SetStockListBySector(const std::string& AValue) {
    // The text is kept even without a frame, because reading the property returns this field.
    // Writing the field directly would send nothing to the frame; DoSectorCommand sends the same
    // command but leaves the field as it is.
    FStockListBySector = AValue;
    if (m_frame)
        m_frame->DoHQCommand("HQCMD_STOCKLIST", {ZrVariant(AValue)});
}

void TFormHQ::ShowSectorTree() {
    if (m_frame)
        m_frame->DoHQCommand("HQCMD_STOCKLIST",
                             {ZrVariant(std::string("[CURRENTSECTOR]")), ZrVariant(std::string()), ZrVariant(1.0)});
}

void TFormHQ::SetAddToUserSector(const std::string& AValue) {
    FAddToUserSector = AValue;
    if (m_frame)
        m_frame->DoHQCommand("ADDTOUSERSECTOR", {ZrVariant(AValue)});
}

// The sector looked up is the factory's current one, not a text written to the page. The tests run
// from left to right, so a missing context, cache, root or factory gives false before the lookup
// is made.
bool TFormHQ::IsUserSector() const {
    ::widgets::TGraphicsFrameFactory* factory = Factory();
    ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    ZrPtr<IZrSector> root = cache ? cache->GetUserSectorRoot() : nullptr;
    return factory && root && root->GetSubSectorByName(factory->GetCurrentSector());
}

// The written text is kept but does not choose what is removed: sector and code both come from the
// factory. Writing "x" while the factory reports sector S and code 600000.SH sends S and
// 600000.SH, in that order.
void TFormHQ::SetDelFromUserSector(const std::string& AValue) {
    FDelFromUserSector = AValue;
    ::widgets::TGraphicsFrameFactory* factory = Factory();
    if (!factory || !m_frame)
        return;
    const std::string code = factory->GetCurrentCode();
    const std::string sector = factory->GetCurrentSector();
    // Both must be known, since the command names one code within one sector.
    if (!code.empty() && !sector.empty())
        m_frame->DoHQCommand("HQCMD_DELFROMUSERSECTOR", {ZrVariant(sector), ZrVariant(code)});
}

// The written text becomes the second argument, after the factory's current code. The fixed code
// steps in both when there is no factory and when its code is empty.
void TFormHQ::SetHQTechAnalyze(const std::string& AValue) {
    FHQTechAnalyze = AValue;
    if (!m_frame)
        return;
    ::widgets::TGraphicsFrameFactory* factory = Factory();
    std::string code = factory ? factory->GetCurrentCode() : std::string();
    if (code.empty())
        code = "600000.SH";
    m_frame->DoHQCommand(kTechAnalyze, {ZrVariant(code), ZrVariant(AValue)});
}

void TFormHQ::ShowStockInfo() {
    SetAddinZelmCode();
    if (m_frame)
        m_frame->DoHQCommand("HQCMD_F10", {ZrVariant(std::string("[F10_URL]")), ZrVariant(std::string())});
}

void TFormHQ::ShowTradeList() {
    if (m_frame)
        m_frame->DoHQCommand("HQCMD_F2", {ZrVariant(std::string("F2"))});
}

// The report form sends IsType 3 and no StockID. Otherwise the code is sent with a type chosen
// from the security's data, or the default code with type 3 when no page is current. This method
// does not record the code in the context, so StockID alone carries it.
void TFormHQ::OpenF11Web(bool AForReport) {
    TZrParamInfo params;
    if (AForReport) {
        params.SetParam("IsType", "3");
    } else if (!m_frame || !m_frame->CurPage()) {
        params.SetParam("StockID", kDefaultCode);
        params.SetParam("IsType", "3");
    } else {
        const std::string code = CurrentPageCode();
        // This value stays when there is no security manager, when the code is unknown to it, or
        // when neither test below matches.
        std::string type = "3";
        ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
        auto mgr = zrCacheGet<quotedata::IZrHQSecurityManager>(cache.get(), "IZrHQSecurityManager");
        if (auto info = mgr ? mgr->GetSecurityInfo(code) : nullptr) {
            // The HQ type is tested before the stock type, so a security with HQ type S.ZL and
            // stock type S gets 2, not 1.
            if (info->GetHQType() == "S.ZL")
                type = "2";
            else if (info->GetStockType() == "S")
                type = "1";
        }
        params.SetParam("StockID", code);
        params.SetParam("IsType", type);
    }
    RunCommand(FContext.get(), 1103, &params);
}

void TFormHQ::SetLoadLayoutMonitor(std::int32_t AValue) {
    if (m_frame)
        m_frame->PostFrameMessage(std::uint32_t(::widgets::TPageFrameMessage::DoLoadLayoutMonitor),
                                  std::uintptr_t(AValue), 0);
}

// The body runs as the initialiser of a local static, so the first page constructed does the
// registration and later calls pass it by. Being a member, it also lets the lambdas below reach
// the private FContext.
void TFormHQ::RegisterPublishedClass() {
    static const bool once = [] {
        using F = TFormHQ;
        using core::rtti::TTypeKind;
        core::rtti::TClassBuilder<F> b(core::rtti::PublishedClasses().Register("TFormHQ"));
        // The getter for action properties: they hold no state, so reading one gives false even
        // just after it was written.
        auto never = [](const F&) { return false; };
        // The builder is captured by reference because it is used only while this body runs; the
        // action is copied, since it is called later, when these locals are gone.
        auto flag = [&b, never](const char* name, auto action) {
            b.Boolean(name, never, [action](F& f, bool) { action(f); });
        };
        auto news = [&flag](const char* name, std::uint32_t id) { flag(name, [id](F& f) { f.NewsCommand(id); }); };
        auto sectorNews = [&flag](const char* name, std::uint32_t id) {
            flag(name, [id](F& f) { f.SectorNewsCommand(id); });
        };
        // Unlike news and sectorNews, this helper sends no parameters. The choice of helper
        // matters as much as the id: 21302 runs bare for News_DSTX but with a sector name for
        // UserNews_DSTX.
        auto command = [&flag](const char* name, std::uint32_t id) { flag(name, [id](F& f) { f.PlainCommand(id); }); };
        news("News_TZYD", 21301);
        command("News_DSTX", 21302);
        news("News_GSYW", 21304);
        news("News_HYYW", 21303);
        command("News_LJZZC", 21601);
        command("News_GSRL", 21370);
        command("News_XGZX", 21369);
        command("News_JJRL", 21422);
        command("News_XJJ", 21421);
        // Shares its id with News_GSYW, so both names run the same command with the same
        // parameters.
        news("News_JJYW", 21304);
        command("Orvane_JRZLGL", 21762);
        command("Orvane_GGYBJC", 21761);
        flag("Orvane_XSYBHLD", [](F& f) { f.ShowRating(false); });
        flag("Orvane_XSMBJ", [](F& f) { f.ShowRating(true); });
        command("Orvane_ZLGZXG", 21764);
        command("Orvane_YBLLQ", 21765);
        command("Orvane_YBLD", 21766);
        flag("F11Rule", [](F& f) { f.OpenF11Rule(); });
        flag("TavroStatus", [](F& f) { f.ShowTavroStatus(); });
        flag("News_YJBG", [](F& f) { f.OpenResearch(); });
        flag("News_MZSM", [](F& f) { f.ShowDisclaimer(); });
        // Reading takes the field and writing goes through the setter, so a script's write also
        // sends the frame command.
        b.String("StockListBySector", &F::FStockListBySector, &F::SetStockListBySector);
        flag("ShowSectorTree", [](F& f) { f.ShowSectorTree(); });
        sectorNews("UserNews_DSTX", 21302);
        sectorNews("UserNews_GSYW", 21304);
        sectorNews("UserNews_HYYW", 21303);
        // Run directly rather than through the command helper, so the page's code is not put in
        // the context first; CustomersList and CustomSectorSetting do the same.
        flag("InvestAssist", [](F& f) { RunCommand(f.FContext.get(), 203); });
        command("SetUserSector", 202);
        command("News_SDZL", 1400);
        b.String("AddToUserSector", &F::FAddToUserSector, &F::SetAddToUserSector);
        // Registered with a getter alone; the answer is worked out afresh at each read.
        b.Boolean("IsUserSector", &F::IsUserSector);
        b.String("DelFromUserSector", &F::FDelFromUserSector, &F::SetDelFromUserSector);
        b.String("HQTechAnalyze", &F::FHQTechAnalyze, &F::SetHQTechAnalyze);
        flag("StockInfo", [](F& f) { f.ShowStockInfo(); });
        flag("TradeList", [](F& f) { f.ShowTradeList(); });
        flag("CustomersList", [](F& f) { RunCommand(f.FContext.get(), 22017); });
        flag("F11Web", [](F& f) { f.OpenF11Web(false); });
        flag("F11WebForReport", [](F& f) { f.OpenF11Web(true); });
        flag("CustomSectorSetting", [](F& f) { RunCommand(f.FContext.get(), 22002); });
        // The getter is a constant 0, so a written value goes to the frame as a message and cannot
        // be read back.
        b.Integer(
            "LoadLayoutMonitor", [](const F&) { return std::int64_t(0); }, &F::SetLoadLayoutMonitor);
        // A plain store: writing the style runs no action.
        b.String("DefaultStyle", &F::FDefaultStyle, [](F& f, const std::string& v) { f.FDefaultStyle = v; });

        // The type list and the std::get calls must agree in order and kind, because std::get
        // throws when the value holds another type. The Boolean result goes back as 1 or 0.
        b.Method("DoSecurityCommand", {TTypeKind::tkUString}, TTypeKind::tkEnumeration,
                 [](F& f, std::span<const core::rtti::TPropValue> a) {
                     return std::int64_t(f.DoSecurityCommand(std::get<std::string>(a[0])));
                 });
        b.Method("DoSectorCommand", {TTypeKind::tkUString}, TTypeKind::tkEnumeration,
                 [](F& f, std::span<const core::rtti::TPropValue> a) {
                     return std::int64_t(f.DoSectorCommand(std::get<std::string>(a[0])));
                 });
        b.Method("DoCommand", {TTypeKind::tkInteger}, TTypeKind::tkEnumeration,
                 [](F& f, std::span<const core::rtti::TPropValue> a) {
                     // Integers arrive as 64 bits and are narrowed to the command id; 27, for
                     // example, returns 0 unless an object or the page history takes it.
                     return std::int64_t(f.DoCommand(std::uint32_t(std::get<std::int64_t>(a[0]))));
                 });
        b.Method("RepositionFrame", {}, TTypeKind::tkUnknown, [](F& f, std::span<const core::rtti::TPropValue>) {
            f.RepositionFrame();
            // The empty value stands for no result and goes with the tkUnknown return type above.
            return std::monostate();
        });
        b.Method("SetAddinZelmCode", {}, TTypeKind::tkUnknown, [](F& f, std::span<const core::rtti::TPropValue>) {
            f.SetAddinZelmCode();
            return std::monostate();
        });
        b.Method("ShowMsg", {TTypeKind::tkUString, TTypeKind::tkInteger}, TTypeKind::tkFloat,
                 [](F& f, std::span<const core::rtti::TPropValue> a) {
                     return f.ShowMsg(std::get<std::string>(a[0]), std::int32_t(std::get<std::int64_t>(a[1])));
                 });
        b.Method("LoadTestLayOut", {}, TTypeKind::tkUnknown, [](F& f, std::span<const core::rtti::TPropValue>) {
            f.LoadTestLayOut();
            return std::monostate();
        });
        b.Method("LoadABStockLayOut", {}, TTypeKind::tkUnknown, [](F& f, std::span<const core::rtti::TPropValue>) {
            f.LoadABStockLayOut();
            return std::monostate();
        });
        // The value itself is not used; it only gives the static something to be initialised with.
        return true;
    }();
    (void)once;
}

}  // namespace quotes::addin::ui
