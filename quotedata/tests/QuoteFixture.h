#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log/AppLogs.h"
#include "hqcalc/TradingPeriods.h"
#include "platform/paths/Paths.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/QuoteDataHost.h"
#include "testkit/TempDir.h"

namespace quotedata::test {

// Records every message box and answers from a queue (OK / Cancel when it is
// empty).
class RecordingMessageBox : public IQuoteMessageBox {
public:
    struct Shown {
        std::string text, caption;
        TMsgIcon icon;
        TMsgButtons buttons;
    };
    TMsgResult ShowMessageBox(const std::string& AText, const std::string& ACaption, TMsgIcon AIcon,
                              TMsgButtons AButtons) override {
        shown.push_back({AText, ACaption, AIcon, AButtons});
        if (answers.empty())
            return AButtons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::Cancel;
        TMsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    std::vector<Shown> shown;
    std::deque<TMsgResult> answers;
};

class ManualQuoteClock : public IQuoteClock {
public:
    ManualQuoteClock(TDateTime ANow, std::int32_t AOffset) : now(ANow), offset(AOffset) {}
    TDateTime Now() override { return now; }
    std::int32_t StandardOffsetHours() override { return offset; }
    TDateTime now;
    std::int32_t offset;
};

// A stock-type map that knows every ".SH" code: A shares in the "stock"
// history folder.
class ShMap final : public TZrRefCounted, public IZrHQSecurityManager, public IZrHQSecurityInfo {
public:
    ZrPtr<IZrHQSecurityInfo> GetSecurityInfo(const std::string& code) override {
        if (code.size() < 3 || code.compare(code.size() - 3, 3, ".SH") != 0)
            return nullptr;
        return ZrPtr<IZrHQSecurityInfo>(this);
    }
    std::string GetHQTypeByID(std::int32_t) override { return "A"; }
    std::int32_t GetHQTypeIDByName(const std::string&) override { return 1; }
    std::int32_t GetHQMarketOpenByID(std::int32_t) override { return 930; }
    std::int32_t GetHQMarketCleanByID(std::int32_t) override { return clean; }
    std::int32_t GetHQMarketCloseByID(std::int32_t) override { return 1500; }
    std::string GetZelmCode() override { return ""; }
    std::string GetStockCode() override { return ""; }
    std::string GetStockName() override { return ""; }
    std::string GetStockType() override { return "A"; }
    char16_t GetListStatus() override { return u'L'; }
    std::string GetExchange() override { return ".SH"; }
    std::string GetHQType() override { return "A"; }
    std::int32_t GetHQTypeID() override { return 1; }
    std::string GetIndexCode() override { return ""; }
    std::string GetdefaultSector() override { return ""; }
    std::int32_t GetMarketClean() override { return clean; }
    std::int32_t GetMarketOpen() override { return 930; }
    std::int32_t GetMarketClose() override { return 1500; }
    std::string GetHisDir() override { return "stock"; }
    void SetHisDir(const std::string&) override {}
    std::string GetCity() override { return ""; }
    void SetCity(const std::string&) override {}
    hqcalc::TArrayMarketTimeSep GetMarketTimeSep() override { return {930, 1130, 1300, 1500}; }
    void SetMarketTimeSep(const hqcalc::TArrayMarketTimeSep&) override {}
    bool GetUseOwnMarketTimeSep() override { return false; }
    void SetUseOwnMarketTimeSep(bool) override {}
    hqcalc::TArrayDateTime GetMarketTimeSepDateTime() override {
        return hqcalc::MarketTimeSepToDateTimes(GetMarketTimeSep());
    }
    void SetKLineHisVolumeDiv(double) override {}
    double GetKLineHisVolumeDiv() override { return 1; }
    void SetKLineRealTimeVolumeDiv(double) override {}
    double GetKLineRealTimeVolumeDiv() override { return 1; }

    std::int32_t clean = 835;  // the clean-up time, hhmm
};

// A temporary installation (its etc/ holds the fixture files a test writes)
// and user folder, the application log inside it.
class QuoteDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::paths::setInstallRoot(dir / "install");
        platform::paths::setUserDir(dir / "user");
        AppLog::SetFolder(dir / "user/log");
    }
    void TearDown() override {
        AppLog::SetFolder({});
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
    }
    // Writes a file of the installation's etc folder; returns its path.
    std::filesystem::path Etc(std::string_view rel, std::string_view text) {
        return dir.write("install/etc/" + std::string(rel), text);
    }
    // Everything the application log holds.
    std::string AppLogText() const {
        std::string all;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir / "user/log", ec))
            all += dir.read(std::filesystem::relative(e.path(), dir.path()).string());
        return all;
    }

    testkit::TempDir dir;
};

}  // namespace quotedata::test
