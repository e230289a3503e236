// The exports of libQuodex.so.
#include "quodex/include/Quodex.h"

#include <memory>
#include <new>
#include <string>

#include "platform/thread/ThreadAffinity.h"
#include "quodex/CommonUnit.h"
#include "quodex/HQStockTypeMapManager.h"
#include "quodex/HQStockTypeVariable.h"

TARSK_COM_API void QuodexSetAffinityReport(void (*report)(const char* what)) { platform::setAffinityReport(report); }

// Each call makes a new object and loads its file again, so callers share no instance. Exceptions
// from construction or loading become result codes here; on failure the caller's pointer is left
// as it was.
TARSK_COM_API HRESULT CreateInterface(const GUID* iid, void** out) {
    if (!out)
        return E_POINTER;
    if (!iid)
        return E_NOTIMPL;
    try {
        if (IsEqualGUID(iid, &IID_StockTypeMapManager)) {
            // The unique_ptr owns the object until release(), so a load that throws still destroys
            // it.
            std::unique_ptr<quodex::HQStockTypeMapManager> manager(new quodex::HQStockTypeMapManager);
            manager->LoadStockTypeMap(quodex::EtcFile("HQ/StockTypeMap.xml"));
            // This is the caller's reference. The cast that follows matters because the class has
            // several bases: the untyped pointer must hold the address of the interface part, not
            // that of the whole object.
            manager->AddRef();
            *out = static_cast<IStockTypeMapManager*>(manager.release());
            return S_OK;
        }
        if (IsEqualGUID(iid, &IID_StockTypeVariables)) {
            std::unique_ptr<quodex::HQStockTypeVariable> variables(new quodex::HQStockTypeVariable);
            variables->LoadVariables(quodex::EtcFile("HQ/StockTypeVariables.xml"));
            variables->AddRef();
            *out = static_cast<IStockTypeVariables*>(variables.release());
            return S_OK;
        }
        return E_NOTIMPL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        quodex::Log(std::string("CreateInterface: ") + e.what());
        return E_FAIL;
    }
}

// S_FALSE keeps the library loaded while an object still lives, since its methods are code in
// here.
TARSK_COM_API HRESULT DllCanUnloadNow(void) { return quodex::QuodexObject::LiveObjects() > 0 ? S_FALSE : S_OK; }

// No class factories are offered; objects come from CreateInterface.
TARSK_COM_API HRESULT DllGetClassObject(const GUID*, const GUID*, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

TARSK_COM_API HRESULT DllRegisterServer(void) { return S_OK; }

TARSK_COM_API HRESULT DllUnregisterServer(void) { return S_OK; }
