#include "shell/uAddInManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "core/contracts/ICache.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "shell/tests/ShellFakes.h"
#include "shell/tests/addins/JournalingAddIn.h"
#include "shell/uZrCacheImpl.h"
#include "testkit/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The journaling test libraries are built next to the test program.
fs::path testFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// A compiled-in add-in journals into the same file as the libraries.
ZrPtr<IZrAddIn> compiledIn(const std::string& name, const fs::path& journal, const std::string& throwIn) {
    return ZrPtr<IZrAddIn>(new JournalingAddIn(name, [journal, throwIn](const std::string& n, const std::string& step) {
        std::ofstream(journal, std::ios::app) << n << ' ' << step << '\n';
        if (step == throwIn)
            throw std::runtime_error(n + " refuses " + step);
    }));
}

class AddInManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TARSK_ADDIN_JOURNAL", journal().c_str(), 1);
        unsetenv("TARSK_ADDIN_THROW");
        unsetenv("TARSK_ADDIN_NIL");
        context->cache = cacheImpl.Cache();
        // Every library the default lists name, from one journaling library.
        for (const char* name : {"Sqlite3", "Skrivo", "OEM", "Q1101", "Tolvan"})
            install(name);
        install("Mirel", "libShellJournalAddInNoFin.so");
        // The ten compiled-in add-ins journal under their record names.
        for (const shell::TZrCompiledInRow& row : shell::CompiledInRows())
            registerCompiledIn(row.IncludeName);
    }
    void TearDown() override {
        unsetenv("TARSK_ADDIN_JOURNAL");
        unsetenv("TARSK_ADDIN_THROW");
        unsetenv("TARSK_ADDIN_NIL");
    }

    fs::path journal() const { return tmp / "journal.txt"; }
    fs::path bin() const { return tmp / "bin"; }
    void install(const std::string& name, const char* from = "libShellJournalAddIn.so") {
        fs::create_directories(bin());
        fs::copy_file(testFolder() / from, bin() / ("lib" + name + ".so"), fs::copy_options::overwrite_existing);
    }
    void registerCompiledIn(const std::string& include, std::string throwIn = {}) {
        std::string file;
        for (const auto& r : shell::CompiledInRows())
            if (platform::text::asciiEqualNoCase(r.IncludeName, include))
                file = *r.FileName ? r.FileName : "Bond";
        auto held = std::make_shared<ZrPtr<IZrAddIn>>();
        table.Register(include, {[=, this] {
                                     created[file]++;
                                     std::ofstream(journal(), std::ios::app) << file << " create\n";
                                     if (!*held)
                                         *held = compiledIn(file, journal(), throwIn);
                                 },
                                 [held] { return *held; },
                                 [=, this] {
                                     std::ofstream(journal(), std::ios::app) << file << " AddinFinalization\n";
                                     *held = nullptr;
                                 }});
    }
    std::unique_ptr<TZrAddInManager> manager(shell::TZrStaticAddInLists lists = {}) {
        auto m = std::make_unique<TZrAddInManager>(context.get(), std::move(lists), table);
        m->SetBinFolder(bin());
        m->SetLog([this](const std::string& l) { log.push_back(l); });
        return m;
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::ifstream in(journal());
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    // The journal lines of one event, in order, by name.
    std::vector<std::string> namesOf(const std::string& event) const {
        std::vector<std::string> out;
        for (const std::string& l : lines())
            if (l.size() > event.size() && l.compare(l.size() - event.size(), event.size(), event) == 0 &&
                l[l.size() - event.size() - 1] == ' ')
                out.push_back(l.substr(0, l.size() - event.size() - 1));
        return out;
    }
    std::vector<std::string> recordNames(TZrAddInManager& m) const {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < m.Count(); ++i)
            names.push_back(m.Item(i)->FFileName);
        return names;
    }

    testkit::TempDir tmp{"addins"};
    TZrCacheImpl cacheImpl;
    ZrPtr<shelltest::FakeContext> context = zrMake<shelltest::FakeContext>();
    shell::TZrCompiledInAddIns table;
    std::map<std::string, int> created;
    std::vector<std::string> log;
};

const std::vector<std::string> kCompiledInOrder = {"News",  "Date Cube", "Fund Compare", "F9AddIn",  "Bond",
                                                   "Kovra", "Report",    "Orvane",       "PlovanHQ", "Trade"};

