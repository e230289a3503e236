/*
 * Puts the quote module's frames into plain Qt panels. A form gives its helper a panel and a
 * record name; the record, read from an XML file, says which frame to create and which command to
 * send it. No frame is created before the first ShowHQControl, which goes through EnsureFrame,
 * fits the frame to the panel and sends the command. The page calls for showing and hiding act
 * only on a frame that already exists. Codes picked in the quote frame come back through the code
 * hook and OnCodeSelected to the form's event, while the trend form writes its codes into the
 * records before it shows them.
 */
#include "bond/analytics/ui/uZrHQControlHelper.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/uZrCBAThread.h"
#include "bond/yieldcurve/uZrYCConfig.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/xml/XmlHelpers.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace bond::analytics::ui {

namespace {

// Reading stops at 64 controls and at 16 parameters for a control; entries beyond that are dropped
// without an error.
constexpr std::size_t kMaxRecords = 64;
constexpr std::size_t kMaxParams = 16;
constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

std::u16string u16(const std::string& AText) {
    std::u16string out;
    // The record's texts are ASCII names and GUIDs; others go through Qt.
    const QString q = QString::fromUtf8(AText);
    // The size counts UTF-16 units, not the bytes of AText: two Chinese characters are six bytes
    // in UTF-8 and two units here.
    out.assign(reinterpret_cast<const char16_t*>(q.utf16()), std::size_t(q.size()));
    return out;
}

void LogRecord(const std::string& AText) {
    if (const std::shared_ptr<base::TZrB1Log> log = base::TZrCBALog::CreateLog())
        log->SendDebugMessage(AText, "CBA", true);
}

}  // namespace

// Text that does not parse and text without controls both give an empty list. A missing attribute
// reads as an empty string, so a record can arrive incomplete; EnsureFrame and DoHQCommand check
// the names they depend on. Parameters keep their order in the file, which matters because
// SetFirstParam replaces the one at index 0.
std::vector<std::pair<std::string, TZrHQControlInfoRecord>> ReadHQControlRecords(const std::string& AXml) {
    std::vector<std::pair<std::string, TZrHQControlInfoRecord>> records;
    pugi::xml_document doc;
    if (!core::loadXmlText(doc, AXml))
        return records;
    for (const pugi::xml_node c : doc.child("HQControls").children("Control")) {
        if (records.size() >= kMaxRecords)
            break;
        TZrHQControlInfoRecord r;
        r.LayoutStyle = c.attribute("LayoutStyle").as_string();
        r.ViewName = c.attribute("ViewName").as_string();
        r.PageName = c.attribute("PageName").as_string();
        r.FrameName = c.attribute("FrameName").as_string();
        r.GUID = c.attribute("GUID").as_string();
        r.CmdName = c.attribute("CmdName").as_string();
        for (const pugi::xml_node p : c.children("Param")) {
            if (r.CmdParam.size() >= kMaxParams)
                break;
            r.CmdParam.emplace_back(std::string(p.text().as_string()));
        }
        records.emplace_back(c.attribute("Name").as_string(), std::move(r));
    }
    return records;
}

std::optional<TZrHQControlInfoRecord> FindHQControlRecord(const std::string& AName) {
    const std::filesystem::path file = yieldcurve::FindYCEtcFile("CBAQuoteControls.xml");
    std::error_code ec;
    // file_size reports failure through ec instead of throwing, so an unreadable file ends up as
    // "no record". A file of exactly 262144 bytes is still read; one byte more is refused.
    if (file.empty() || std::filesystem::file_size(file, ec) > kMaxFileBytes || ec)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The first record of that name wins; a later duplicate is never reached. Moving out of the
    // list is fine, as the list is a temporary of this loop.
    for (auto& [name, record] : ReadHQControlRecords(text.str()))
        if (name == AName)
            return std::move(record);
    return std::nullopt;
}

// The lookup runs at each call instead of being kept, so a caller sees whether the module is in
// the cache at that moment. The pointer is captured as it is: the context has to outlive the
// returned source.
THQInvokeSource HQInvokeOfContext(IZrContext* AContext) {
    return [AContext]() -> ZrPtr<quotes::addin::IHQ3rdInvoke> {
        if (!AContext)
            return nullptr;
        const ZrPtr<IZrCache> cache = AContext->GetCache();
        return zrCacheGet<quotes::addin::IHQ3rdInvoke>(cache.get(), quotes::addin::kHQ3rdInvokeKey);
    };
}

