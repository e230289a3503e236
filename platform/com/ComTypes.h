#ifndef TARSK_PLATFORM_COM_COMTYPES_H
#define TARSK_PLATFORM_COM_COMTYPES_H

/* The few shapes of the component object model that our libraries' C
 * interfaces share with their hosts: 16-byte interface identifiers, 32-bit
 * result codes and the three functions that head every interface table
 * (query, add a reference, release one). Valid C11 and C++; no functions to
 * link. An interface is a struct whose first member points to its table of
 * functions in slot order, each taking the interface pointer first. */

#include <stdint.h>
#include <string.h>
#ifndef __cplusplus
#include <uchar.h> /* char16_t, the unit of the interfaces' texts */
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Compared as 16 bytes; Data1 to Data3 in the machine's (little-endian)
 * order, as "{D39A1C35-2D3F-...}" is written in memory. */
typedef struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;

typedef int32_t HRESULT;

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_FAIL ((HRESULT)0x80004005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111)

#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)
#define FAILED(hr) ((HRESULT)(hr) < 0)

#if defined(__GNUC__)
#define TARSK_COM_UNUSED __attribute__((unused))
/* Marks a library's exported C function (the rest of it stays hidden). */
#define TARSK_COM_API __attribute__((visibility("default")))
#else
#define TARSK_COM_UNUSED
#define TARSK_COM_API
#endif

/* {00000000-0000-0000-C000-000000000046} */
static const GUID IID_IUnknown TARSK_COM_UNUSED = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

static inline int IsEqualGUID(const GUID* a, const GUID* b) { return memcmp(a, b, sizeof(GUID)) == 0; }

/* Every interface begins with these three slots. */
typedef struct IUnknown IUnknown;
typedef struct IUnknownVtbl {
    HRESULT (*QueryInterface)(IUnknown* self, const GUID* iid, void** out);
    uint32_t (*AddRef)(IUnknown* self);
    uint32_t (*Release)(IUnknown* self);
} IUnknownVtbl;
struct IUnknown {
    const IUnknownVtbl* lpVtbl;
};

#ifdef __cplusplus
#define TARSK_COM_STATIC_ASSERT(c, m) static_assert(c, m)
#else
#define TARSK_COM_STATIC_ASSERT(c, m) _Static_assert(c, m)
#endif
TARSK_COM_STATIC_ASSERT(sizeof(GUID) == 16, "an interface identifier is 16 bytes");

#ifdef __cplusplus
}
#endif

#endif
