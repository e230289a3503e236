#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/sound/Sound.h"
#include "testkit/TempDir.h"

namespace {

TEST(Sound, PlaysExistingFilesThroughTheInstalledPlayer) {
    testkit::TempDir dir;
    const std::filesystem::path wav = dir.write("sound/sound.wav", "RIFF");
    std::vector<std::filesystem::path> played;
    platform::sound::setPlayer([&](const std::filesystem::path& f) { played.push_back(f); });
    platform::sound::playAsync(wav);
    platform::sound::playAsync(dir / "sound/missing.wav");
    platform::sound::playAsync({});
    platform::sound::setPlayer({});
    EXPECT_EQ(played, std::vector<std::filesystem::path>{wav});
}

}  // namespace
