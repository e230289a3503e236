/*
 * Hosts one quote frame, made by the pad manager's factory, inside a frame window that covers the
 * page, and passes codes, sector names, keys and window events on to it. The constructor enters
 * the page in the context's cache and ties page and frame together; FreeFrame and LeaveCache undo
 * this when the page closes and again when it is destroyed, so both must bear being run twice. The
 * frame pointer stays null when there is no manager or factory, which is why its users test it
 * first. The market list at the end is a separate widget that reaches a quotes page through
 * GotoQuotesPage.
 */
#include "quotes/addin/ui/FormHQ.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QListWidget>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IPage.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "pad/CompositeWidgetsMgr.h"
#include "quotes/addin/HQAddinCommands.h"
#include "quotes/addin/HQModuleServices.h"
#include "quotes/addin/adapter/UUserSectorKey.h"
#include "widgets/frame/GraphicsObject.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/VirtualControl.h"
#include "widgets/framewin/FrameWindow.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/pageframe/UGraphicsFrameFactory.h"
#include "widgets/tabs/GPPage.h"

namespace quotes::addin::ui {

namespace {
constexpr std::uint16_t kBackspace = 8;
constexpr std::uint16_t kTab = 9;
constexpr std::uint16_t kEscape = 27;
}  // namespace

TFormHQ::TFormHQ(IZrContext* AContext, pad::TCompositeWidgetsMgr* AMgr, QWidget* parent)
    : ::widgets::TfrmChildPageBase(parent), FContext(AContext), FMgr(AMgr) {
    RegisterPublishedClass();
    setWindowTitle("HQ");
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    // Both entries are stored before CreateFrame runs, so a lookup made while the frame is being
    // built already finds the factory and this page.
    if (cache) {
        if (::widgets::TGraphicsFrameFactory* factory = Factory())
            cache->SetObject("TGraphicsFrameFactory", zrObjectRef(factory));
        // The page has several base classes, so the cast fixes which base pointer is stored;
        // LeaveCache makes the same cast to recognise its own entry. AddRef and Release do not
        // count on this class, so the entry does not keep the page alive and has to be removed by
        // hand.
        cache->SetObject(::widgets::kQuotesFormKey, ZrPtr<IZrUnknown>(static_cast<IHQFormPage*>(this)));
    }
    if (::widgets::TGraphicsFrameFactory* factory = Factory()) {
        m_frame = factory->CreateFrame({kLayoutStyle, kViewMain, kPageMain, kQuotesFrameName, "1"});
        if (m_frame) {
            // The frame now points back at the page; FreeFrame clears this link before it hands
            // the frame back.
            m_frame->SetQuoteForm(this);
            m_window = new ::widgets::TFrameWindow(*m_frame, this);
            m_window->setGeometry(rect());
        }
    }
    if (parent)
        setGeometry(parent->rect());
}

TFormHQ::~TFormHQ() {
    FreeFrame();
    // Nothing may find the page once it is gone.
    LeaveCache();
}

::widgets::TGraphicsFrameFactory* TFormHQ::Factory() const { return FMgr ? FMgr->FrameFactory() : nullptr; }

// Both pointers are null afterwards, so the second call, from the destructor after a close, finds
// nothing left to free.
void TFormHQ::FreeFrame() {
    // The window goes before its frame.
    delete m_window;
    m_window = nullptr;
    if (m_frame) {
        m_frame->SetQuoteForm(nullptr);
        if (::widgets::TGraphicsFrameFactory* factory = Factory())
            factory->FreeFrame(m_frame);
    }
    m_frame = nullptr;
}

::widgets::IHQCommandFrame* TFormHQ::GetFrame() { return m_frame; }

std::string TFormHQ::CurrentPageCode() const {
    ::widgets::TGPPage* page = m_frame ? m_frame->CurPage() : nullptr;
    // An empty string stands for a missing frame or page as well as for a page without a code.
    return page ? page->CurrentCode() : std::string();
}

// ---- IZrChildPage ----

bool TFormHQ::DoSecurityCommand(const std::string& AZelmCode) {
    FThread.check();
    if (m_frame)
        m_frame->SetCode(AZelmCode);
    // The context learns the code even when there is no frame, so commands that read the current
    // code from it still follow.
    if (FContext)
        FContext->SetCurrentZelmCode(AZelmCode);
    if (m_window && !m_window->hasFocus())
        m_window->setFocus();
    return true;
}

bool TFormHQ::DoSectorCommand(const std::string& ASectorName) {
    FThread.check();
    if (m_frame)
        m_frame->DoHQCommand("HQCMD_STOCKLIST", {ZrVariant(ASectorName)});
    return true;
}

bool TFormHQ::OfferKey(std::uint16_t AKey) {
    if (!m_frame)
        return false;
    for (const auto& [name, object] : m_frame->Objects())
        if (object && object->GetVisible() && object->OnKeyDown(AKey, 0))
            return true;
    return false;
}

void TFormHQ::ClearCurrentPage() {
    FThread.check();
    if (!m_frame)
        return;
    m_frame->SetDisableSavePageUndoData(true);
    m_frame->SetCurPage(nullptr);
    m_frame->SetDisableSavePageUndoData(false);
}

// The steps run from the most local to the widest: a visible object may take the key, then the
// frame may go back a page, and only then is the current page cleared. With no taker and nothing
// to go back to, 8 clears the page, runs the fallback command and returns true, while 27 clears
// the page and returns false.
bool TFormHQ::DoCommand(std::uint32_t ACommandID) {
    FThread.check();
    if (ACommandID != kBackspace && ACommandID != kEscape)
        return false;
    // The cast to 16 bits loses nothing, because only 8 and 27 get this far.
    if (OfferKey(std::uint16_t(ACommandID)))
        return true;
    if (m_frame && m_frame->UndoPageByID())
        return true;
    ClearCurrentPage();
    if (ACommandID == kEscape)
        return false;  // the key goes on to the shell
    RunCommand(FContext.get(), cidHistoryFallback);
    return true;
}

void TFormHQ::PageEnter() {
    ::widgets::TfrmChildPageBase::PageEnter();
    BecomeActiveHQForm();
}

void TFormHQ::PageLeave() { ::widgets::TfrmChildPageBase::PageLeave(); }

void TFormHQ::DoUserMessage() {
    FThread.check();
    ::widgets::TfrmChildPageBase::DoUserMessage();
    if (::widgets::TGraphicsFrameFactory* factory = Factory())
        factory->FireUserConfigChange(1);
    // The user's sectors may have changed: their short-cut keys follow.
    ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    if (ZrPtr<IUserSectorKey> keys = zrCacheGet<IUserSectorKey>(cache.get(), kUserSectorKeyKey)) {
        keys->LoadUserSectorShortCutKeyList();
        keys->ModifyUserSectorCommandList();
    }
}

// ---- IHQFormPage ----

void TFormHQ::RestoreLayout() {
    if (QWidget* p = parentWidget())
        setGeometry(p->rect());
    // Called directly because Qt sends no resize event when the size is unchanged, and holds it
    // back while the page is hidden.
    RepositionFrame();
}

void TFormHQ::RepositionFrame() {
    // The rectangle is in the page's own coordinates, so a page of 800 by 600 gives the window 0,
    // 0, 800, 600 wherever the page itself lies.
    if (m_window)
        m_window->setGeometry(rect());
}

void TFormHQ::FocusPage() {
    if (m_window)
        m_window->setFocus();
    else
        setFocus();
}

void TFormHQ::BecomeActiveHQForm() {
    if (FMgr)
        FMgr->SetActiveHQForm(this, m_frame);
}

// ---- window events ----

void TFormHQ::resizeEvent(QResizeEvent* e) {
    ::widgets::TfrmChildPageBase::resizeEvent(e);
    RepositionFrame();
}

void TFormHQ::focusInEvent(QFocusEvent* e) {
    ::widgets::TfrmChildPageBase::focusInEvent(e);
    if (m_window)
        m_window->setFocus();
}

void TFormHQ::showEvent(QShowEvent* e) {
    ::widgets::TfrmChildPageBase::showEvent(e);
    core::Guarded(this, [this] {
        if (m_frame)
            m_frame->OnFrameShow();
    });
}

void TFormHQ::hideEvent(QHideEvent* e) {
    ::widgets::TfrmChildPageBase::hideEvent(e);
    core::Guarded(this, [this] {
        if (m_frame)
            m_frame->OnFrameHide();
    });
}

void TFormHQ::closeEvent(QCloseEvent* e) {
    // A closed page is gone for good: it leaves the cache at once, so the
    // next quotes command makes a new page instead of showing one without
    // a frame.
    core::Guarded(this, [this] {
        FreeFrame();
        LeaveCache();
    });
    ::widgets::TfrmChildPageBase::closeEvent(e);
    // Deletion waits for the event loop, since Qt is still working with this object when the
    // handler returns.
    if (e->isAccepted())
        deleteLater();
}

bool TFormHQ::event(QEvent* e) {
    // Back in the master window from a pad window: the HQ commands addressed
    // to the active quotes form run on this page again. (A window's children
    // hear of its activation by this event, not by an activation change.)
    if (e->type() == QEvent::WindowActivate && isVisible())
        BecomeActiveHQForm();
    // The base must see the event too: it is what calls resizeEvent, showEvent, closeEvent and the
    // other handlers.
    return ::widgets::TfrmChildPageBase::event(e);
}

// Each entry is cleared only while it still names this page. If page A closes and page B registers
// before A's delayed deletion, A's destructor finds B under the key and as the active form, and
// leaves both alone.
void TFormHQ::LeaveCache() {
    if (ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr)
        if (zrCacheGet<IHQFormPage>(cache.get(), ::widgets::kQuotesFormKey).get() == static_cast<IHQFormPage*>(this))
            cache->SetObject(::widgets::kQuotesFormKey, nullptr);
    if (FMgr && FMgr->ActiveHQForm() == this)
        FMgr->SetActiveHQForm(nullptr, nullptr);
}

bool TFormHQ::focusNextPrevChild(bool) {
    // Tab goes to the frame's objects; focus never moves between controls.
    core::Guarded(this, [this] { OfferKey(kTab); });
    // True tells Qt that the focus change is dealt with, whether or not an object took the key.
    // The direction is ignored, so Shift+Tab is offered as 9 as well.
    return true;
}

// ---- published methods ----

void TFormHQ::SetAddinZelmCode() {
    FThread.check();
    // Without a current page the context keeps the code it has, instead of having it replaced by
    // an empty one.
    if (FContext && m_frame && m_frame->CurPage())
        FContext->SetCurrentZelmCode(CurrentPageCode());
}

double TFormHQ::ShowMsg(const std::string& AMsg, std::int32_t AID) {
    FThread.check();
    if (MessageBoxHook)
        MessageBoxHook(AMsg, AMsg);
    else
        core::ui::ShowBox(window(), core::ui::BoxKind::Information, QString::fromStdString(AMsg),
                          QString::fromStdString(AMsg));
    // The conversion comes before the doubling, so the result cannot overflow 32 bits: 21 gives
    // 42.0 and 2147483647 gives 4294967294.0.
    return double(AID) * 2;
}

void TFormHQ::LoadTestLayOut() {
    FThread.check();
    if (!m_frame)
        return;
    auto widget = std::make_unique<::widgets::THQBaseWidget>();
    widget->SetID(::widgets::NewGraphicsObjectID());
    widget->SetCaption("Test");
    widget->SetAutoDestroy(true);
    widget->SetAlign(::widgets::TAlign::alClient);
    widget->SetVisible(true);
    // The pointer is given up only once the frame has accepted the widget; if AddGraphics returns
    // false, the unique_ptr deletes it.
    if (m_frame->AddGraphics(widget.get()))
        widget.release();
}

// ---- the market list ----

const std::vector<TMarketSample>& MarketSamples() {
    // Codes are not unique here: 000001.SH stands under two captions, so a row cannot be
    // identified by its code alone.
    static const std::vector<TMarketSample> samples = {
        {"A股市场行情", "600000.SH", "Minute"},          {"B股市场行情", "580026.SH", "Minute"},
        {"ETF(场内)基金行情", "510050.SH", "Minute"},    {"国内LOF(场内)基金行情", "160105.SZ", "Minute"},
        {"可转债市场行情", "110003.SH", "Minute"},       {"封闭式基金行情", "500001.SH", "Minute"},
        {"企债国债市场行情", "122981.SH", "Minute"},     {"企债国债回购行情", "204001.SH", "Minute"},
        {"香港市场行情", "00001.HK", "Minute"},          {"国内开放式基金行情", "000001.OF", "Minute"},
        {"外汇市场行情", "USDX.FX", "Minute"},           {"现货及海外股票行情", "1101.TW", "Minute"},
        {"国外商品和期货行情", "AA03M.LME", "Minute"},   {"国内市场指数行情", "000001.SH", "Minute"},
        {"国内行业市场指数行情", "000001.SH", "Minute"}, {"香港市场指数行情", "HSI.HI", "Minute"},
    };
    return samples;
}

TFrmChangeMarket::TFrmChangeMarket(IZrContext* AContext, QWidget* parent) : QWidget(parent), FContext(AContext) {
    setWindowTitle("ChangeMarket");
    auto* layout = new QVBoxLayout(this);
    lvMarketList = new QListWidget(this);
    layout->addWidget(lvMarketList);
    // The selection stays shown when the list loses the focus.
    QPalette p = lvMarketList->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    lvMarketList->setPalette(p);
    QObject::connect(lvMarketList, &QListWidget::currentItemChanged, this,
                     [this](QListWidgetItem* item, QListWidgetItem*) {
                         core::Guarded(this, [&] { lvMarketListSelectItem(item); });
                     });
}

void TFrmChangeMarket::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Clearing and refilling can change the current item; with signals blocked, neither is taken
    // for a choice and opens a page.
    lvMarketList->blockSignals(true);
    lvMarketList->clear();
    for (const TMarketSample& s : MarketSamples()) {
        // Passing the list as parent appends the item and makes the list its owner, so the clear
        // above deletes the items of the previous showing.
        auto* item = new QListWidgetItem(QString::fromUtf8(s.Caption), lvMarketList);
        // The code and the view travel with the item under these two roles, and
        // lvMarketListSelectItem must read the same two back.
        item->setData(Qt::UserRole, QString::fromUtf8(s.Code));
        item->setData(Qt::UserRole + 1, QString::fromUtf8(s.View));
    }
    lvMarketList->blockSignals(false);
    lvMarketList->setFocus();
}

void TFrmChangeMarket::lvMarketListSelectItem(QListWidgetItem* AItem) {
    // Qt passes a null item when the list is left without a current one.
    if (!AItem || AItem->text().isEmpty())
        return;
    ChangeMarketCode(AItem->data(Qt::UserRole).toString().toStdString(),
                     AItem->data(Qt::UserRole + 1).toString().toStdString());
}

void TFrmChangeMarket::ChangeMarketCode(const std::string& ACode, const std::string& AView) {
    GotoQuotesPage(FContext.get(), ACode, AView);
}

}  // namespace quotes::addin::ui
