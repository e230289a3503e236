#include "updater/SystemServices.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/text/Text.h"

extern char** environ;

namespace updater {
namespace {

struct OsName {
    int code;
    const char* name;
};
constexpr OsName kOsNames[] = {
    {11, "WINDOWS_VISTA"},
    {12, "WINDOWS_SERVER_2008"},
    {13, "WINDOWS_7"},
    {21, "WINDOWS_2000"},
    {31, "WINDOWS_XP"},
    {41, "WINDOWS_SERVER_2003_R2"},
    {42, "WINDOWS_STORAGE_SERVER_2003"},
    {43, "WINDOWS_XP_PROFESSIONAL_X64_EDITION"},
    {44, "WINDOWS_SERVER_2003"},
};

// The program file name of a process: its executable's name, or its
// command name when the executable link cannot be read (another user's
// process); nullopt when the process does not exist.
std::optional<std::string> programName(pid_t pid) {
    const std::filesystem::path dir = "/proc/" + std::to_string(pid);
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec))
        return std::nullopt;
    const auto exe = std::filesystem::read_symlink(dir / "exe", ec);
    if (!ec && !exe.empty()) {
        std::string name = exe.filename().string();
        // A program replaced while it runs reads "name (deleted)".
        constexpr std::string_view deleted = " (deleted)";
        if (name.ends_with(deleted))
            name.resize(name.size() - deleted.size());
        return name;
    }
    std::ifstream comm(dir / "comm");
    std::string name;
    if (comm && std::getline(comm, name))
        return name;
    return std::string("<unknown>");
}

// The process maps a file below `folder` (a canonical path), or its
// mappings cannot be read.
bool mapsBelow(pid_t pid, const std::string& folder) {
    std::FILE* maps = std::fopen(("/proc/" + std::to_string(pid) + "/maps").c_str(), "re");
    if (!maps)
        return errno != ENOENT && errno != ESRCH;
    const std::string prefix = folder + "/";
    bool found = false;
    char* line = nullptr;
    std::size_t capacity = 0;
    // address perms offset device inode path
    while (!found && ::getline(&line, &capacity, maps) > 0) {
        const char* path = std::strchr(line, '/');
        found = path && std::strncmp(path, prefix.c_str(), prefix.size()) == 0;
    }
    std::free(line);
    std::fclose(maps);
    return found;
}

}  // namespace

int GetOsVersionCode() { return -1; }

int GetOsVersionName(int code, std::string& name) {
    for (const OsName& n : kOsNames) {
        if (n.code == code) {
            name = n.name;
            return 1;
        }
    }
    return -1;
}

bool RunProgram(const std::vector<std::string>& argv, std::int16_t) {
    if (argv.empty() || argv.front().empty()) {
        errno = ENOENT;
        return false;
    }
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv.front().c_str(), nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        errno = rc;
        return false;
    }
    // Nobody waits for the program, but its exit is collected so it leaves
    // no zombie behind; the reaper touches nothing else.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

int ProcessHasName(std::string_view name, pid_t pid) {
    const auto program = programName(pid);
    if (!program)
        return -1;
    return platform::text::asciiUpper(*program) == name ? 1 : 0;
}

int IsProcessRunning(std::string_view name, const std::filesystem::path& usingFolder) {
    std::string folder;
    if (!usingFolder.empty()) {
        std::error_code ec;
        folder = std::filesystem::weakly_canonical(usingFolder, ec).string();
        if (ec || folder.empty())
            folder = usingFolder.string();
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
    }
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return -1;
    int found = 0;
    while (const dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        if (ProcessHasName(name, static_cast<pid_t>(pid)) == 1 &&
            (folder.empty() || mapsBelow(static_cast<pid_t>(pid), folder))) {
            found = 1;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

int IsUserAdmin() { return ::geteuid() == 0 ? 1 : 0; }

int WriteRunKeyValue(platform::registry::Root root, std::string_view valueName,
                     const std::vector<std::string>& command) {
    return platform::registry::writeAutostart(root, valueName, command) ? 1 : -1;
}

int RegistryValueExists(std::string_view subKey, platform::registry::Root root, std::string_view valueName) {
    std::string key(subKey);
    for (char& c : key)
        if (c == '/')
            c = '\\';
    if (platform::text::asciiEqualNoCase(platform::text::trim(key, "\\"), kRunKey))
        return platform::registry::autostartExists(root, valueName) ? 1 : -1;
    return platform::registry::valueExists(root, subKey, valueName) ? 1 : -1;
}

}  // namespace updater
