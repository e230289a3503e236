#pragma once

#include <functional>
#include <string>

#include "core/contracts/IAddIn.h"
#include "core/contracts/IContext.h"

// An add-in of the tests that hands every call the shell makes to its step
// function (which journals it and may raise), named by its description.
class JournalingAddIn : public TZrRefCounted, public IZrAddIn {
public:
    using Step = std::function<void(const std::string& AName, const std::string& AStep)>;
    JournalingAddIn(std::string AName, Step AStep) : FName(std::move(AName)), FStep(std::move(AStep)) {}
    ~JournalingAddIn() override { FStep(FName, "destroyed"); }

    std::string GetDescription() override { return FName; }
    ZrPtr<IZrContext> GetContext() override { return FContext; }
    void SetContext(IZrContext* Value) override {
        FStep(FName, Value ? "SetContext" : "SetContext(nil)");
        FContext = Value;
    }
    void RegisterCommands() override { FStep(FName, "RegisterCommands"); }
    void UnRegisterCommands() override { FStep(FName, "UnRegisterCommands"); }
    void RegisterAutoEvents() override { FStep(FName, "RegisterAutoEvents"); }
    void UnRegisterAutoEvents() override { FStep(FName, "UnRegisterAutoEvents"); }

private:
    std::string FName;
    Step FStep;
    ZrPtr<IZrContext> FContext;
};
