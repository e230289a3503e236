#include "platform/sound/Sound.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::sound {
namespace {

std::mutex& playerLock() {
    static std::mutex m;
    return m;
}

Player& playerSlot() {
    static Player p;
    return p;
}

// The first of the known player programs on PATH, empty when none is.
std::string findPlayerProgram() {
    const char* pathEnv = std::getenv("PATH");
    const std::string_view path = pathEnv ? pathEnv : "/usr/bin:/bin";
    for (const char* name : {"paplay", "pw-play", "aplay"}) {
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t end = std::min(path.find(':', start), path.size());
            const std::string_view dir = path.substr(start, end - start);
            if (!dir.empty()) {
                const std::string candidate = std::string(dir) + "/" + name;
                if (::access(candidate.c_str(), X_OK) == 0)
                    return candidate;
            }
            start = end + 1;
        }
    }
    return {};
}

void playWithProgram(const std::filesystem::path& file) {
    const std::string program = findPlayerProgram();
    if (program.empty())
        return;
    // A thread of its own waits for the player, so no child is left unreaped
    // and the caller never waits for the sound to end.
    std::thread([program, file = file.string()] {
        std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return;
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
}

}  // namespace

void playAsync(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec))
        return;
    Player player;
    {
        std::lock_guard lock(playerLock());
        player = playerSlot();
    }
    if (player)
        player(file);
    else
        playWithProgram(file);
}

void setPlayer(Player player) {
    std::lock_guard lock(playerLock());
    playerSlot() = std::move(player);
}

}  // namespace platform::sound
