// A library standing for an add-in in the unload test: its command, and the
// command's weak-handle cell, are made and freed by this library's code.
#include "core/commands/ZrCommand.h"
#include "platform/Export.h"
#include "platform/thread/ThreadAffinity.h"

TARSK_EXPORT TZrCommand* ProbeMakeCommand(std::uint32_t AID, const char* AName) {
    auto* c = new TZrCommand(AID, AName, "");
    c->SetCommandDesc(AName);
    return c;
}

TARSK_EXPORT void ProbeFreeCommand(TZrCommand* ACommand) { delete ACommand; }

// As every library of the installation, it takes its host's report of a
// failed thread check.
TARSK_EXPORT void ShellUnloadProbeSetAffinityReport(void (*report)(const char* what)) {
    platform::setAffinityReport(report);
}
