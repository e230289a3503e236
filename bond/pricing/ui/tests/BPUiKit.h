#pragma once

// What the pricing widget tests share: the bond service fixture with the
// pages' environment on the test's manager and manual clock, the
// inter-bank bonds and the pricing sectors in the cache, the message boxes
// recorded, a file picker and export host that answer, and the requests'
// look-ups.

#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "bond/analytics/ui/uZrCBAEnv.h"
#include "bond/base/tests/B1TestKit.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "export/writers/ExportHost.h"
#include "testkit/PelmoWire.h"

namespace bond::pricing::ui::test {

struct Box {
    std::string text, caption;
    base::ui::TZrB1BoxKind kind;
};

struct Host : exportwriters::IExportHost {
    std::vector<std::filesystem::path> opened;
    exportwriters::TMsgResult MessageBox(const std::string&, const std::string&, exportwriters::TMsgIcon,
                                         exportwriters::TMsgButtons) override {
        return exportwriters::TMsgResult::Yes;
    }
    void OpenDocument(const std::filesystem::path& AFile) override { opened.push_back(AFile); }
};

struct BPFixture : bond::test::BondServiceFixture {
    std::vector<Box> boxes;
    std::filesystem::path saveTo;
    Host host;

    void SetUp() override {
        BondServiceFixture::SetUp();
        for (const testkit::standin::Security& s : bond::test::BondUniverse())
            if (testkit::standin::kindOf(s) == testkit::standin::Kind::InterbankBond)
                context->bonds->security(s.code, s.name, testkit::standin::stockTypeOf(s));
        for (const testkit::standin::SectorRow& row : testkit::standin::makeSectors(bond::test::BondUniverse()))
            if (row.name == "固定利率债券" || row.name == "浮动利率债券" || row.name == "所有含权债券")
                context->bonds->sector(row.name, row.codes, true);
        base::ui::B1UiHooks().MessageBox = [this](QWidget*, const std::string& AText, const std::string& ACaption,
                                                  base::ui::TZrB1BoxKind AKind) {
            boxes.push_back({AText, ACaption, AKind});
            return true;
        };
        base::ui::B1UiHooks().SaveFile = [this](QWidget*, const base::ui::TZrB1SaveDialog&) { return saveTo; };
        exportwriters::SetExportHost(&host);
    }
    void TearDown() override {
        exportwriters::SetExportHost(nullptr);
        base::ui::ResetB1UiHooks();
        BondServiceFixture::TearDown();
    }
    analytics::ui::TCBAEnv BPEnv() {
        analytics::ui::TCBAEnv env;
        env.Context = context.get();
        env.Threads = Env();
        env.QMAThreads = Env();
        env.Clock = &clock;
        env.Now = [] { return std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} + std::chrono::hours(2); };
        return env;
    }
    std::vector<std::string> Sent(const std::string& AHead) const {
        std::vector<std::string> out;
        for (const auto& r : service.requests())
            if (r.command.rfind(AHead, 0) == 0)
                out.push_back(r.command);
        return out;
    }
    std::size_t Count(const std::string& AHead) const { return Sent(AHead).size(); }
    std::string Last(const std::string& AHead) const {
        const std::vector<std::string> all = Sent(AHead);
        return all.empty() ? std::string() : all.back();
    }
    bool Until(const std::function<bool()>& ACondition) {
        return PumpUntil([&] {
            QApplication::processEvents();
            return ACondition();
        });
    }
    // No worker at work but those waiting on the test's clock (a cached
    // curve tree waits before it asks for a newer one).
    bool Quiet() const { return manager->Running() == manager->Pausing(); }
    // Lets the workers and the event loop run out.
    void Settle() {
        Until([&] { return Quiet(); });
        for (int i = 0; i < 5; ++i) {
            manager->Window().pump();
            QApplication::processEvents();
        }
    }
    // A report of the service replaced by fixed rows.
    void Answer(const std::string& AReport, const std::vector<testkit::pelmo::Column>& AColumns,
                std::vector<std::vector<std::string>> ARows) {
        std::vector<std::string> names;
        for (const auto& c : AColumns)
            names.push_back(c.name);
        const std::string response = testkit::pelmo::reportAnswer(testkit::pelmo::encodeReport(3, AColumns, ARows));
        service.addReport(AReport, [names, response](const testkit::standin::BondCommand&) {
            return std::optional<testkit::standin::BondService::Report>({names, response});
        });
    }
};

}  // namespace bond::pricing::ui::test
