#pragma once

// Quote views of the quotes module inside bond frames. A control record
// (etc/BondAnalysis/CBAQuoteControls.xml) names the quote frame and the
// command that fills it; a helper keeps its record, asks the quotes
// module's IHQ3rdInvoke for the frame in its panel, sizes it and runs the
// record's command with its parameters, shows and hides the frame's page
// with the hosting bond page and frees the frame when it goes. A record
// that names no frame leaves its panel empty (and is logged). The
// convertible-bond quote form holds the board of the sector "可转债"; the
// trend form the intraday charts of a bond and of its share side by side.
// Main thread only.

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotes/addin/adapter/uHQ3rdInvoke.h"

class IZrContext;
class QLabel;

namespace bond::base::ui {
class TZrB1SizePanel;
}

namespace bond::analytics::ui {

struct TZrHQControlInfoRecord {
    std::string LayoutStyle, ViewName, PageName, FrameName, GUID, CmdName;
    // The command's parameters; element 0 is the security of a trend.
    std::vector<ZrVariant> CmdParam;
};

inline constexpr const char* kCBAQuoteControlsFile = "BondAnalysis/CBAQuoteControls.xml";
// Reads the records of a control file; bad XML gives none. At most 64
// records of at most 16 parameters each.
std::vector<std::pair<std::string, TZrHQControlInfoRecord>> ReadHQControlRecords(const std::string& AXml);
// The record of that name in the installation's (or the user's) control
// file; nullopt when there is none.
std::optional<TZrHQControlInfoRecord> FindHQControlRecord(const std::string& AName);

// Where a helper gets its frames: the quotes module's IHQ3rdInvoke.
using THQInvokeSource = std::function<ZrPtr<quotes::addin::IHQ3rdInvoke>()>;
// The one of the add-in's context cache.
THQInvokeSource HQInvokeOfContext(IZrContext* AContext);
// How a helper hears of the securities its frame makes current (a row of
// an embedded list picked): the quotes frame's own hook, which still
// tells the terminal first; tests stand in for it.
using THQFrameCodeHook =
    std::function<void(quotes::addin::THQFrameData& AFrame, std::function<void(const std::string&)> AOnCode)>;
THQFrameCodeHook& HQFrameCodeHook();

class TZrHQControlBaseHelper {
public:
    TZrHQControlBaseHelper(QWidget* AParent, std::optional<TZrHQControlInfoRecord> AInfo, THQInvokeSource AInvoke);
    TZrHQControlBaseHelper(QWidget* AParent, const std::string& AHQControlName, THQInvokeSource AInvoke);
    virtual ~TZrHQControlBaseHelper();
    TZrHQControlBaseHelper(const TZrHQControlBaseHelper&) = delete;
    TZrHQControlBaseHelper& operator=(const TZrHQControlBaseHelper&) = delete;

    bool HasRecord() const { return FInfo.has_value(); }
    const TZrHQControlInfoRecord* Info() const { return FInfo ? &*FInfo : nullptr; }
    // Element 0 of the record's parameters; false, nothing written, without
    // a record.
    bool SetFirstParam(const std::string& AValue);
    // Runs the record's command with its parameters.
    virtual void DoHQCommand(IHQGlobalCommand& ACommandService);
    // Makes the frame on first use, sizes it to its parent, runs the command.
    void ShowHQControl();
    void ShowHQFramePage();
    void HideHQFramePage();
    void SetOnGFGetFocusProc(std::function<void()> AProc) { FOnGFGetFocusProc = std::move(AProc); }
    void SetOnGFKillFocusProc(std::function<void()> AProc) { FOnGFKillFocusProc = std::move(AProc); }
    bool HasFrame() const { return FFrame.pData != nullptr; }
    // A security the embedded frame made its current one (a row of a list
    // picked); set before the frame is made.
    std::function<void(const std::string& ACode)> OnCodeSelected;
    // The frame's window in the parent (null without a frame).
    QWidget* FrameWindow() const;

private:
    bool EnsureFrame();

    QPointer<QWidget> FParent;
    std::optional<TZrHQControlInfoRecord> FInfo;
    THQInvokeSource FInvoke;
    ZrPtr<quotes::addin::IHQ3rdInvoke> FInvoker;
    quotes::addin::THQFrameData FFrame;
    bool FTried = false;
    std::function<void()> FOnGFGetFocusProc, FOnGFKillFocusProc;
    platform::ThreadAffinity FThread;
};

// The helper of a quote list: its events go to ATarget.
class TZrHQQuoteControlHelper : public TZrHQControlBaseHelper {
public:
    TZrHQQuoteControlHelper(QObject* ATarget, QWidget* AParent, const std::string& AHQControlName,
                            THQInvokeSource AInvoke);

private:
    QPointer<QObject> FTarget;
};

class TfrmConvertibleBondHQForm : public QWidget {
public:
    using TGridSelectionChangeEvent = std::function<void(QObject* ASender, const std::string& ACode)>;
    TfrmConvertibleBondHQForm(QWidget* AOwner, IZrContext* AContext, THQInvokeSource AInvoke);
    ~TfrmConvertibleBondHQForm() override;

    void ShowHQQuote();
    void ShowHQQuoteFrame();
    void HideHQQuoteFrame();
    // A row of the embedded list was selected.
    void GridSelectionChanged(const std::string& ACode);
    TZrHQControlBaseHelper* Helper() const { return FHQQuoteHelper.get(); }

    QWidget* pnlHQQuote;
    TGridSelectionChangeEvent OnGridSelectionChangeEvent;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    std::unique_ptr<TZrHQControlBaseHelper> FHQQuoteHelper;
    platform::ThreadAffinity FThread;
};

class TfrmConvertibleBondTrendForm : public QWidget {
public:
    TfrmConvertibleBondTrendForm(QWidget* AOwner, IZrContext* AContext, THQInvokeSource AInvoke);
    ~TfrmConvertibleBondTrendForm() override;

    void SetConvertibleBond(const std::string& AZelmCode);
    void SetRelatedStock(const std::string& AStockCode);
    void ShowTrend();
    void ShowTrendFrame();
    void HideTrendFrame();
    // Both halves get half the client width.
    void FormResize();
    TZrHQControlBaseHelper* BondHelper() const { return FConvertibleBondTrendHelper.get(); }
    TZrHQControlBaseHelper* StockHelper() const { return FRelatedStockTrendHelper.get(); }
    const std::string& Bond() const { return FBond; }
    const std::string& Stock() const { return FStock; }

    QWidget* pCBond;
    QWidget* pStock;
    // Each half: the security's caption over its chart.
    QWidget *pnlBond, *pnlStock;
    QLabel *lblBond, *lblStock;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    std::unique_ptr<TZrHQControlBaseHelper> FConvertibleBondTrendHelper, FRelatedStockTrendHelper;
    std::string FBond, FStock;
    IZrContext* FContext;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analytics::ui
