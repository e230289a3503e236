#pragma once

// What the bond UI tests share: a context whose pages record what is made
// active, a bond page that records its commands, and a page factory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bond/base/tests/B1TestKit.h"
#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "core/contracts/IPage.h"

namespace bond::test {

using Pages = zrfakes::Pages;

class UiContext : public Context {
public:
    ZrPtr<Pages> pages{new Pages};
    ZrPtr<IZrCommand> commandManager;
    ZrHandle masterHandle = 0;
    ZrPtr<IZrPage> GetPages() override { return pages; }
    ZrHandle GetMasterPageHandle() override { return masterHandle; }
    ZrPtr<IZrCommand> GetCommands() override { return commandManager ? commandManager : Context::GetCommands(); }
};

// A bond page that keeps the commands it was given.
class RecordingPage : public base::ui::TfrmB1GlobalBasePage {
public:
    explicit RecordingPage(QWidget* AHost, int* AFreed = nullptr) : TfrmB1GlobalBasePage(AHost), FFreed(AFreed) {}
    ~RecordingPage() override {
        // An active page the fake pages still hold is not freed by them.
        if (FFreed)
            ++*FFreed;
    }
    bool DoCommand(std::uint32_t AID) override {
        commands.push_back(AID);
        return true;
    }
    std::vector<std::uint32_t> commands;

private:
    int* FFreed;
};

}  // namespace bond::test
