#pragma once

// What the tests of the quotes configuration library share: one temporary
// user folder for the whole test program (the libraries read the user's
// folder once, from $XDG_DATA_HOME), fixture files written into its etc/,
// the application log read back, and the two libraries loaded by absolute
// path from the build's bin folder.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "outside/Corvex/Corvex.h"
#include "platform/text/Text.h"
#include "quodex/include/Quodex.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

namespace quodex::test {

// The user folder is $XDG_DATA_HOME/Tarsk of a folder made on first use
// and removed when the program ends.
inline const testkit::TempDir& Home() {
    static const testkit::TempDir home("quodex");
    static const bool set = setenv("XDG_DATA_HOME", home.path().c_str(), 1) == 0;
    (void)set;
    return home;
}
inline std::filesystem::path UserDir() { return Home() / "Tarsk"; }
// Made before any test runs, so that nothing reads the user's folder first.
inline const bool kHomeMade = (Home(), true);

// Writes (UTF-8) or, with an empty text, removes a file of the user's etc;
// a file there before is replaced, whatever its permissions.
inline std::filesystem::path UserEtc(std::string_view rel, std::string_view text) {
    const std::filesystem::path file = UserDir() / "etc" / rel;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (text.empty())
        return file;
    return Home().write("Tarsk/etc/" + std::string(rel), text);
}

// Writes the bytes as they are (an empty file too).
inline std::filesystem::path UserEtcBytes(std::string_view rel, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::remove(UserDir() / "etc" / rel, ec);
    return Home().write("Tarsk/etc/" + std::string(rel), bytes);
}

// Everything the application log holds (it is written in code page 936).
inline std::string AppLogText() {
    std::string all;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(UserDir() / "log", ec))
        all += platform::text::cp936ToUtf8(Home().read(std::filesystem::relative(e.path(), Home().path()).string()));
    return all;
}

// A small universe for the security directory: types A, B and S on both
// exchanges and a code without a market.
constexpr const char* kRules = R"(# code type name status
600000.SH A 浦发银行 L
600036.SH A 招商银行 L
900901.SH B 电子B股 S
000001.SH S 上证指数 L
ABC FX 美元指数 L
*.SZ A - L
)";

// The exports of libQuodex.so, the first time from the build's bin folder.
struct Quodex {
    decltype(&CreateInterface) create = nullptr;
    decltype(&DllCanUnloadNow) canUnloadNow = nullptr;
    decltype(&DllGetClassObject) getClassObject = nullptr;
    decltype(&DllRegisterServer) registerServer = nullptr;
    decltype(&DllUnregisterServer) unregisterServer = nullptr;

    // Loads the library file; the exports stay null when it does not load.
    explicit Quodex(const std::filesystem::path& file) {
        Home();
        void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return;
        create = reinterpret_cast<decltype(create)>(dlsym(lib, "CreateInterface"));
        canUnloadNow = reinterpret_cast<decltype(canUnloadNow)>(dlsym(lib, "DllCanUnloadNow"));
        getClassObject = reinterpret_cast<decltype(getClassObject)>(dlsym(lib, "DllGetClassObject"));
        registerServer = reinterpret_cast<decltype(registerServer)>(dlsym(lib, "DllRegisterServer"));
        unregisterServer = reinterpret_cast<decltype(unregisterServer)>(dlsym(lib, "DllUnregisterServer"));
    }
    static const Quodex& Built() {
        static const Quodex q(testkit::binDir() / "libQuodex.so");
        return q;
    }
};

// A new object of the built library by identifier; null when none is made.
template <class T>
T* Create(const GUID& iid, const Quodex& lib = Quodex::Built()) {
    void* out = nullptr;
    if (!lib.create || FAILED(lib.create(&iid, &out)))
        return nullptr;
    return static_cast<T*>(out);
}

template <class T>
uint32_t Release(T* object) {
    return object->lpVtbl->Release(object);
}

// A text getter's value read into a roomy buffer.
template <class F>
std::u16string Text(F get) {
    char16_t buffer[256] = {u'#'};
    get(buffer, 256);
    return std::u16string(buffer);
}

}  // namespace quodex::test
