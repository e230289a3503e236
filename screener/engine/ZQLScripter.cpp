/*
 * Supplies the factories from which a screening scripter builds its scripts and machines, and lets
 * a host procedure stand behind a script-callable routine. The constructor picks the script
 * factory by dialect, while both dialects share one machine class. UserProc stores the procedure
 * in a process-wide list guarded by a mutex and passes the item's address as the routine's data,
 * so that routine must not run once its scripter is destroyed.
 */
#include "screener/engine/ZQLScripter.h"

#include <algorithm>

#include "screener/engine/ScriptErrors.h"
#include "screener/engine/ZQLScript.h"

namespace screener::engine {

namespace {
std::unique_ptr<TQEScript> zqlScript(TQECustomScripter& s) { return std::make_unique<TQEZQLScript>(s); }
std::unique_ptr<TQEScript> zqlLayoutScript(TQECustomScripter& s) {
    return std::make_unique<TQEZQLScript>(s, TZQLDialect::Layout);
}
std::unique_ptr<TQEVirtualMachine> zqlMachine(TQEScript& s) { return std::make_unique<TQEZQLMachine>(s); }
}  // namespace

TQEZQLScripter& TQEZQLMachine::ZQLScripter() const { return static_cast<TQEZQLScripter&>(Scripter()); }

void TQEZQLMachine::DebugExecute(std::string_view) {
    if (!Paused())
        return;
    const auto& code = Script().Code();
    const std::int32_t p = PrepareInstruction();
    // The range check keeps an index that names no instruction, such as a negative one, from
    // reading outside the code.
    const std::u16string name =
        p >= 0 && p < static_cast<std::int32_t>(code.size()) ? code[static_cast<std::size_t>(p)].vString : u"";
    if (!Script().ScriptInfo().RoutineByName(name))
        RaiseRuntimeError("Subroutine '" + U8(name) + "' not exists");
}

TQEProcCollectionItem& TQEProcCollection::AddUserProc(TQEZQLScripter* AScripter, TUserProc AUserProc) {
    std::lock_guard<std::mutex> g(lock_);
    // Each item has its own allocation, so the reference returned here stays valid when the vector
    // grows.
    items_.push_back(std::make_unique<TQEProcCollectionItem>(TQEProcCollectionItem{AScripter, std::move(AUserProc)}));
    return *items_.back();
}

void TQEProcCollection::RemoveScripter(const TQEZQLScripter* AScripter) {
    std::lock_guard<std::mutex> g(lock_);
    items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const auto& i) { return i->Scripter == AScripter; }),
                 items_.end());
}

std::int32_t TQEProcCollection::Count() const {
    std::lock_guard<std::mutex> g(lock_);
    return static_cast<std::int32_t>(items_.size());
}

TQEProcCollection& UserProcCollection() {
    static TQEProcCollection collection;
    return collection;
}

TQEZQLScripter::TQEZQLScripter(TZQLDialect ADialect)
    : TQECustomScripter(ADialect == TZQLDialect::Layout ? &zqlLayoutScript : &zqlScript, &zqlMachine,
                        ADialect == TZQLDialect::Screening) {}

TQEZQLScripter::~TQEZQLScripter() { UserProcCollection().RemoveScripter(this); }

TGenericProc TQEZQLScripter::UserProc(TUserProc AProc) {
    TQEProcCollectionItem& item = UserProcCollection().AddUserProc(this, std::move(AProc));
    // The lambda captures nothing: the item arrives through d and holds both the procedure and the
    // scripter to pass. The collection's lock is not held during the call.
    return TGenericProc{[](void* d, TQEVirtualMachine&) {
                            auto* i = static_cast<TQEProcCollectionItem*>(d);
                            i->UserProc(*i->Scripter);
                        },
                        &item};
}

}  // namespace screener::engine