TEST_F(AddInManagerTest, DefaultListsLoadInOrderAndGoInReverse) {
    {
        auto m = manager();
        m->GetAddIns();
        m->GetAddIns();  // once only
        // The bond add-in's record has no file name.
        std::vector<std::string> expected = {"OEM.DLL", "Q1101.DLL"};
        for (const std::string& n : kCompiledInOrder)
            expected.push_back(n == "Bond" ? "" : n);
        expected.insert(expected.end(), {"Tolvan.DLL", "Mirel.DLL"});
        EXPECT_EQ(recordNames(*m), expected);
        // Plain libraries first, then the bin folder's add-ins sorted ("OEM" before "Q1101").
        EXPECT_EQ(namesOf("load"), (std::vector<std::string>{"Sqlite3", "Skrivo", "OEM", "Q1101", "Tolvan", "Mirel"}));
        std::vector<std::string> registered = {"OEM", "Q1101"};
        registered.insert(registered.end(), kCompiledInOrder.begin(), kCompiledInOrder.end());
        registered.insert(registered.end(), {"Tolvan", "Mirel"});
        EXPECT_EQ(namesOf("RegisterAutoEvents"), registered);
        EXPECT_EQ(m->Item(0)->FVersion, shell::GetFileVersionText(testFolder() / "libShellJournalAddIn.so"));
        EXPECT_NE(m->Item(0)->FVersion, "0.0.0.0");
        EXPECT_EQ(m->Item(2)->FVersion, "0.0.0.0");

        m->FreeAddIns();
        std::vector<std::string> reversed(registered.rbegin(), registered.rend());
        EXPECT_EQ(namesOf("UnRegisterCommands"), reversed);
        // Mirel exports no finalisation; it is still unregistered and unloaded.
        std::vector<std::string> finalized = reversed;
        finalized.erase(finalized.begin());
        EXPECT_EQ(namesOf("AddinFinalization"), finalized);
    }
    // Every add-in unregistered before any is finalised, finalised before any unloads.
    const auto all = lines();
    std::ptrdiff_t lastUnregister = -1, firstFinal = -1, lastFinal = -1, firstUnload = -1;
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(all.size()); ++i) {
        const std::string& l = all[static_cast<std::size_t>(i)];
        if (l.ends_with(" UnRegisterCommands"))
            lastUnregister = i;
        if (l.ends_with(" AddinFinalization")) {
            firstFinal = firstFinal < 0 ? i : firstFinal;
            lastFinal = i;
        }
        if (l.ends_with(" unload") && firstUnload < 0)
            firstUnload = i;
    }
    EXPECT_LT(lastUnregister, firstFinal);
    EXPECT_LT(lastFinal, firstUnload);
    EXPECT_EQ(namesOf("unload"), (std::vector<std::string>{"Mirel", "Tolvan", "Q1101", "OEM", "Skrivo", "Sqlite3"}));
}

TEST_F(AddInManagerTest, SessionLibraryNamesNeverLoad) {
    for (const char* name : {"Session", "SESSION", "xSession"})
        install(name);
    shell::TZrStaticAddInLists lists;
    lists.StaticList = lists.IncludeList = lists.AssistantList = {};
    lists.DynamicLoadList = {"session.dll", "SESSION.DLL", "xSession.DLL", "OEM.DLL"};
    auto m = manager(lists);
    m->GetAddIns();
    EXPECT_EQ(namesOf("load"), std::vector<std::string>{"OEM"});
    EXPECT_EQ(recordNames(*m), std::vector<std::string>{"OEM.DLL"});
}

TEST_F(AddInManagerTest, TheCachedFilterChoosesByDescription) {
    struct Case {
        const char* what;
        bool cached;
        std::string text;
        std::vector<std::string> records;
    } cases[] = {
        {"no filter", false, "", {"OEM.DLL", "Q1101.DLL", "Mirel.DLL"}},
        {"an empty filter", true, "", {"OEM.DLL", "Q1101.DLL", "Mirel.DLL"}},
        {"one description, any case", true, "mirel", {"Mirel.DLL"}},
        {"two descriptions", true, "Q1101\r\nOEM\r\n", {"OEM.DLL", "Q1101.DLL"}},
    };
    for (const Case& c : cases) {
        fs::remove(journal());
        cacheImpl.Cache()->SetObject(shell::kAddInListKey,
                                     c.cached ? ZrPtr<IZrUnknown>(new TZrTextValue(c.text)) : nullptr);
        shell::TZrStaticAddInLists lists;
        lists.StaticList = lists.IncludeList = {};
        lists.AssistantList = {"Mirel.DLL"};
        {
            auto m = manager(lists);
            m->GetAddIns();
            EXPECT_EQ(recordNames(*m), c.records) << c.what;
        }
        // A refused add-in is released and its library unloaded at once.
        EXPECT_EQ(namesOf("unload").size(), 3u) << c.what;
        EXPECT_EQ(namesOf("SetContext").size(), c.records.size()) << c.what;
    }
}

