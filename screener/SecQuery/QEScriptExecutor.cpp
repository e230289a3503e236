#include "screener/SecQuery/QEScriptExecutor.h"

#include <mutex>

#include "platform/text/Text.h"
#include "screener/SecQuery/QEDataBrowser.h"
#include "screener/SecQuery/QEDataManager.h"
#include "screener/engine/Scripter.h"
#include "screener/engine/VariantOps.h"
#include "screener/engine/ZQLScripter.h"

namespace screener::secquery {

std::atomic<bool> ScreeningStopped{false};

namespace {

// Serialises the delivery of every event of every executor. Re-entrant, so a
// handler may stop the run it hears from.
std::recursive_mutex& EventLock() {
    static std::recursive_mutex lock;
    return lock;
}

template <class F, class... A>
void Raise(const F& AHandler, A... AArgs) {
    std::lock_guard<std::recursive_mutex> g(EventLock());
    if (AHandler)
        AHandler(AArgs...);
}

}  // namespace

struct TQEScriptExecutor::Worker {
    std::vector<std::string> Securites;
    std::string Script;
    std::int32_t ScriptFunctionNumber = 0;
    TQueryEvent QueryEvent;
    TDownProgressEvent DownProgress;
    TNotifyEvent AfterDownData, BeforeDownData;
    TQEDataBrowser* Browser = nullptr;
    std::atomic<bool> Terminated{false};
    std::thread Thread;

    bool Stopped() const { return ScreeningStopped.load() || Terminated.load(); }

    void Terminate() {
        if (Terminated.exchange(true))
            return;
        Raise(QueryEvent, 0, false, true);
    }

    void LoadData(screener::engine::TQEZQLScripter& AScripter) {
        Raise(BeforeDownData);
        Raise(DownProgress, 0, 0);
        std::int32_t called = 0;
        try {
            if (!Securites.empty()) {
                TQEDataManager::CreateInstance()->SetCurrentEquityID(Securites.front());
                for (std::int32_t k = 1; k <= ScriptFunctionNumber; ++k) {
                    if (Stopped())
                        break;
                    try {
                        AScripter.ExecuteSubroutine("_f" + std::to_string(k));
                    } catch (const std::exception&) {
                        // A data routine that fails loads nothing; the next runs.
                    }
                    called = k;
                    Raise(DownProgress, k, ScriptFunctionNumber);
                }
            }
        } catch (...) {
            Raise(DownProgress, called, ScriptFunctionNumber);
            Raise(AfterDownData);
            throw;
        }
        Raise(DownProgress, called, ScriptFunctionNumber);
        Raise(AfterDownData);
    }

    void Evaluate(screener::engine::TQEZQLScripter& AScripter) {
        const std::int32_t count = static_cast<std::int32_t>(Securites.size());
        try {
            Raise(QueryEvent, 0, false, false);
            Raise(QueryEvent, 0, true, false);
            // The browser's plan decides whether the main result is a value
            // to keep (an arithmetic expression) or only the pass test.
            const TQEPlan& plan = Browser->Plan();
            const bool isBool = screener::engine::TextIsConditionOr(
                screener::engine::U16(platform::text::trim(plan.Expression)), plan.ConditionHasOperator());
            std::int32_t hits = 0;
            for (std::int32_t i = 0; i < count; ++i) {
                if (Stopped()) {
                    Raise(QueryEvent, i, false, true);
                    break;
                }
                Raise(QueryEvent, i, false, false);
                try {
                    TQEDataManager::CreateInstance()->SetCurrentEquityID(Securites[static_cast<std::size_t>(i)]);
                    const Variant r = AScripter.ExecuteSubroutine("_main");
                    if (screener::engine::ToBoolean(r)) {
                        ++hits;
                        Browser->AddSecurity(Securites[static_cast<std::size_t>(i)], r, !isBool);
                        if (Stopped()) {
                            Raise(QueryEvent, hits, true, true);
                            break;
                        }
                        Raise(QueryEvent, hits, true, false);
                    }
                } catch (const std::exception&) {
                    // Not a hit; the next security is evaluated.
                }
            }
        } catch (const std::exception&) {
            // The loop ends; the closing notice follows.
        }
        Raise(QueryEvent, count, false, true);
    }

    void Execute() {
        if (ScreeningStopped.load())
            return;
        try {
            screener::engine::TQEZQLScripter scripter;
            try {
                if (!ScreeningStopped.load()) {
                    scripter.SetSourceText(Script);
                    scripter.Compile();
                    if (!ScreeningStopped.load())
                        LoadData(scripter);
                }
            } catch (const std::exception&) {
                // A script that does not compile finds no hits below.
            }
            Evaluate(scripter);
        } catch (...) {
            // Nothing leaves the worker thread.
        }
    }
};

TQEScriptExecutor::TQEScriptExecutor(TQEDataBrowser* ABrowser)
    : browser_(ABrowser ? ABrowser : TQEDataBrowser::CreateInstance()) {}

TQEScriptExecutor::~TQEScriptExecutor() {
    if (last_)
        last_->Terminated = true;
    WaitFor();
}

void TQEScriptExecutor::Init() {
    Securites.clear();
    Script.clear();
}

void TQEScriptExecutor::WaitFor() {
    if (last_ && last_->Thread.joinable())
        last_->Thread.join();
}

void TQEScriptExecutor::ReleaseWorker() {
    if (!last_)
        return;
    last_->Terminate();
    WaitFor();
    last_.reset();
}

void TQEScriptExecutor::Run() {
    ReleaseWorker();
    if (ScreeningStopped.load())
        return;
    auto worker = std::make_unique<Worker>();
    DataLoadNumber = 0;
    worker->QueryEvent = QueryEvent;
    worker->DownProgress = DownProgress;
    worker->AfterDownData = AfterDownData;
    worker->BeforeDownData = BeforeDownData;
    worker->Securites = Securites;
    worker->ScriptFunctionNumber = ScriptFunctionNumber;
    worker->Script = Script;
    worker->Browser = browser_;
    Worker* w = worker.get();
    last_ = std::move(worker);
    last_->Thread = std::thread([w] { w->Execute(); });
}

void TQEScriptExecutor::Stop() {
    if (last_)
        last_->Terminate();
    ScreeningStopped = true;
}

}  // namespace screener::secquery
