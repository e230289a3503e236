#pragma once

#include <sys/types.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/Registry.h"

// The updater's services of the operating system: the Windows version code
// of its reports (none here), starting a program without waiting, finding a
// running program by name, the administrator test, and the Run key, which
// is an autostart entry here.
namespace updater {

// Always -1: the codes name Windows versions.
int GetOsVersionCode();
// 1 and the name of a known code; -1 (name untouched) otherwise.
int GetOsVersionName(int code, std::string& name);

// Starts argv[0] with the arguments, no shell, inheriting the environment and
// the current folder; the caller never waits for it. False (errno set) when the process
// could not be started, a missing program included. `showWindow` is taken
// and not used: a started program shows its own windows.
bool RunProgram(const std::vector<std::string>& argv, std::int16_t showWindow = 5);
// 1 when a running process's program file name, upper-cased, equals `name`
// (callers give it in upper case: "TARSK"); 0 when none; -1 when the
// process list cannot be read. With `usingFolder`, only a process that has
// a file below that folder mapped (its program or a library it loaded)
// counts, or one whose mappings cannot be read, as it might.
int IsProcessRunning(std::string_view name, const std::filesystem::path& usingFolder = {});
// 1 on a match, 0 when the name differs, -1 when the process does not exist.
int ProcessHasName(std::string_view name, pid_t pid);
// 1 when the process runs with administrator rights (effective user 0), else 0.
int IsUserAdmin();

// The Run key's path, as callers of RegistryValueExists name it.
inline constexpr std::string_view kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Writes the autostart entry `valueName` for the command: 1, or -1.
int WriteRunKeyValue(platform::registry::Root root, std::string_view valueName,
                     const std::vector<std::string>& command);
// 1 when the value exists (for the Run key: its autostart entry), -1 otherwise.
int RegistryValueExists(std::string_view subKey, platform::registry::Root root, std::string_view valueName);

}  // namespace updater
