// libMirel.so as a host loads it: by dlopen from the program's folder, its
// add-in through GetAddIn over a context double, its plain exports; what it
// did read from its own IM log in the user folder it was handed.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>

#include "core/commands/ZrCommand.h"
#include "core/contracts/IAddIn.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "platform/text/Text.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

namespace {

// Keeps what the add-in registers.
class Commands : public zrfakes::RecordingCommands {
public:
    std::vector<TZrCommand*> registered;
    void RegisterCommand(TZrCommand* c) override { registered.push_back(c); }
    void RemoveCommand(TZrCommand* c) override { std::erase(registered, c); }
};

struct Library {
    void* handle = nullptr;
    template <class F>
    F fn(const char* name) {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
};

std::string imLog(const std::filesystem::path& AUserFolder) {
    std::string all;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(AUserFolder / "log" / "IM", ec)) {
        std::ifstream in(f.path(), std::ios::binary);
        all += platform::text::cp936ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return all;
}

}  // namespace

TEST(MirelLibrary, TheAddInItsCommandAndThePlainExports) {
    testkit::TempDir xdg("mirel");
    // The library's own copy of the paths reads the user folder from here.
    setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
    // The OpenMP runtime, which one of the library's system dependencies
    // needs, keeps a block of its own for its life: held loaded past the
    // library's unload, as a program that links it holds it, so the leak
    // check finds the block still referenced.
    dlopen("libgomp.so.1", RTLD_NOW | RTLD_NODELETE);
    Library lib{dlopen((testkit::binDir() / "libMirel.so").c_str(), RTLD_NOW | RTLD_LOCAL)};
    ASSERT_TRUE(lib.handle) << dlerror();
    auto getAddIn = lib.fn<void (*)(IZrAddIn**)>("GetAddIn");
    auto finalization = lib.fn<void (*)()>("AddinFinalization");
    auto startMirel = lib.fn<std::uint8_t (*)()>("StartMirel");
    auto freeMirel = lib.fn<std::uint8_t (*)()>("FreeMirel");
    auto initMirel = lib.fn<std::uint8_t (*)(std::uint32_t, IBaseNimraClient*, const char*)>("InitMirel");
    auto initPrincipals = lib.fn<void (*)(std::uint8_t, const char*)>("InitPrincipals");
    for (void* f :
         {reinterpret_cast<void*>(getAddIn), reinterpret_cast<void*>(finalization), reinterpret_cast<void*>(startMirel),
          reinterpret_cast<void*>(freeMirel), reinterpret_cast<void*>(initMirel),
          reinterpret_cast<void*>(initPrincipals), dlsym(lib.handle, "InitMirel1"),
          dlsym(lib.handle, "InitiZelmServerInfo"), dlsym(lib.handle, "ChatToManagerByID"),
          dlsym(lib.handle, "GetApplicationHandle"), dlsym(lib.handle, "DoOnApplicationMessage")})
        EXPECT_TRUE(f);

    ZrPtr<IZrAddIn> addIn;
    getAddIn(addIn.put());
    ASSERT_TRUE(addIn);
    EXPECT_EQ(addIn->GetDescription(), "Mirel");
    // A user without "F_IM": the command is registered, the start refused.
    ZrPtr<zrfakes::Context> context = zrMake<zrfakes::Context>();
    ZrPtr<zrfakes::User> user = zrMake<zrfakes::User>();
    user->id = "U7";
    context->user = user;
    context->principal = zrMake<zrfakes::Principal>();
    ZrPtr<Commands> commands = zrMake<Commands>();
    context->commands = commands;
    addIn->SetContext(context.get());
    addIn->RegisterCommands();
    ASSERT_EQ(commands->registered.size(), 1u);
    TZrCommand* command = commands->registered[0];
    EXPECT_EQ(command->CommandID(), 126u);
    EXPECT_EQ(command->CommandAliases(), TStringList{"IM"});
    EXPECT_EQ(command->CommandDesc(), "即时通讯");
    EXPECT_EQ(command->FunctionID(), "F_IM");
    addIn->RegisterAutoEvents();
    const auto userFolder = xdg.path() / "Tarsk";
    EXPECT_NE(imLog(userFolder).find("No Principal_Base!"), std::string::npos) << imLog(userFolder);

    // The plain exports: nothing initialised, so no start; no client, no
    // initialisation; FreeMirel answers false, twice.
    EXPECT_EQ(startMirel(), 0);
    EXPECT_EQ(initMirel(0, nullptr, "U7"), 0);
    initPrincipals(1, "F_IM, F_IM_GROUP_QUERY");
    EXPECT_EQ(freeMirel(), 0);
    EXPECT_EQ(freeMirel(), 0);

    addIn->UnRegisterAutoEvents();
    addIn->UnRegisterCommands();
    EXPECT_TRUE(commands->registered.empty());
    addIn->SetContext(nullptr);
    addIn = nullptr;
    finalization();
    const std::string log = imLog(userFolder);
    for (const char* line : {"初始化权限列表", "启动---StartMirel", "ANimraClient = nil", "退出---FreeMirel",
                             "UnRegisterCommands", "AddinFinalization"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    dlclose(lib.handle);
    unsetenv("XDG_DATA_HOME");
}