TEST_F(AddInManagerTest, IncludeNamesRunAsOftenAsListedAndExclusionsRemoveAll) {
    struct Case {
        const char* what;
        std::vector<std::string> include, exclude;
        int runs;
    } cases[] = {
        {"twice in two cases", {"Q1104.DLL", "q1104.dll"}, {}, 2},
        {"excluded once", {"Q1104.DLL", "q1104.dll"}, {"Q1104.dll"}, 0},
        {"unknown names load nothing", {"Nothing.DLL", "Q1104.DLL"}, {}, 1},
    };
    for (const Case& c : cases) {
        created.clear();
        shell::TZrStaticAddInLists lists;
        lists.StaticList = lists.DynamicLoadList = lists.AssistantList = {};
        lists.IncludeList = c.include;
        lists.ExcludeList = c.exclude;
        auto m = manager(lists);
        m->GetAddIns();
        EXPECT_EQ(created["F9AddIn"], c.runs) << c.what;
        EXPECT_EQ(m->Count(), c.runs) << c.what;
    }
    EXPECT_NE(std::find(log.begin(), log.end(), "[StaticAddin Begin Load Q1104.DLL]"), log.end());
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("静态插件Nothing.DLL耗时:", 0) == 0; }));
}

TEST_F(AddInManagerTest, ShutdownDuringTheDynamicListStopsAfterTheCurrentLibrary) {
    auto m = manager();
    m->OnBeginLoadOneAddIn = [&](void*, PZrAddInRec r) {
        if (r->FFileName == "OEM.DLL")
            m->Shutdown();
    };
    m->GetAddIns();
    EXPECT_EQ(recordNames(*m), std::vector<std::string>{"OEM.DLL"});
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(namesOf("load"), (std::vector<std::string>{"Sqlite3", "Skrivo", "OEM"}));
}

TEST_F(AddInManagerTest, AnAddInThatRaisesIsTakenBackAndLoadingGoesOn) {
    struct Case {
        const char* what;
        const char* throwIn;  // $TARSK_ADDIN_THROW
        std::string compiledIn;
        std::string failed;
        std::vector<std::string> taken;  // journal lines of the failed one after the raise
    } cases[] = {
        {"library, context",
         "OEM:SetContext",
         "",
         "OEM",
         {"UnRegisterAutoEvents", "UnRegisterCommands", "SetContext(nil)", "AddinFinalization"}},
        {"library, auto events",
         "OEM:RegisterAutoEvents",
         "",
         "OEM",
         {"UnRegisterAutoEvents", "UnRegisterCommands", "SetContext(nil)", "AddinFinalization"}},
        {"compiled in, commands",
         "",
         "RegisterCommands",
         "F9AddIn",
         {"UnRegisterAutoEvents", "UnRegisterCommands", "SetContext(nil)", "AddinFinalization"}},
    };
    for (const Case& c : cases) {
        fs::remove(journal());
        if (*c.throwIn)
            setenv("TARSK_ADDIN_THROW", c.throwIn, 1);
        else
            unsetenv("TARSK_ADDIN_THROW");
        registerCompiledIn("Q1104.DLL", c.compiledIn);
        shell::TZrStaticAddInLists lists;
        lists.StaticList = {};
        lists.IncludeList = {"Q1104.DLL", "Kovra.DLL"};
        auto m = manager(lists);
        m->GetAddIns();
        std::vector<std::string> names = recordNames(*m);
        EXPECT_EQ(std::count(names.begin(), names.end(), c.failed + ".DLL") +
                      std::count(names.begin(), names.end(), c.failed),
                  0)
            << c.what;
        // Loading went on to the end of the lists.
        ASSERT_FALSE(names.empty()) << c.what;
        EXPECT_EQ(names.back(), "Mirel.DLL") << c.what;
        EXPECT_EQ(names.size(), 5u) << c.what;
        std::vector<std::string> after;
        bool raised = false;
        for (const std::string& l : lines()) {
            if (l.rfind(c.failed + " ", 0) != 0)
                continue;
            const std::string event = l.substr(c.failed.size() + 1);
            if (raised && event != "destroyed" && event != "unload")
                after.push_back(event);
            raised = raised || event == (*c.throwIn ? std::string(std::strchr(c.throwIn, ':') + 1) : c.compiledIn);
        }
        EXPECT_EQ(after, c.taken) << c.what;
        // A failed library is unloaded at once, before the others.
        if (c.failed == "OEM") {
            EXPECT_EQ(namesOf("unload").at(0), "OEM") << c.what;
        }
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return l.find("refuses") != std::string::npos;
        })) << c.what;
        registerCompiledIn("Q1104.DLL");
    }
}

