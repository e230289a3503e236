// libCorvex.so as its callers load it, by absolute path, with its rules
// file in a temporary user folder.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "outside/Corvex/Corvex.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

namespace {

// The user's folder, set before the library first reads it.
const testkit::TempDir& Home() {
    static const testkit::TempDir home("corvex");
    static const bool set = setenv("XDG_DATA_HOME", home.path().c_str(), 1) == 0;
    (void)set;
    return home;
}
const bool kHomeMade = (Home(), true);

using GetInterfaceFn = decltype(&CorvexGetInterface);

GetInterfaceFn Load(const std::filesystem::path& file) {
    void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    return lib ? reinterpret_cast<GetInterfaceFn>(dlsym(lib, "CorvexGetInterface")) : nullptr;
}
GetInterfaceFn Built() {
    static const GetInterfaceFn get = Load(testkit::binDir() / "libCorvex.so");
    return get;
}

ISecurityDirectory* Directory(const std::string& rules) {
    Home().write("Tarsk/etc/Corvex/SecurityRules.cfg", rules);
    void* out = nullptr;
    EXPECT_EQ(Built()(&IID_SecurityDirectory, &out), S_OK);
    return static_cast<ISecurityDirectory*>(out);
}

struct Found {
    std::u16string type, name;
    char16_t status = 0;
    bool operator==(const Found&) const = default;
};

std::optional<Found> Look(ISecurityDirectory* d, const char16_t* code) {
    ISecurityRecord* r = reinterpret_cast<ISecurityRecord*>(0x1234);
    const HRESULT hr = d->lpVtbl->GetSecurity(d, code, &r);
    if (!r) {
        EXPECT_EQ(hr, S_FALSE);
        return std::nullopt;
    }
    EXPECT_EQ(hr, S_OK);
    char16_t type[16], name[16];
    r->lpVtbl->GetTypeText(r, type, 16);
    r->lpVtbl->GetName(r, name, 16);
    Found f{type, name, r->lpVtbl->GetListStatus(r)};
    EXPECT_EQ(r->lpVtbl->Release(r), 0u);
    return f;
}

TEST(Corvex, TheMostSpecificRuleOfACodeAnswers) {
    ASSERT_NE(Built(), nullptr);
    ISecurityDirectory* d = Directory(R"(# comments and blank lines are passed over

600000.SH A 浦发银行 L
600000.SH B 不是它 L
*.sh A - S
*.HK	X	-	L
* Q 其他 D
bad line
600001.SH A 名字 LL
*0.SH A 模式 L
)");
    ASSERT_NE(d, nullptr);
    struct Case {
        const char16_t* code;
        std::optional<Found> want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {u"600000.SH", Found{u"A", u"浦发银行", u'L'}},  // the first rule of a pattern wins
             {u"600000.sh", Found{u"A", u"浦发银行", u'L'}},  // codes in any letter case
             {u"600001.SH", Found{u"A", u"", u'S'}},          // a malformed rule is no rule
             {u"0700.HK", Found{u"X", u"", u'L'}},            // tabs separate too
             {u"IF2601.CFE", Found{u"Q", u"其他", u'D'}},
             {u"NOPOINT", Found{u"Q", u"其他", u'D'}},
             {u"", Found{u"Q", u"其他", u'D'}},
             {nullptr, Found{u"Q", u"其他", u'D'}},
         })
        EXPECT_EQ(Look(d, c.code), c.want)
            << (c.code ? std::string(c.code, c.code + std::char_traits<char16_t>::length(c.code)) : "null");
    EXPECT_EQ(d->lpVtbl->GetSecurity(d, u"600000.SH", nullptr), E_POINTER);
    EXPECT_EQ(d->lpVtbl->Release(d), 0u);

    // Without a catch-all rule an unknown code is unknown; with no rules at
    // all, every code is.
    d = Directory("600000.SH A 浦发银行 L\n");
    EXPECT_EQ(Look(d, u"600036.SH"), std::nullopt);
    d->lpVtbl->Release(d);
    d = Directory("");
    EXPECT_EQ(Look(d, u"600000.SH"), std::nullopt);
    d->lpVtbl->Release(d);
}

TEST(Corvex, ObjectsCountTheirReferences) {
    ISecurityDirectory* d = Directory("* A 名 L\n");
    ASSERT_NE(d, nullptr);
    void* out = nullptr;
    ASSERT_EQ(d->lpVtbl->QueryInterface(d, &IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, d);
    EXPECT_EQ(d->lpVtbl->AddRef(d), 3u);
    EXPECT_EQ(d->lpVtbl->QueryInterface(d, &IID_SecurityDirectory, nullptr), E_POINTER);
    ISecurityRecord* r = nullptr;
    ASSERT_EQ(d->lpVtbl->GetSecurity(d, u"x", &r), S_OK);
    for (uint32_t left = 3; left > 0; --left)
        EXPECT_EQ(d->lpVtbl->Release(d), left - 1);
    // The record outlives its directory; its reserved slots do nothing.
    r->lpVtbl->Reserved3();
    r->lpVtbl->Reserved12();
    char16_t name[2];
    EXPECT_EQ(r->lpVtbl->GetName(r, name, 2), 1);
    EXPECT_EQ(std::u16string(name), u"名");
    out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(r->lpVtbl->QueryInterface(r, &IID_SecurityDirectory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));
    EXPECT_EQ(r->lpVtbl->Release(r), 0u);
    EXPECT_EQ(Built()(&IID_SecurityDirectory, nullptr), E_POINTER);
}

// Identifiers it does not serve go to libQuodex.so beside it; a copy in a
// folder without one has nothing to give.
TEST(Corvex, OtherIdentifiersNeedTheLibraryBesideIt) {
    testkit::TempDir alone("corvex-alone");
    std::filesystem::copy_file(testkit::binDir() / "libCorvex.so", alone / "libCorvex.so");
    const GetInterfaceFn get = Load(alone / "libCorvex.so");
    ASSERT_NE(get, nullptr);
    const GUID mapManager = {0xD39A1C35, 0x2D3F, 0x4ADF, {0xA5, 0x50, 0xB8, 0x25, 0xB9, 0x30, 0x7E, 0x22}};
    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(get(&mapManager, &out), E_NOINTERFACE);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));
    ASSERT_EQ(get(&IID_SecurityDirectory, &out), S_OK);  // its own still works
    static_cast<ISecurityDirectory*>(out)->lpVtbl->Release(static_cast<ISecurityDirectory*>(out));
}

}  // namespace
