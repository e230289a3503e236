/* The developer's probe of the quotes configuration library: runs the
 * commands given as arguments, in order, against libQuodex.so and
 * libCorvex.so in the probe's own folder, for the code "600000.sh":
 *
 *   create      the security directory, a map manager (both from the
 *               outside factory), the code's information object and record
 *   stockname   the information object's type code, its id, the type code
 *               of that id, open, clean and close time (the information
 *               object is released after), then the security's name
 *   stocktype   the record's type text
 *   liststatus  the record's listing status
 *   cabname     nothing
 *   destroy     releases what create made and ends the run
 *   variable CODE NAME
 *               the variable NAME of CODE's quote type (libQuodex.so's
 *               variables object)
 *
 * What it reads goes to standard output, one line each; a failure (the
 * message a dialog would show) to standard error, with exit code 1. */
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "outside/Corvex/Corvex.h"
#include "quodex/include/Quodex.h"

typedef HRESULT (*GetInterfaceFn)(const GUID* iid, void** out);

static const char16_t kCode[] = u"600000.sh";

static char folder[PATH_MAX];
static GetInterfaceFn corvexGetInterface;
static GetInterfaceFn createInterface;
static ISecurityRecord* record;
static IStockTypeMapManager* manager;
static IStockTypeInfo* info;

static void release(void) {
    if (info)
        info->lpVtbl->Release(info);
    if (manager)
        manager->lpVtbl->Release(manager);
    if (record)
        record->lpVtbl->Release(record);
    info = NULL;
    manager = NULL;
    record = NULL;
}

static void fail(const char* text) {
    fprintf(stderr, "%s\n", text);
    release();
    exit(1);
}

/* UTF-16 to UTF-8 for printing; an unpaired surrogate prints as '?'. */
static void printUtf16(const char16_t* s) {
    for (; *s; ++s) {
        unsigned long c = *s;
        if (c >= 0xD800 && c <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
            ++s;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = '?';
        }
        if (c < 0x80) {
            putchar((int)c);
        } else if (c < 0x800) {
            putchar((int)(0xC0 | (c >> 6)));
            putchar((int)(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            putchar((int)(0xE0 | (c >> 12)));
            putchar((int)(0x80 | ((c >> 6) & 0x3F)));
            putchar((int)(0x80 | (c & 0x3F)));
        } else {
            putchar((int)(0xF0 | (c >> 18)));
            putchar((int)(0x80 | ((c >> 12) & 0x3F)));
            putchar((int)(0x80 | ((c >> 6) & 0x3F)));
            putchar((int)(0x80 | (c & 0x3F)));
        }
    }
}

static void printLine(const char* label, const char16_t* value) {
    printf("%s", label);
    printUtf16(value);
    putchar('\n');
}

/* The export `name` of the library `file` in the probe's folder. */
static GetInterfaceFn load(const char* file, const char* name) {
    char path[PATH_MAX + 64];
    snprintf(path, sizeof path, "%s/%s", folder, file);
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "cant load DLL: \"%s\"\n", file);
        exit(1);
    }
    void* address = dlsym(library, name);
    if (!address) {
        fprintf(stderr, "cant find func address: \"%s\"\n", name);
        exit(1);
    }
    GetInterfaceFn function; /* POSIX lets an object pointer hold a function's address */
    memcpy(&function, &address, sizeof function);
    return function;
}

static void create(void) {
    if (!corvexGetInterface)
        corvexGetInterface = load("libCorvex.so", "CorvexGetInterface");
    release();
    void* out = NULL;
    if (FAILED(corvexGetInterface(&IID_SecurityDirectory, &out)) || !out)
        return;
    ISecurityDirectory* directory = (ISecurityDirectory*)out;
    out = NULL;
    if (FAILED(corvexGetInterface(&IID_StockTypeMapManager, &out)) || !out) {
        directory->lpVtbl->Release(directory);
        fail("IID_StockTypeMapManager接口获取失败!");
    }
    manager = (IStockTypeMapManager*)out;
    if (FAILED(manager->lpVtbl->GetStockTypeInfo(manager, kCode, &info)) || !info) {
        directory->lpVtbl->Release(directory);
        fail("IID_StockTypeInfo接口获取失败!");
    }
    directory->lpVtbl->GetSecurity(directory, kCode, &record);
    directory->lpVtbl->Release(directory);
}

