#pragma once

// What the bond-quote tests share: the bond fixture (the stand-in service,
// the context and a manager on a manual clock) with the quotes' thread
// manager over that manager.

#include <memory>

#include "bond/base/tests/B1TestKit.h"
#include "bond/quotes/uZrBQDataThread.h"

namespace bond::quotes::test {

struct BQServiceFixture : bond::test::BondServiceFixture {
    std::unique_ptr<TZrBQThreadManager> bq;
    void SetUp() override {
        BondServiceFixture::SetUp();
        bq = std::make_unique<TZrBQThreadManager>(*manager);
    }
    void TearDown() override {
        bq.reset();
        BondServiceFixture::TearDown();
    }
    // The commands the service was asked, oldest first, those that begin so.
    std::vector<std::string> Commands(const std::string& AHead = "") const {
        std::vector<std::string> c;
        for (const auto& r : service.requests())
            if (r.command.rfind(AHead, 0) == 0)
                c.push_back(r.command);
        return c;
    }
};

}  // namespace bond::quotes::test
