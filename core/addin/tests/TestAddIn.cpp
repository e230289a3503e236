// A small add-in library for the add-in tests: one command that makes its
// parameter CODE the current security, one that raises, an auto event, and
// the two exports of an add-in library.

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrFormCommands.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/Export.h"

namespace {

int gFinalized = 0;

class SetCodeCommand : public TZrCommand {
public:
    explicit SetCodeCommand(TZrUserAddInBase& a) : TZrCommand(2001, "setcode", "f_setcode"), addin(a) {
        SetCommandAliases({"设置代码"});
    }
    void Execute(TZrParamInfo* p) override {
        addin.Context()->SetCurrentZelmCode(p ? p->GetParam("CODE") : std::string());
    }
    TZrUserAddInBase& addin;
};

class FailCommand : public TZrCommand {
public:
    FailCommand() : TZrCommand(30001, "fail", "") {}
    void Execute(TZrParamInfo*) override { throw ENoDataException("no data"); }
};

class StartupEvent : public TZrRefCounted, public IZrAutoEventItem {
public:
    std::string GetName() override { return "TestStartup"; }
    TZrAutoEventType GetEventType() override { return aetStartup; }
    bool IsMatch() override { return true; }
    void Fire() override {}
};

class TestAddIn : public TZrUserAddInBase {
public:
    TestAddIn() : TZrUserAddInBase("TestAddIn") {}
    void RegisterCommands() override {
        AddCommand(new SetCodeCommand(*this));
        AddCommand(new FailCommand);
    }
    void RegisterAutoEvents() override {
        event = zrMake<StartupEvent>();
        AddAutoEvent(event.get());
    }
    void UnRegisterAutoEvents() override {
        if (Context())
            Context()->GetEvents()->Remove(event.get());
    }
    ZrPtr<StartupEvent> event;
};

}  // namespace

// Test control: until called, GetAddIn hands out null (the module's add-in
// object does not exist yet).
TARSK_EXPORT void TestAddInCreate() {
    if (!GlobalAddIn())
        GlobalAddIn() = zrMake<TestAddIn>();
}

TARSK_EXPORT int TestAddInFinalizedCount() { return gFinalized; }

TARSK_EXPORT void GetAddIn(IZrAddIn** AAddIn) { ZrGetAddIn(AAddIn); }

TARSK_EXPORT void AddinFinalization() {
    ++gFinalized;
    GlobalAddIn() = nullptr;
}
