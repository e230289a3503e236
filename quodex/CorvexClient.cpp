/*
 * Finds the factory function in a shared library on the first request and passes interface
 * requests on to it. Factory does the loading once under a lock and remembers the outcome, a
 * failure included; SetCorvexFolder shares that lock and record. To serve the first request, a
 * folder has to be set before it.
 */
#include "quodex/CorvexClient.h"

#include <memory>
#include <mutex>

#include "platform/dynlib/DynLib.h"
#include "quodex/CommonUnit.h"

namespace quodex {
namespace {

using GetInterfaceFn = HRESULT (*)(const GUID*, void**);

struct Corvex {
    std::mutex lock;
    std::filesystem::path folder;
    bool tried = false;
    std::unique_ptr<platform::DynLib> library;
    GetInterfaceFn getInterface = nullptr;
};

// Never destroyed: the library stays loaded while its objects may live.
Corvex& corvex() {
    static Corvex* c = new Corvex;
    return *c;
}

GetInterfaceFn Factory() {
    Corvex& c = corvex();
    std::lock_guard guard(c.lock);
    if (!c.tried) {
        c.tried = true;
        const std::filesystem::path folder =
            c.folder.empty() ? platform::folderOfAddress(reinterpret_cast<const void*>(&Factory)) : c.folder;
        try {
            // If the lookup throws, this local pointer drops the library and both members stay
            // null.
            auto library = std::make_unique<platform::DynLib>("Corvex.dll", folder);
            c.getInterface = library->function<GetInterfaceFn>("CorvexGetInterface");
            c.library = std::move(library);
        } catch (const platform::DynLibError& e) {
            Log(std::string(e.what()) + " (" + e.detail() + ")");
        }
    }
    return c.getInterface;
}

}  // namespace

HRESULT CorvexGetInterface(const GUID& iid, void** out) {
    GetInterfaceFn get = Factory();
    return get ? get(&iid, out) : E_FAIL;
}

void SetCorvexFolder(const std::filesystem::path& folder) {
    Corvex& c = corvex();
    std::lock_guard guard(c.lock);
    c.folder = folder;
    // Once the function is known, a new folder is stored but changes nothing.
    if (!c.getInterface)
        c.tried = false;  // looked for again, in the new place
}

}  // namespace quodex