// Returns a reference to one shared function, so assigning to it changes how every frame created
// afterwards is connected; frames already created keep their handler. The default copies the
// frame's old handler before replacing it, and then calls the old one first.
THQFrameCodeHook& HQFrameCodeHook() {
    static THQFrameCodeHook hook = [](quotes::addin::THQFrameData& AFrame,
                                      std::function<void(const std::string&)> AOnCode) {
        // The frame's picks still reach the terminal, then the helper's owner.
        if (::widgets::TGraphicsFrameEx* frame = AFrame.pData)
            frame->OnContextCurrentCode = [previous = frame->OnContextCurrentCode,
                                           selected = std::move(AOnCode)](const std::string& ACode) {
                if (previous)
                    previous(ACode);
                selected(ACode);
            };
    };
    return hook;
}

// --- the helpers ------------------------------------------------------------------------

TZrHQControlBaseHelper::TZrHQControlBaseHelper(QWidget* AParent, std::optional<TZrHQControlInfoRecord> AInfo,
                                               THQInvokeSource AInvoke)
    : FParent(AParent), FInfo(std::move(AInfo)), FInvoke(std::move(AInvoke)) {}

// The file is read once, here. When the name is not found FInfo stays empty, the helper remains
// usable, and its show calls simply do nothing.
TZrHQControlBaseHelper::TZrHQControlBaseHelper(QWidget* AParent, const std::string& AHQControlName,
                                               THQInvokeSource AInvoke)
    : TZrHQControlBaseHelper(AParent, FindHQControlRecord(AHQControlName), std::move(AInvoke)) {
    if (!FInfo)
        LogRecord("没有行情控件配置：" + AHQControlName);
}

TZrHQControlBaseHelper::~TZrHQControlBaseHelper() {
    if (!FFrame.pData)
        return;
    // Asked again: once the quotes module has gone, its frames went with it.
    FInvoker = nullptr;
    if (const ZrPtr<quotes::addin::IHQ3rdInvoke> invoker = FInvoke ? FInvoke() : nullptr)
        invoker->FreeFrame(FFrame);
}

// Changes only this helper's copy of the record and sends nothing; the value goes out with the
// next ShowHQControl. Parameters {A, B} with X become {X, B}, and an empty list becomes {X}.
bool TZrHQControlBaseHelper::SetFirstParam(const std::string& AValue) {
    // A helper without a record has nowhere to write.
    if (!FInfo)
        return false;
    if (FInfo->CmdParam.empty())
        FInfo->CmdParam.emplace_back(AValue);
    else
        FInfo->CmdParam[0] = AValue;
    return true;
}

void TZrHQControlBaseHelper::DoHQCommand(IHQGlobalCommand& ACommandService) {
    if (FInfo && !FInfo->CmdName.empty())
        ACommandService.DoHQCommand(FInfo->CmdName, FInfo->CmdParam);
}

// Creates the frame on first need and returns true for as long as it exists. FTried allows one
// attempt: after a missing frame name, an absent quotes module or a failed creation, later calls
// return false at once, so repeated resizes neither retry nor fill the log. A missing record or
// parent returns before FTried is set.
bool TZrHQControlBaseHelper::EnsureFrame() {
    FThread.check();
    if (FFrame.pData)
        return true;
    if (FTried || !FInfo || !FParent)
        return false;
    FTried = true;
    if (FInfo->FrameName.empty()) {
        LogRecord("行情控件没有框架名");
        return false;
    }
    FInvoker = FInvoke ? FInvoke() : nullptr;
    if (!FInvoker)
        return false;
    // The info below holds bare pointers into these strings, so they must be named locals that
    // live until CreateFrame has returned; temporaries would leave the pointers dangling.
    const std::u16string style = u16(FInfo->LayoutStyle), view = u16(FInfo->ViewName), page = u16(FInfo->PageName),
                         frame = u16(FInfo->FrameName), guid = u16(FInfo->GUID);
    const quotes::addin::TCFreePadInfo info{style.c_str(), view.c_str(), page.c_str(), frame.c_str(), guid.c_str()};
    FFrame = FInvoker->CreateFrame(FParent.data(), info);
    if (!FFrame.pData) {
        LogRecord("行情框架未能创建：" + FInfo->FrameName);
        return false;
    }
    // The callback is handed over once, at creation. OnCodeSelected therefore has to be set before
    // the first ShowHQControl; assigning it later does not reach the frame.
    if (OnCodeSelected && HQFrameCodeHook())
        HQFrameCodeHook()(FFrame, OnCodeSelected);
    return true;
}

// The window handle travels as a 64-bit integer in the variant. Another type in it, or no frame
// yet, gives null.
QWidget* TZrHQControlBaseHelper::FrameWindow() const {
    if (!FInvoker || !FFrame.pData)
        return nullptr;
    const ZrVariant handle = FInvoker->GetProp(FFrame, quotes::addin::HQFrameProp::poHandle);
    const auto* v = std::get_if<std::int64_t>(&handle);
    return v ? reinterpret_cast<QWidget*>(static_cast<std::intptr_t>(*v)) : nullptr;
}

