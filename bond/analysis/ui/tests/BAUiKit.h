#pragma once

// What the bond-analysis widget tests share: the bond service fixture with
// the frames' environment on the test's manager and clock, the inter-bank
// bonds in the cache under a bond sector tree, the message boxes recorded,
// and the requests' look-ups.

#include <QApplication>
#include <QLineEdit>
#include <string>
#include <vector>

#include "bond/analysis/ui/ufrmBABaseFrame.h"
#include "bond/base/tests/B1TestKit.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "testkit/Paths.h"

namespace bond::analysis::ui::test {

struct BAFixture : bond::test::BondServiceFixture {
    std::vector<std::string> boxes;
    std::vector<std::string> bonds;  // the inter-bank bonds the cache knows
    std::vector<std::string> names;
    std::filesystem::path saveAs;

    void SetUp() override {
        BondServiceFixture::SetUp();
        for (const testkit::standin::Security& s : bond::test::BondUniverse())
            if (testkit::standin::kindOf(s) == testkit::standin::Kind::InterbankBond && bonds.size() < 12) {
                context->bonds->security(s.code, s.name, "Z");
                bonds.push_back(s.code);
                names.push_back(s.name);
            }
        context->bonds->security("600000.SH", "浦发银行", "A");
        // 债券 → 利率债 → 固定利率债券 (the first six), 浮动利率债券; 转债类 → 可转债; 回购类.
        fakes::Sector* root = context->bonds->sector("债券", {}, true, 1);
        auto* rates = root->add(ZrPtr<fakes::Sector>(new fakes::Sector("利率债", {}, true, 2)));
        const TStringList fixed(bonds.begin(), bonds.begin() + 6);
        rates->add(ZrPtr<fakes::Sector>(new fakes::Sector("固定利率债券", fixed, true)));
        rates->add(ZrPtr<fakes::Sector>(new fakes::Sector("浮动利率债券", {bonds[6], bonds[7]}, true)));
        auto* cb = root->add(ZrPtr<fakes::Sector>(new fakes::Sector("转债类", {}, true, 2)));
        cb->add(ZrPtr<fakes::Sector>(new fakes::Sector("可转债", {}, true)));
        root->add(ZrPtr<fakes::Sector>(new fakes::Sector("回购类", {}, true, 2)));
        context->bonds->sector("固定利率债券", fixed, true);
        context->bonds->sector("浮动利率债券", {bonds[6], bonds[7]}, true);
        // A user's sector: a bond, a share and a code nobody knows.
        context->bonds->sector("我的债券", {bonds[0], "600000.SH", "999999.IB"}, false);
        base::ui::B1UiHooks().MessageBox = [this](QWidget*, const std::string& AText, const std::string&,
                                                  base::ui::TZrB1BoxKind) {
            boxes.push_back(AText);
            return true;
        };
        base::ui::B1UiHooks().SaveFile = [this](QWidget*, const base::ui::TZrB1SaveDialog&) { return saveAs; };
    }
    void TearDown() override {
        base::ui::ResetB1UiHooks();
        BondServiceFixture::TearDown();
    }
    TBAEnv BAEnv() {
        TBAEnv env;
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
    std::string Entry(int i) const { return bonds[std::size_t(i)] + "[" + names[std::size_t(i)] + "]"; }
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
    bool Until(const std::function<bool()>& ACondition) {
        return PumpUntil([&] {
            QApplication::processEvents();
            return ACondition();
        });
    }
    // Picks items into a slot edit as the picker does.
    static void Type(QLineEdit* AEdit, const std::string& AText) { AEdit->setText(QString::fromStdString(AText)); }
    // Where the tests leave their pictures.
    static std::filesystem::path PictureFolder() {
        const std::filesystem::path d = testkit::binDir().parent_path() / "bond-analysis";
        std::filesystem::create_directories(d);
        return d;
    }
};

}  // namespace bond::analysis::ui::test
