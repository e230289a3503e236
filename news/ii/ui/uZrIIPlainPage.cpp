/*
 * Each information-page command gets one page, kept in the context's cache under the command's
 * name. Execute finds or makes it, activates it and calls LoadData, which pulls the news list and
 * renews the push subscription through the receiver. When the grid's model changes, its rows are
 * rebuilt first and then the view is repainted. TZrIIPlainPages owns the instance manager, while
 * pages hold it weakly and lock it for each use, so a page without a manager merely stops loading.
 */
#include "news/ii/ui/uZrIIPlainPage.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/uZrIIReceiver.h"
#include "news/ii/uZrIITheme.h"
#include "news/ii/ui/uZrIIGrid.h"
#include "platform/text/Text.h"
#include "widgets/grid/F9DataGridView.h"

namespace news::ii {

namespace {

// The cache key of a command's page.
std::string IIPageKey(const std::string& ACommand) { return "TfrmIIPlainPage." + ACommand; }

}  // namespace

TfrmIIPlainPage::TfrmIIPlainPage(QWidget* AParent, IZrContext* AContext, std::weak_ptr<TZrIIInstanceManager> AManager,
                                 const std::string& ACommand)
    : widgets::TfrmChildPageBase(AParent), FContext(AContext), FManager(std::move(AManager)), FCommand(ACommand) {
    setObjectName("TfrmIIPlainPage");
    const std::shared_ptr<TZrIIInstanceManager> manager = FManager.lock();
    const TZrIIConfigManager* config = manager ? &manager->Config() : nullptr;
    auto grid = std::make_unique<TZrIIGrid>(config);
    // Taken before the grid is moved into the view, which owns it from then on; FGrid is only a
    // reference to it.
    FGrid = grid.get();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FView = new widgets::TZrF9DataGridView(this, std::move(grid));
    FView->setObjectName("IIGrid");
    layout->addWidget(FView);

    TZrIIGridModel& model = FGrid->Model();
    model.Messages().setHostExecutor(&core::QtLoopHostPost, nullptr);
    // An exception from a message handler is thrown again inside Guarded, so it ends the same way
    // as one from the rolling timer.
    model.Messages().setExceptionHandler(
        [this](std::exception_ptr e) { core::Guarded(this, [e] { std::rethrow_exception(e); }); });
    model.Handle = reinterpret_cast<std::intptr_t>(FView);
    model.ReceiveType = rtPush;
    // Rows that fit once the page has its size; the subject's count before.
    model.CalcPageCount = [this] {
        // With a height of 220 and rows of 20 this gives 220 / 22 = 10. Before the layout has run
        // the height can be too small for one row, and a page size of 0 would ask for nothing.
        const int fit = FGrid->ClientHeight() / (IIGridTheme.FDefaultRowHeight + 2);
        return fit > 0 ? fit : FSubjectPageCount;
    };
    // Copied before it is replaced: this is the grid's own SyncRows handler, which must run before
    // the repaint in Changed.
    const std::function<void()> sync = model.OnChanged;
    model.OnChanged = [this, sync] {
        if (sync)
            sync();
        Changed();
    };
    if (manager) {
        // The model keeps only a weak reference, so it does not prolong the manager's life; once
        // that is gone, items count as unread.
        model.IsReaded = [weak = FManager](const std::string& id) {
            const std::shared_ptr<TZrIIInstanceManager> m = weak.lock();
            return m && m->ReadedList().Contains(id);
        };
        // A command without a subject of its own falls back to the default one; with neither, the
        // page keeps the single column from Init and a log line is written.
        const TZrIISubjectInfo* subject = config->GetSubject(ACommand);
        if (!subject)
            subject = config->GetDefaultSubject();
        if (subject)
            ApplySubject(*subject, *config);
        else
            IILog().AddLog("information page " + ACommand + ": no subject");
    }

    // The pushed rows fade one step a second.
    FRollingTimer = new QTimer(this);
    FRollingTimer->setInterval(1000);
    connect(FRollingTimer, &QTimer::timeout, this, [this] {
        // Guarded because an exception must not escape from a slot into Qt's event loop.
        core::Guarded(this, [this] {
            FGrid->RollingTimer();
            Changed();
        });
    });
    FRollingTimer->start();
}

TfrmIIPlainPage::~TfrmIIPlainPage() {
    // The timer is a child object and outlives this body, so it is stopped before anything is
    // taken apart.
    FRollingTimer->stop();
    // As a grid does when it goes: no push and no answer reaches it after.
    if (const std::shared_ptr<TZrIIInstanceManager> manager = FManager.lock()) {
        // The view and its grid are deleted later, by the QWidget destructor, so the model is
        // still valid for both calls.
        manager->Receiver().UnSubscribe(&FGrid->Model());
        manager->Receiver().DoGridFree(&FGrid->Model());
    }
}

ZrPtr<IZrContext> TfrmIIPlainPage::PageContext() { return ZrPtr<IZrContext>(FContext); }

TZrIIGrid& TfrmIIPlainPage::Grid() { return *FGrid; }

void TfrmIIPlainPage::ApplySubject(const TZrIISubjectInfo& ASubject, const TZrIIConfigManager& AConfig) {
    TZrIIGridModel& model = FGrid->Model();
    // The subject's values are set first as defaults; a sheet found below overrides columns,
    // server and page size, while DownloadType and QueryDetail stay the subject's.
    FGrid->BuildColumns(ASubject.ColumnLst);
    model.InitIndicator(AConfig);
    model.SetServerName(ASubject.ServerName);
    model.DownloadType = ASubject.DownloadType;
    model.IsQueryDetail = ASubject.QueryDetail;
    // At least 1, so the fallback in CalcPageCount never yields zero.
    FSubjectPageCount = std::max(1, ASubject.PageCount);
    for (const auto& [name, bar] : ASubject.BarList) {
        // Only the first sheet with a command counts: a bar without one is passed over, and the
        // loop ends at the first hit.
        const auto sheet =
            std::find_if(bar->SheetLst.begin(), bar->SheetLst.end(), [](const auto& s) { return !s->Command.empty(); });
        if (sheet == bar->SheetLst.end())
            continue;
        // A sheet without columns of its own uses the subject's.
        FGrid->BuildColumns((*sheet)->ColumnLst.empty() ? ASubject.ColumnLst : (*sheet)->ColumnLst);
        model.SetServerName((*sheet)->ServerName);
        model.Command = (*sheet)->Command;
        model.DetailServer = (*sheet)->DetailServer;
        FSubjectPageCount = std::max(1, (*sheet)->PageCount);
        break;
    }
    // "section:market;industry:bank": the values the pushes must carry too.
    for (const std::string& pair : platform::text::splitDelimited(model.Command, ';')) {
        // Split at the first colon: "section:market" gives the name "section" and the value
        // "market", and later colons stay in the value. A part without a colon is skipped.
        const std::size_t colon = pair.find(':');
        if (colon == std::string::npos)
            continue;
        // Names must match exactly, letter case included; a name not in SubscribeList sets no
        // condition.
        for (const TZrIIIndicator& i : model.SubscribeList)
            if (i.FName == pair.substr(0, colon))
                model.SetConditionValue(i.FID, pair.substr(colon + 1));
    }
}

void TfrmIIPlainPage::LoadData() {
    const std::shared_ptr<TZrIIInstanceManager> manager = FManager.lock();
    if (!manager)
        return;
    TZrIIReceiver& receiver = manager->Receiver();
    receiver.GetNewsList(&FGrid->Model());
    // Execute comes here each time the command runs, so the former subscription is dropped before
    // a new one is made.
    receiver.UnSubscribe(&FGrid->Model());
    receiver.Subscribe(&FGrid->Model());
}

void TfrmIIPlainPage::Changed() {
    FView->refresh();
    // The view paints on its viewport, so that is the widget to update.
    FView->viewport()->update();
}

// --- TZrIIPlainPages -----------------------------------------------------

TZrIIPlainPages::TZrIIPlainPages(ZrPtr<IZrCache> ACache) : FMain(std::make_unique<platform::MsgTarget>()) {
    FMain->setHostExecutor(&core::QtLoopHostPost, nullptr);
    // FMain exists before the manager, which receives its handle here.
    TZrIIInstanceSettings settings;
    settings.Cache = std::move(ACache);
    settings.Main = FMain->handle();
    FManager = std::make_shared<TZrIIInstanceManager>(std::move(settings));
}

// Members are destroyed in reverse order, so this reference to the manager goes before the message
// target.
TZrIIPlainPages::~TZrIIPlainPages() = default;

void TZrIIPlainPages::Execute(IZrContext* AContext, const std::string& ACommand) {
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    // Without a context or its cache nothing opens.
    if (!cache)
        return;
    const std::string key = IIPageKey(ACommand);
    // Null when nothing is stored under the key or the object is of another class; a new page is
    // then made and takes over the key.
    auto* page = dynamic_cast<TfrmIIPlainPage*>(zrQuery<IZrChildPage>(cache->GetObject(key)).get());
    if (!page) {
        // In the master page's window, filling it without a frame.
        auto* host = reinterpret_cast<QWidget*>(AContext->GetMasterPageHandle());
        page = new TfrmIIPlainPage(host, AContext, FManager, ACommand);
        // The window title is the command's display name, if the configuration has one.
        for (const TZrIICommandInfo& c : FManager->Config().CommandList)
            if (c.FCommand == ACommand && !c.FCnName.empty())
                page->setWindowTitle(QString::fromUtf8(c.FCnName.c_str()));
        widgets::PlaceInMasterPage(page, host);
        // Stored through IZrChildPage, the interface the look-up above queries.
        cache->SetObject(key, ZrPtr<IZrUnknown>(static_cast<IZrChildPage*>(page)));
    }
    widgets::ActivateInMasterPage(AContext->GetPages().get(), page);
    // Runs for a cached page too, so repeating the command refreshes its list.
    page->LoadData();
}

}  // namespace news::ii
