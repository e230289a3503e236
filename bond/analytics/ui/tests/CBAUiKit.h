#pragma once

// What the convertible-bond widget tests share: the bond service fixture
// with the frames' environment on the test's manager and manual clock, the
// message boxes recorded, the convertibles in the cache, and the requests'
// look-ups.

#include <QApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "bond/analytics/ui/uZrCBAEnv.h"
#include "bond/base/tests/B1TestKit.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1UiHooks.h"

namespace bond::analytics::ui::test {

struct Box {
    std::string text, caption;
    base::ui::TZrB1BoxKind kind;
};

struct CBAFixture : bond::test::BondServiceFixture {
    std::vector<Box> boxes;
    bool answerYes = true;

    void SetUp() override {
        BondServiceFixture::SetUp();
        // The convertibles the cache knows: the stand-in's first few.
        std::vector<std::string> codes;
        for (const testkit::standin::Security& s : bond::test::BondUniverse())
            if (testkit::standin::kindOf(s) == testkit::standin::Kind::Convertible && codes.size() < 40) {
                context->bonds->security(s.code, s.name, "K");
                codes.push_back(s.code);
            }
        context->bonds->security("600000.SH", "浦发银行", "A");
        // 110003.SH first, as the sector file lists it.
        std::stable_partition(codes.begin(), codes.end(), [](const std::string& c) { return c == "110003.SH"; });
        context->bonds->byId[base::kB1ConvertibleSectorID] = ZrPtr<IZrSector>(new fakes::Sector("可转债", codes, true));
        base::ui::B1UiHooks().MessageBox = [this](QWidget*, const std::string& AText, const std::string& ACaption,
                                                  base::ui::TZrB1BoxKind AKind) {
            boxes.push_back({AText, ACaption, AKind});
            return answerYes;
        };
    }
    void TearDown() override {
        base::ui::ResetB1UiHooks();
        BondServiceFixture::TearDown();
    }
    TCBAEnv CBAEnv() {
        TCBAEnv env;
        env.Context = context.get();
        env.Threads = Env();
        env.QMAThreads = Env();
        env.Clock = &clock;
        // 2026-12-29 10:30 on the servers' clock.
        env.Now = [] {
            return std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} + std::chrono::hours(2) +
                   std::chrono::minutes(30);
        };
        return env;
    }
    std::size_t Count(const std::string& AHead) const {
        std::size_t n = 0;
        for (const auto& r : service.requests())
            n += r.command.rfind(AHead, 0) == 0;
        return n;
    }
    std::string Last(const std::string& AHead) const {
        const auto all = service.requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->command.rfind(AHead, 0) == 0)
                return it->command;
        return {};
    }
    // Pumps the manager and Qt's events until the condition holds.
    bool Until(const std::function<bool()>& ACondition) {
        return PumpUntil([&] {
            QApplication::processEvents();
            return ACondition();
        });
    }
};

}  // namespace bond::analytics::ui::test
