/*
 * Keeps one process-wide list of script libraries, guarded by a mutex. Entries store only the
 * address of a library class, so that object must outlive its registration.
 */
#include "screener/engine/ScriptLibraries.h"

#include <algorithm>

namespace screener::engine {

const TNativeClass& TQEScripterLibrary::StaticClass() {
    static const TNativeClass c{"TQEScripterLibrary", &TObject::StaticClass(), false, {}};
    return c;
}

// Drops a single leading T of either case: "TQEScripterLibrary" gives "QEScripterLibrary".
std::u16string TQEScripterLibrary::DefaultLibraryName(const TNativeClass& AClass) {
    std::u16string name = U16(AClass.Name);
    if (!name.empty() && (name[0] == u'T' || name[0] == u't'))
        name.erase(0, 1);
    return name;
}

void TQELibraryList::Add(const TQELibraryClass& ALibraryClass, bool AExplicitLoad, bool AScreeningOnly) {
    std::lock_guard<std::mutex> g(lock_);
    items_.push_back(TQELibraryListItem{&ALibraryClass, AExplicitLoad, AScreeningOnly});
}

// Matches by address and erases the first entry only, so a class added twice stays listed once; an
// unlisted class changes nothing.
void TQELibraryList::Remove(const TQELibraryClass& ALibraryClass) {
    std::lock_guard<std::mutex> g(lock_);
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const TQELibraryListItem& i) { return i.LibraryClass == &ALibraryClass; });
    if (it != items_.end())
        items_.erase(it);
}

// Returns a copy, so callers can iterate without holding the lock.
std::vector<TQELibraryListItem> TQELibraryList::Items() const {
    std::lock_guard<std::mutex> g(lock_);
    return items_;
}

// Built on first call, so static initialisers elsewhere can already register libraries.
TQELibraryList& GlobalLibraryList() {
    static TQELibraryList list;
    return list;
}

void RegisterScripterLibrary(const TQELibraryClass& ALibraryClass, bool AExplicitLoad, bool AScreeningOnly) {
    GlobalLibraryList().Add(ALibraryClass, AExplicitLoad, AScreeningOnly);
}

void UnregisterScripterLibrary(const TQELibraryClass& ALibraryClass) { GlobalLibraryList().Remove(ALibraryClass); }

}  // namespace screener::engine
