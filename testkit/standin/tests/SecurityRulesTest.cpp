// The universe against the shipped rules of the outside security directory,
// read by libCorvex.so itself: every security is known, and those the rules
// name have the universe's name and stock type.
#include "outside/Corvex/Corvex.h"
#include "platform/text/Text.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/standin/Universe.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

namespace {

using namespace testkit::standin;

std::string Utf8(const char16_t* s) { return platform::text::utf16ToUtf8(s); }

TEST(StandinUniverse, TheShippedSecurityDirectoryKnowsEverySecurity) {
    // An empty user folder, so the installation's rules are the ones read.
    testkit::TempDir home("standin-rules");
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string old = saved ? saved : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    void* lib = dlopen((testkit::binDir() / "libCorvex.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto get = reinterpret_cast<decltype(&CorvexGetInterface)>(dlsym(lib, "CorvexGetInterface"));
    ASSERT_NE(get, nullptr);
    void* out = nullptr;
    ASSERT_EQ(get(&IID_SecurityDirectory, &out), S_OK);
    if (saved)
        setenv("XDG_DATA_HOME", old.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    auto* directory = static_cast<ISecurityDirectory*>(out);

    int named = 0;
    for (const Security& s : makeUniverse(1, 202603)) {
        SCOPED_TRACE(s.code);
        const std::u16string code = platform::text::utf8ToUtf16(s.code);
        ISecurityRecord* r = nullptr;
        ASSERT_EQ(directory->lpVtbl->GetSecurity(directory, code.c_str(), &r), S_OK);
        char16_t name[64], type[16];
        r->lpVtbl->GetName(r, name, 64);
        r->lpVtbl->GetTypeText(r, type, 16);
        EXPECT_EQ(r->lpVtbl->GetListStatus(r), u'L');
        r->lpVtbl->Release(r);
        if (name[0] == 0)
            continue;  // a market's default rule
        ++named;
        EXPECT_EQ(Utf8(name), s.name);
        EXPECT_EQ(Utf8(type), stockTypeOf(s));
    }
    EXPECT_GT(named, 100);  // the indices, well-known shares and exchange rates
    directory->lpVtbl->Release(directory);
}

}  // namespace