TEST_F(AddInManagerTest, LibrariesThatGiveNoAddInLeaveNoRecord) {
    fs::remove(bin() / "libTolvan.so");                  // missing
    std::ofstream(bin() / "libOEM.so") << "no library";  // not a library
    setenv("TARSK_ADDIN_NIL", "Q1101", 1);               // no object
    shell::TZrStaticAddInLists lists;
    lists.IncludeList = {};
    auto m = manager(lists);
    m->GetAddIns();
    EXPECT_EQ(recordNames(*m), std::vector<std::string>{"Mirel.DLL"});
    EXPECT_EQ(namesOf("unload").at(0), "Q1101");
}

TEST_F(AddInManagerTest, LibrariesComeOnlyFromTheProgramsFolder) {
    // The system's search path holds these, the program's folder does not.
    shell::TZrStaticAddInLists lists;
    lists.StaticList = {"Sqlite3.DLL", "libm.so.6", "libz.so.1"};
    lists.IncludeList = lists.DynamicLoadList = {};
    lists.AssistantList = {"libm.so.6"};
    auto m = manager(lists);
    m->GetAddIns();
    EXPECT_EQ(m->StaticHelper().StaticCount(), 1u);
    EXPECT_EQ(namesOf("load"), std::vector<std::string>{"Sqlite3"});
}

TEST_F(AddInManagerTest, TheListsFileReplacesDefaultsAndDropsBadNames) {
    platform::paths::setInstallRoot(tmp.path());
    platform::paths::setUserDir(tmp / "user");
    struct Case {
        const char* what;
        std::string file;  // section StaticAddin
        shell::TZrStaticAddInLists expected;
    };
    shell::TZrStaticAddInLists defaults;
    shell::TZrStaticAddInLists emptyDynamic = defaults;
    emptyDynamic.DynamicLoadList = {};
    shell::TZrStaticAddInLists odd = defaults;
    odd.IncludeList = {"Q1103.DLL", "Q1104.DLL"};
    odd.AssistantList = {"Mirel.DLL"};
    const Case cases[] = {
        {"no file", "", defaults},
        {"an empty value empties the list", "[StaticAddin]\r\nDynamicLoadList=\r\n", emptyDynamic},
        {"blanks, empty items and paths",
         "[StaticAddin]\r\nIncludeList= Q1103.DLL, ,Q1104.DLL\r\n"
         "AssistantList=../../tmp/evil.DLL,Mirel.DLL,bin\\x.dll\r\n",
         odd},
    };
    for (const Case& c : cases) {
        fs::remove_all(tmp / "etc");
        if (!c.file.empty())
            tmp.write("etc/Base/StaticAddin.ini", c.file);
        std::vector<std::string> lines;
        auto got = shell::TZrStaticAddInLists::Load([&](const std::string& l) { lines.push_back(l); });
        EXPECT_EQ(got.IncludeList, c.expected.IncludeList) << c.what;
        EXPECT_EQ(got.DynamicLoadList, c.expected.DynamicLoadList) << c.what;
        EXPECT_EQ(got.AssistantList, c.expected.AssistantList) << c.what;
        EXPECT_EQ(got.StaticList, c.expected.StaticList) << c.what;
    }
    platform::paths::setInstallRoot({});
    platform::paths::setUserDir({});
}

}  // namespace
