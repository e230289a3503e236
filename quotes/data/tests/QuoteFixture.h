#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log/AppLogs.h"
#include "platform/paths/Paths.h"
#include "quotes/data/QuoteDataHost.h"
#include "testkit/TempDir.h"

namespace quotes::data::test {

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

}  // namespace quotes::data::test
