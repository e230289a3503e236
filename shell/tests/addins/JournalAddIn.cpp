// A test add-in library that journals what its host does with it. Tests copy
// it into a folder under the names the add-in lists use (libOEM.so,
// libMirel.so ...); each copy is a library of its own and journals under its
// name ("OEM"), one line per event, into the file $TARSK_ADDIN_JOURNAL.
// $TARSK_ADDIN_THROW ("OEM:RegisterCommands,Mirel:SetContext") makes a copy
// raise in a step; $TARSK_ADDIN_NIL ("OEM,...") makes GetAddIn hand out
// nothing; $TARSK_ADDIN_SHUTDOWN ("OEM") makes that copy's GetAddIn ask the
// program to shut down: message 2023 on the bus $TARSK_ADDIN_BUS. The
// add-in's description is its name.
#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/Export.h"
#include "platform/ipc/Bus.h"
#include "shell/tests/addins/JournalingAddIn.h"

namespace {

std::string ownName() {
    Dl_info info{};
    static int anchor;
    if (!dladdr(&anchor, &info) || !info.dli_fname)
        return "?";
    std::string f = info.dli_fname;
    f = f.substr(f.find_last_of('/') + 1);
    if (f.rfind("lib", 0) == 0)
        f = f.substr(3);
    return f.substr(0, f.find('.'));
}

void journal(const std::string& event) {
    if (const char* file = std::getenv("TARSK_ADDIN_JOURNAL")) {
        std::ofstream out(file, std::ios::app);
        out << ownName() << ' ' << event << '\n';
    }
}

bool listed(const char* variable, const std::string& entry) {
    const char* v = std::getenv(variable);
    if (!v)
        return false;
    const std::string list = std::string(",") + v + ",";
    return list.find("," + entry + ",") != std::string::npos;
}

void step(const std::string&, const std::string& name) {
    journal(name);
    if (name != "destroyed" && listed("TARSK_ADDIN_THROW", ownName() + ":" + name))
        throw std::runtime_error(ownName() + " refuses " + name);
}

ZrPtr<IZrAddIn>& addIn() {
    static ZrPtr<IZrAddIn> a;
    return a;
}

__attribute__((constructor)) void loaded() { journal("load"); }
__attribute__((destructor)) void unloaded() { journal("unload"); }

}  // namespace

TARSK_EXPORT void GetAddIn(IZrAddIn** AAddIn) {
    journal("GetAddIn");
    if (listed("TARSK_ADDIN_SHUTDOWN", ownName()) && std::getenv("TARSK_ADDIN_BUS"))
        platform::ipc::broadcast(std::getenv("TARSK_ADDIN_BUS"), {"2023", 0, 0, {}});
    if (listed("TARSK_ADDIN_NIL", ownName())) {
        *AAddIn = nullptr;
        return;
    }
    if (!addIn())
        addIn() = ZrPtr<IZrAddIn>(new JournalingAddIn(ownName(), &step));
    *AAddIn = ZrPtr<IZrAddIn>(addIn()).detach();
}

#ifndef JOURNAL_NO_FINALIZATION
TARSK_EXPORT void AddinFinalization() {
    journal("AddinFinalization");
    addIn() = nullptr;
}
#endif
