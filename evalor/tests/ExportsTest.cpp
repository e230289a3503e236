// libEvalor.so as its callers see it: loaded with dlopen, reached through
// dlsym, UTF-16 texts, plain values and handle checks.
#include <gtest/gtest.h>

#include "testkit/Paths.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "evalor/include/Evalor.h"

namespace {

// The header gives the types; the functions are reached only through dlsym.
struct Api {
    void* library = nullptr;
    decltype(&cexp_create) create = nullptr;
    decltype(&cexp_free) free = nullptr;
    decltype(&cexp_parser) parser = nullptr;
    decltype(&cexp_gencode) gencode = nullptr;
    decltype(&cexp_getvarcount) getvarcount = nullptr;
    decltype(&cexp_getvarname) getvarname = nullptr;
    decltype(&cexp_setvar) setvar = nullptr;
    decltype(&cexp_exec) exec = nullptr;
    decltype(&cexp_getvar) getvar = nullptr;
};

template <typename F>
void bind(void* library, F& function, const char* name) {
    // A failed assertion returns from bind alone, not from its caller, so the remaining functions
    // are still looked up.
    function = reinterpret_cast<F>(dlsym(library, name));
    ASSERT_NE(function, nullptr) << name;
}

class Exports : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string path = (testkit::binDir() / "libEvalor.so").string();
        // RTLD_NOW makes unresolved functions fail at load instead of at their first call, and
        // RTLD_LOCAL keeps the library's symbols out of the global lookup.
        api.library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(api.library, nullptr) << dlerror();
        bind(api.library, api.create, "cexp_create");
        bind(api.library, api.free, "cexp_free");
        bind(api.library, api.parser, "cexp_parser");
        bind(api.library, api.gencode, "cexp_gencode");
        bind(api.library, api.getvarcount, "cexp_getvarcount");
        bind(api.library, api.getvarname, "cexp_getvarname");
        bind(api.library, api.setvar, "cexp_setvar");
        bind(api.library, api.exec, "cexp_exec");
        bind(api.library, api.getvar, "cexp_getvar");
    }
    static void TearDownTestSuite() {
        if (api.library)
            dlclose(api.library);
        // Drops the function pointers, which point into a library that may now be unloaded.
        api = Api{};
    }
    // getvar is bound last, so it is also null when the suite's setup stopped at a failed dlopen.
    // Each test then fails here rather than calling through null.
    void SetUp() override { ASSERT_NE(api.getvar, nullptr) << "libEvalor.so not loaded"; }

    static Api api;
};

Api Exports::api;

// Turns a null name into visible text, so a missing name shows up as a mismatch instead of a
// crash.
std::u16string name(const char16_t* text) { return text ? std::u16string(text) : u"<nil>"; }

TEST_F(Exports, QuoteFieldExpressionSharedByManyItems) {
    const intptr_t h = api.create();
    ASSERT_NE(h, 0);
    ASSERT_EQ(api.parser(h, u"涨幅 = (现价 - 昨收) / 昨收 * 100"), 1);
    // Three, not four: the second use of 昨收 finds the index given to the first.
    ASSERT_EQ(api.getvarcount(h), 3);
    EXPECT_EQ(name(api.getvarname(h, 0)), u"涨幅");
    EXPECT_EQ(name(api.getvarname(h, 1)), u"现价");
    EXPECT_EQ(name(api.getvarname(h, 2)), u"昨收");
    EXPECT_EQ(api.getvarname(h, 3), nullptr);
    EXPECT_EQ(api.getvarname(h, -1), nullptr);
    EXPECT_EQ(api.gencode(h), 1);

    struct Item {
        double price, close, change;
    };
    // Third value is the expected percentage: (9 - 10) / 10 * 100 = -10, and (1.5 - 0.5) / 0.5 *
    // 100 = 200.
    const Item items[] = {{11, 10, 10}, {9, 10, -10}, {20.2, 20.2, 0}, {1.5, 0.5, 200}};
    // Several rounds over one compiled handle show that nothing from one item's run leaks into the
    // next.
    for (int round = 0; round < 3; ++round) {
        for (const Item& item : items) {
            api.setvar(h, 1, item.price);
            api.setvar(h, 2, item.close);
            ASSERT_EQ(api.exec(h), 0);
            EXPECT_DOUBLE_EQ(api.getvar(h, 0), item.change);
        }
    }
    // A close of 0 is a division by zero: -1, and the last result stays.
    api.setvar(h, 2, 0);
    EXPECT_EQ(api.exec(h), -1);
    // 200 is the result of the last item, whose price of 1.5 is still set during the failed run.
    EXPECT_DOUBLE_EQ(api.getvar(h, 0), 200);
    api.free(h);
}

