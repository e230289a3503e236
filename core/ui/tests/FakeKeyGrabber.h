#pragma once

// A key grabber for tests: it grabs every key but those the test refuses,
// keeps what it holds, and presses a held key on request.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/ZrKeyGrabber.h"

namespace coretest {

class FakeKeyGrabber : public core::IZrKeyGrabber {
public:
    struct Held {
        core::TZrGrabKey Key;
        TPressed Pressed;
    };

    int Grab(const core::TZrGrabKey& AKey, TPressed APressed, std::string& AReason) override {
        if (std::find(Refused.begin(), Refused.end(), AKey) != Refused.end()) {
            AReason = "another program holds it";
            return 0;
        }
        Grabs.emplace(++LastId, Held{AKey, std::move(APressed)});
        return LastId;
    }
    bool Ungrab(int AGrabId) override { return Grabs.erase(AGrabId) == 1; }

    // Presses the key as the desktop would: the grab holding it hears it.
    bool Press(const core::TZrGrabKey& AKey) {
        for (auto& [id, held] : Grabs)
            if (held.Key == AKey) {
                const TPressed pressed = held.Pressed;
                pressed();
                return true;
            }
        return false;
    }
    bool Holds(const core::TZrGrabKey& AKey) const {
        return std::any_of(Grabs.begin(), Grabs.end(), [&](const auto& g) { return g.second.Key == AKey; });
    }

    std::vector<core::TZrGrabKey> Refused;
    std::map<int, Held> Grabs;
    int LastId = 0;
};

}  // namespace coretest