static void needs(int ok, const char* command) {
    if (!ok) {
        fprintf(stderr, "%s: nothing created (run create first)\n", command);
        release();
        exit(1);
    }
}

static void stockName(void) {
    needs(info && manager && record, "stockname");
    char16_t typeCode[20];
    info->lpVtbl->GetTypeCode(info, typeCode, 20);
    const int32_t id = manager->lpVtbl->GetTypeIdByCode(manager, typeCode);
    char16_t ofId[20];
    manager->lpVtbl->GetTypeCodeById(manager, id, ofId, 20);
    printLine("type code ", typeCode);
    printf("type id %d\n", (int)id);
    printLine("type code of the id ", ofId);
    printf("open %d\n", (int)manager->lpVtbl->GetOpenTime(manager, id));
    printf("clean %d\n", (int)manager->lpVtbl->GetMarketCleanTime(manager, id));
    printf("close %d\n", (int)manager->lpVtbl->GetCloseTime(manager, id));
    info->lpVtbl->Release(info);
    info = NULL;
    char16_t name[64];
    record->lpVtbl->GetName(record, name, 64);
    printLine("name ", name);
}

static void stockType(void) {
    needs(record != NULL, "stocktype");
    char16_t type[16];
    record->lpVtbl->GetTypeText(record, type, 16);
    printLine("type ", type);
}

static void listStatus(void) {
    needs(record != NULL, "liststatus");
    const char16_t status[2] = {record->lpVtbl->GetListStatus(record), 0};
    printLine("list status ", status);
}

/* ASCII text as UTF-16 (codes and variable names). */
static void toUtf16(const char* s, char16_t* out, size_t size) {
    size_t i = 0;
    for (; s[i] && i + 1 < size; ++i)
        out[i] = (unsigned char)s[i];
    out[i] = 0;
}

static void variable(const char* code, const char* name) {
    if (!createInterface)
        createInterface = load("libQuodex.so", "CreateInterface");
    void* out = NULL;
    if (FAILED(createInterface(&IID_StockTypeVariables, &out)) || !out)
        fail("IID_StockTypeVariables接口获取失败!");
    IStockTypeVariables* variables = (IStockTypeVariables*)out;
    char16_t wideCode[64], wideName[64], value[512];
    toUtf16(code, wideCode, 64);
    toUtf16(name, wideName, 64);
    const int32_t length = variables->lpVtbl->GetVariable(variables, wideCode, wideName, value, 512);
    variables->lpVtbl->Release(variables);
    printf("%s ", name);
    if (length < 0)
        printf("(none)\n");
    else
        printLine("", value);
}

int main(int argc, char** argv) {
    const ssize_t n = readlink("/proc/self/exe", folder, sizeof folder - 1);
    if (n <= 0)
        fail("cannot find the probe's own folder");
    folder[n] = 0;
    char* slash = strrchr(folder, '/');
    if (slash)
        *slash = 0;
    for (int i = 1; i < argc; ++i) {
        const char* command = argv[i];
        if (strcmp(command, "create") == 0) {
            create();
        } else if (strcmp(command, "stockname") == 0) {
            stockName();
        } else if (strcmp(command, "stocktype") == 0) {
            stockType();
        } else if (strcmp(command, "liststatus") == 0) {
            listStatus();
        } else if (strcmp(command, "cabname") == 0) {
        } else if (strcmp(command, "destroy") == 0) {
            break;
        } else if (strcmp(command, "variable") == 0 && i + 2 < argc) {
            variable(argv[i + 1], argv[i + 2]);
            i += 2;
        } else {
            fprintf(stderr, "unknown command: %s\n", command);
            release();
            return 2;
        }
        fflush(stdout);
    }
    release();
    return 0;
}