TEST_F(Exports, BadHandlesAndTextsGiveTheFailureValues) {
    const intptr_t freed = api.create();
    ASSERT_NE(freed, 0);
    ASSERT_EQ(api.parser(freed, u"x = 1"), 1);
    api.free(freed);
    for (const intptr_t h : {intptr_t(0), freed, intptr_t(-1), intptr_t(0x7fffffff)}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(api.parser(h, u"x = 1"), 0);
        EXPECT_EQ(api.gencode(h), 0);
        EXPECT_EQ(api.getvarcount(h), 0);
        EXPECT_EQ(api.getvarname(h, 0), nullptr);
        // Returns nothing to check; the point is that the call has no effect, which the getvar
        // below confirms.
        api.setvar(h, 0, 1);
        EXPECT_EQ(api.exec(h), -1);
        EXPECT_EQ(api.getvar(h, 0), 0);
        api.free(h);
    }

    const intptr_t h = api.create();
    const intptr_t other = api.create();
    EXPECT_NE(h, other);
    EXPECT_NE(other, freed);  // handles are never reused
    // A high surrogate without its low half is not valid UTF-16, so the text must be refused.
    const std::u16string unpaired = u"x = a" + std::u16string(1, char16_t(0xD800));
    // Deep enough to exhaust the call stack if the parser's recursion had no limit.
    const std::u16string deep = u"x = " + std::u16string(100000, u'(') + u"1" + std::u16string(100000, u')');
    for (const char16_t* text : {static_cast<const char16_t*>(nullptr), u"", u"x + 1", u"x = foo(1)", u"x = (1",
                                 unpaired.c_str(), deep.c_str()}) {
        // A successful parse comes first, so the zero count afterwards shows that the failed parse
        // cleared the old contents.
        ASSERT_EQ(api.parser(h, u"ok = 1"), 1);
        EXPECT_EQ(api.parser(h, text), 0);
        EXPECT_EQ(api.getvarcount(h), 0);  // the caller's check
        EXPECT_EQ(api.getvarname(h, 0), nullptr);
        EXPECT_EQ(api.exec(h), -1);
    }
    // The last parse in the loop failed, so there is no tree to compile.
    EXPECT_EQ(api.gencode(h), 0);
    // Not compiled yet: the run fails.
    ASSERT_EQ(api.parser(h, u"x = 2"), 1);
    EXPECT_EQ(api.exec(h), -1);
    api.free(h);
    api.free(other);
    api.free(h);  // twice: nothing happens
}

TEST_F(Exports, DifferentHandlesOnDifferentThreads) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run; wrong is
        // shared and therefore atomic.
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 300; ++i) {
                const intptr_t h = api.create();
                // Failures are counted rather than asserted here, and the main thread checks the
                // total after the joins.
                if (api.parser(h, u"y = a * k + b") != 1 || api.gencode(h) != 1) {
                    ++wrong;
                } else {
                    // Indices follow first appearance: y is 0, a 1, k 2 and b 3. With i = 5 and t
                    // = 3 the result is 5 * 3 + 1 = 16; such small whole numbers are exact in a
                    // double, so a plain comparison works.
                    api.setvar(h, 1, i);
                    api.setvar(h, 2, t);
                    api.setvar(h, 3, 1);
                    if (api.exec(h) != 0 || api.getvar(h, 0) != i * t + 1)
                        ++wrong;
                }
                api.free(h);
            }
        });
    }
    // All threads must finish before the count is read and before wrong goes out of scope.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
