#pragma once

#include <filesystem>
#include <functional>

// Sound files played without waiting for them to end, so that an alert
// never holds up its caller. Thread-safe.
namespace platform::sound {

// Starts playing a WAV file and returns at once; a missing file plays
// nothing. A sound still playing is not stopped.
void playAsync(const std::filesystem::path& file);

// Who plays the sound: called by playAsync on the caller's thread with an
// existing file, and expected not to block. An empty player restores the
// default, which runs the desktop's sound player program ("paplay",
// "pw-play" or "aplay", the first found on PATH) on the file without a shell,
// and plays nothing when none is installed. Tests install a recorder.
using Player = std::function<void(const std::filesystem::path& file)>;
void setPlayer(Player player);

}  // namespace platform::sound
