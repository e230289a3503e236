#ifndef TARSK_OUTSIDE_CORVEX_H
#define TARSK_OUTSIDE_CORVEX_H

/* libCorvex.so, the outside object factory: hands out counted interfaces by
 * identifier. It serves the security directory itself (rules:
 * outside/Corvex/SecurityRules.md) and passes every other identifier to
 * libQuodex.so beside it, whose CreateInterface answers the stock-type map
 * manager. Valid C11 and C++; the interface conventions are those of
 * platform/com/ComTypes.h and quodex/include/Quodex.h (UTF-16 texts, text
 * getters that keep to the caller's buffer and answer the whole length). */

#include <stdint.h>

#include "platform/com/ComTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* {19444E89-4A6B-4AFB-B006-77EB2C8079C2} */
static const GUID IID_SecurityDirectory TARSK_COM_UNUSED = {
    0x19444E89, 0x4A6B, 0x4AFB, {0xB0, 0x06, 0x77, 0xEB, 0x2C, 0x80, 0x79, 0xC2}};

typedef struct ISecurityRecord ISecurityRecord;
typedef struct ISecurityDirectory ISecurityDirectory;

/* One security as the directory knows it. The reserved slots do nothing. */
typedef struct ISecurityRecordVtbl {
    HRESULT (*QueryInterface)(ISecurityRecord* self, const GUID* iid, void** out);
    uint32_t (*AddRef)(ISecurityRecord* self);
    uint32_t (*Release)(ISecurityRecord* self);
    void (*Reserved3)(void);
    void (*Reserved4)(void);
    void (*Reserved5)(void);
    void (*Reserved6)(void);
    int32_t (*GetName)(ISecurityRecord* self, char16_t* buffer, int32_t length); /* short name */
    void (*Reserved8)(void);
    int32_t (*GetTypeText)(ISecurityRecord* self, char16_t* buffer, int32_t length); /* "A", "S", "FU" */
    void (*Reserved10)(void);
    void (*Reserved11)(void);
    void (*Reserved12)(void);
    char16_t (*GetListStatus)(ISecurityRecord* self); /* one character */
} ISecurityRecordVtbl;
struct ISecurityRecord {
    const ISecurityRecordVtbl* lpVtbl;
};

/* The installation's securities, read from its rules file when the
 * directory is made. */
typedef struct ISecurityDirectoryVtbl {
    HRESULT (*QueryInterface)(ISecurityDirectory* self, const GUID* iid, void** out);
    uint32_t (*AddRef)(ISecurityDirectory* self);
    uint32_t (*Release)(ISecurityDirectory* self);
    /* S_OK and a new record with one reference; S_FALSE and *out = null for
     * a code no rule covers; E_POINTER for a null out pointer. */
    HRESULT (*GetSecurity)(ISecurityDirectory* self, const char16_t* code, ISecurityRecord** out);
} ISecurityDirectoryVtbl;
struct ISecurityDirectory {
    const ISecurityDirectoryVtbl* lpVtbl;
};

/* S_OK and an interface with one reference in *out; E_POINTER for a null out
 * pointer. IID_SecurityDirectory: a new directory. Any other identifier goes
 * to libQuodex.so's CreateInterface, loaded on first need from this
 * library's folder; E_NOINTERFACE when that library cannot be loaded. */
/* Where this library's thread checks report: the host's report, handed
 * over at load (platform/thread/AffinityHandOver.h). */
TARSK_COM_API void CorvexSetAffinityReport(void (*report)(const char* what));
TARSK_COM_API HRESULT CorvexGetInterface(const GUID* iid, void** out);

#ifdef __cplusplus
}
#endif

#endif
