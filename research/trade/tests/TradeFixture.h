#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/msgwin/MsgTarget.h"
#include "research/trade/uZrTADefine.h"
#include "research/trade/uZrTAUserAssociate.h"
#include "testkit/TempDir.h"

namespace research::trade::testing {

// An Ed25519 key pair: packages signed with it verify under its public key.
struct TestSigningKey {
    TestSigningKey();
    std::string Sign(const std::string& AData) const;
    std::string PublicPem;
    std::string PrivateRaw;
};

// A catalogue: the InstallPath element and the given items of each type.
std::string CatalogueXml(const std::string& AStockItems, const std::string& AFutureItems = {},
                         const std::string& AExtra = {});
// A zip archive of (name, bytes) entries.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& AEntries);

// A temporary user folder, the integration's debug log on and cleared, and
// a launcher that records what it would start.
class TradeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TZrTADefine> Define(const std::string& AXml, std::optional<std::string> AOEM = std::nullopt,
                                        std::vector<std::pair<std::string, std::string>> AOEMInfo = {},
                                        bool AHasOEMInfo = false);
    // The environment of a test: the recording launcher, the key, the
    // notices kept in Notices.
    TZrTAEnvironment Environment();
    bool LogHas(const std::string& APart) const;
    // Makes an application look installed: its program and its icon.
    void FakeInstalled(TZrTATradeItem* AItem, int AAppID);

    testkit::TempDir dir{"trade"};
    std::filesystem::path user;
    TestSigningKey key;
    std::filesystem::path keyFile;
    struct Started {
        std::filesystem::path program;
        std::vector<std::string> args;
    };
    std::vector<Started> started;
    std::vector<std::string> notices;
    std::string role = "S1";
};

// A settings window for tests: records the notices it gets and installs on
// 2034, pumped by the test's thread.
class RecordingForm : public ITradeFormMessages {
public:
    RecordingForm() = default;
    void TradeFormMessage(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam) override;
    TZrTAFormLink Link() { return {Target.handle(), Weak.ref()}; }
    // Pumps until AWhat holds (or the time runs out).
    bool PumpUntil(const std::function<bool()>& AWhat);
    int Count(int AMessage) const;

    platform::MsgTarget Target;
    std::vector<std::pair<int, TZrAssociateItemPtr>> Got;
    std::vector<std::int32_t> Progress;
    platform::WeakFactory<ITradeFormMessages> Weak{this};
};

}  // namespace research::trade::testing