// Serves the first show, a resize and a change of code alike: each call fits the frame to the
// panel's present size, makes it visible and sends the record's command again with its current
// parameters.
void TZrHQControlBaseHelper::ShowHQControl() {
    if (!EnsureFrame())
        return;
    using quotes::addin::HQFrameProp;
    FInvoker->SetProp(FFrame, HQFrameProp::poLeft, std::int64_t(0));
    FInvoker->SetProp(FFrame, HQFrameProp::poTop, std::int64_t(0));
    FInvoker->SetProp(FFrame, HQFrameProp::poWidth, std::int64_t(FParent->width()));
    FInvoker->SetProp(FFrame, HQFrameProp::poHeight, std::int64_t(FParent->height()));
    FInvoker->SetProp(FFrame, HQFrameProp::poVisible, true);
    ZrPtr<IHQGlobalCommand> command;
    FInvoker->GetCommandIntf(FFrame, command);
    if (command)
        DoHQCommand(*command);
}

// Unlike ShowHQControl this neither creates a frame nor sends the record's command; it makes the
// frame visible, then tells it that it is shown.
void TZrHQControlBaseHelper::ShowHQFramePage() {
    if (!FFrame.pData || !FInvoker)
        return;
    FInvoker->SetProp(FFrame, quotes::addin::HQFrameProp::poVisible, true);
    ZrPtr<IHQGlobalCommand> command;
    FInvoker->GetCommandIntf(FFrame, command);
    if (command)
        command->DoHQCommand("HQCMD_ONFRAMESHOW", {});
}

// Mirrors ShowHQFramePage in reverse order: the frame gets the hide command while it is still
// visible, and disappears afterwards. It is kept, so showing it again needs no new creation.
void TZrHQControlBaseHelper::HideHQFramePage() {
    if (!FFrame.pData || !FInvoker)
        return;
    ZrPtr<IHQGlobalCommand> command;
    FInvoker->GetCommandIntf(FFrame, command);
    if (command)
        command->DoHQCommand("HQCMD_ONFRAMEHIDE", {});
    FInvoker->SetProp(FFrame, quotes::addin::HQFrameProp::poVisible, false);
}

TZrHQQuoteControlHelper::TZrHQQuoteControlHelper(QObject* ATarget, QWidget* AParent, const std::string& AHQControlName,
                                                 THQInvokeSource AInvoke)
    : TZrHQControlBaseHelper(AParent, AHQControlName, std::move(AInvoke)), FTarget(ATarget) {}

// --- the quote form ---------------------------------------------------------------------

TfrmConvertibleBondHQForm::TfrmConvertibleBondHQForm(QWidget* AOwner, IZrContext* AContext, THQInvokeSource AInvoke)
    : QWidget(AOwner) {
    setObjectName(QStringLiteral("frmConvertibleBondHQForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlHQQuote = new QWidget(this);
    pnlHQQuote->setObjectName(QStringLiteral("pnlHQQuote"));
    layout->addWidget(pnlHQQuote);
    FHQQuoteHelper = std::make_unique<TZrHQQuoteControlHelper>(this, pnlHQQuote, "CBA_HQQuote", std::move(AInvoke));
    // The frame goes with the helper, the helper with the form.
    FHQQuoteHelper->OnCodeSelected = [this](const std::string& ACode) {
        core::Guarded(this, [&] { GridSelectionChanged(ACode); });
    };
    // The embedded board hands the keys back to the terminal's smart input.
    FHQQuoteHelper->SetOnGFGetFocusProc([AContext] { base::SetSmartInputEnabled(AContext, true); });
}

// Members are destroyed before the QWidget base deletes its children, so the helper gives its
// frame back while pnlHQQuote still exists.
TfrmConvertibleBondHQForm::~TfrmConvertibleBondHQForm() = default;

void TfrmConvertibleBondHQForm::ShowHQQuote() {
    FThread.check();
    if (FHQQuoteHelper)
        FHQQuoteHelper->ShowHQControl();
}

void TfrmConvertibleBondHQForm::ShowHQQuoteFrame() {
    if (FHQQuoteHelper)
        FHQQuoteHelper->ShowHQFramePage();
}

void TfrmConvertibleBondHQForm::HideHQQuoteFrame() {
    if (FHQQuoteHelper)
        FHQQuoteHelper->HideHQFramePage();
}

// An empty code is not passed on, so listeners can count on having one.
void TfrmConvertibleBondHQForm::GridSelectionChanged(const std::string& ACode) {
    FThread.check();
    if (OnGridSelectionChangeEvent && !ACode.empty())
        OnGridSelectionChangeEvent(this, ACode);
}

// A resize may be what creates the frame, since ShowHQQuote goes through EnsureFrame; later ones
// refit it.
void TfrmConvertibleBondHQForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ShowHQQuote();
}

// --- the trend form ---------------------------------------------------------------------

TfrmConvertibleBondTrendForm::TfrmConvertibleBondTrendForm(QWidget* AOwner, IZrContext* AContext,
                                                           THQInvokeSource AInvoke)
    : QWidget(AOwner), FContext(AContext) {
    setObjectName(QStringLiteral("frmConvertibleBondTrendForm"));
    // Builds one half, a label above a panel. The stretch of 1 gives the panel all the height the
    // label leaves. The form itself has no layout, so FormResize places the two halves.
    const auto half = [&](const char* AName, const char* APanel, const char* ALabel, QWidget*& APanelOut,
                          QLabel*& ALabelOut) {
        auto* w = new QWidget(this);
        w->setObjectName(QString::fromUtf8(AName));
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        ALabelOut = new QLabel(w);
        ALabelOut->setObjectName(QString::fromUtf8(ALabel));
        layout->addWidget(ALabelOut);
        APanelOut = new QWidget(w);
        APanelOut->setObjectName(QString::fromUtf8(APanel));
        layout->addWidget(APanelOut, 1);
        return w;
    };
    pCBond = half("pCBond", "pnlBond", "lblBond", pnlBond, lblBond);
    pStock = half("pStock", "pnlStock", "lblStock", pnlStock, lblStock);
    // Each helper gets its own copy of the source and its own record, so one trend can be missing
    // while the other works.
    FConvertibleBondTrendHelper = std::make_unique<TZrHQControlBaseHelper>(pnlBond, "CBA_BondTrend", AInvoke);
    FRelatedStockTrendHelper = std::make_unique<TZrHQControlBaseHelper>(pnlStock, "CBA_StockTrend", AInvoke);
}

TfrmConvertibleBondTrendForm::~TfrmConvertibleBondTrendForm() {
    // Both frames are released here, before the QWidget base deletes the panels they sit in.
    FRelatedStockTrendHelper.reset();
    FConvertibleBondTrendHelper.reset();
}

// The label changes even when no record was found. The code has to be in the record before
// ShowHQControl, because that call sends the parameters as they stand.
void TfrmConvertibleBondTrendForm::SetConvertibleBond(const std::string& AZelmCode) {
    FThread.check();
    FBond = AZelmCode;
    // The code and name come from the service: shown as they are.
    core::ui::SetOutsideText(lblBond, "转债：" + AZelmCode + " " + base::GetSecurityName(FContext, AZelmCode));
    if (FConvertibleBondTrendHelper && FConvertibleBondTrendHelper->SetFirstParam(AZelmCode))
        FConvertibleBondTrendHelper->ShowHQControl();
}

void TfrmConvertibleBondTrendForm::SetRelatedStock(const std::string& AStockCode) {
    FThread.check();
    FStock = AStockCode;
    core::ui::SetOutsideText(lblStock, "正股：" + AStockCode + " " + base::GetSecurityName(FContext, AStockCode));
    if (FRelatedStockTrendHelper && FRelatedStockTrendHelper->SetFirstParam(AStockCode))
        FRelatedStockTrendHelper->ShowHQControl();
}

// Before a code has been set, the commands carry the parameters from the file.
void TfrmConvertibleBondTrendForm::ShowTrend() {
    for (TZrHQControlBaseHelper* h : {FConvertibleBondTrendHelper.get(), FRelatedStockTrendHelper.get()})
        if (h)
            h->ShowHQControl();
}

void TfrmConvertibleBondTrendForm::ShowTrendFrame() {
    for (TZrHQControlBaseHelper* h : {FConvertibleBondTrendHelper.get(), FRelatedStockTrendHelper.get()})
        if (h)
            h->ShowHQFramePage();
}

void TfrmConvertibleBondTrendForm::HideTrendFrame() {
    for (TZrHQControlBaseHelper* h : {FConvertibleBondTrendHelper.get(), FRelatedStockTrendHelper.get()})
        if (h)
            h->HideHQFramePage();
}

void TfrmConvertibleBondTrendForm::FormResize() {
    // Integer division: a width of 801 gives two halves of 400, the second starting at 400. The
    // halves are placed before ShowTrend because the helpers read the panels' sizes there.
    const int half = width() / 2;
    pCBond->setGeometry(0, 0, half, height());
    pStock->setGeometry(half, 0, half, height());
    ShowTrend();
}

void TfrmConvertibleBondTrendForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FormResize();
}

}  // namespace bond::analytics::ui
