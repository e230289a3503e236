#pragma once

// What the pad's tests share: a principal with a set of rights, recording
// dialogs and window host, and a temporary installation with a user folder.

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/contracts/ISession.h"
#include "core/log/AppLogs.h"
#include "pad/CompositeWidgetsMgr.h"
#include "pad/PadHost.h"
#include "testkit/TempDir.h"

namespace pad::testing {

class Principal : public TZrRefCounted, public IZrPrincipal {
public:
    std::set<std::string> rights;
    std::vector<std::string> asked;
    bool IsAuthorized(const std::string& AFunctionID) override {
        asked.push_back(AFunctionID);
        return rights.contains(AFunctionID);
    }
    std::int32_t GetUserFunctionCount() override { return 0; }
    TZrUserFunction GetUserFunction(std::int32_t) override { return {}; }
    ZrPtr<IZrUser> GetUser() override { return nullptr; }
    std::int32_t GetServerDate() override { return 20260101; }
};

// Records every box; answers from the queues (Yes / Ok by default).
class Dialogs : public IPadDialogs {
public:
    struct Box {
        std::string text, caption;
        TPadMsgButtons buttons;
    };
    std::vector<Box> boxes;
    std::deque<TPadMsgResult> answers;
    // Each entry is one try at the input box: a text, or nullopt to cancel.
    std::deque<std::optional<std::string>> inputs;
    std::optional<std::string> saveName, openName;

    TPadMsgResult MessageBox(const std::string& AText, const std::string& ACaption, TPadMsgIcon,
                             TPadMsgButtons AButtons) override {
        boxes.push_back({AText, ACaption, AButtons});
        if (!answers.empty()) {
            const TPadMsgResult r = answers.front();
            answers.pop_front();
            return r;
        }
        return AButtons == TPadMsgButtons::YesNo ? TPadMsgResult::Yes : TPadMsgResult::Ok;
    }
    std::optional<std::string> InputQuery(const std::string&, const std::string&, const std::string&,
                                          const std::function<bool(const std::string&)>& AValidate) override {
        while (!inputs.empty()) {
            std::optional<std::string> v = inputs.front();
            inputs.pop_front();
            if (!v || AValidate(*v))
                return v;
        }
        return std::nullopt;
    }
    std::optional<std::string> SaveFileName(const std::string&, const std::string&, const std::string&) override {
        return saveName;
    }
    std::optional<std::string> OpenFileName(const std::string&, const std::string&) override { return openName; }

    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const Box& b : boxes)
            t.push_back(b.text);
        return t;
    }
};

class Audit : public IPadAudit {
public:
    std::vector<std::pair<std::string, std::string>> records;  // key, first value
    void WriteAuditLog(const std::string& AKey, const std::vector<std::string>&,
                       const std::vector<std::string>& AValues) override {
        records.emplace_back(AKey, AValues.empty() ? std::string() : AValues.front());
    }
};

// Windows are plain tokens here; their placement lives in a map.
class WindowHost : public IPadWindowHost {
public:
    std::map<QWidget*, TWindowPlacement> placements;
    std::vector<QWidget*> freed;
    std::map<QWidget*, std::string> frameDirs;
    bool GetWindowPlacement(QWidget* AForm, TWindowPlacement& APlacement) override {
        const auto it = placements.find(AForm);
        if (it == placements.end())
            return false;
        APlacement = it->second;
        return true;
    }
    bool SetWindowPlacement(QWidget* AForm, const TWindowPlacement& APlacement) override {
        placements[AForm] = APlacement;
        return true;
    }
    void FreeWindow(QWidget* AForm) override { freed.push_back(AForm); }
    void SetFrameConfigPath(QWidget* AForm, const std::string& AView, const std::string& APage) override {
        frameDirs[AForm] = AView + "/" + APage;
    }
    bool GetFrameCurrentPage(QWidget*, quotedata::CodeData&, quotedata::PageData&) override { return false; }
};

inline QWidget* FakeWindow(std::uintptr_t n) { return reinterpret_cast<QWidget*>(n * 16); }

// Two monitors side by side: 1920 x 1080 at 0,0 and 1280 x 1024 at 1920,0.
inline TMultipleMonitorInfo TwoMonitors() {
    return {{gfx::rectXYWH(0, 0, 1920, 1080), gfx::rectXYWH(0, 0, 1920, 1040)},
            {gfx::rectXYWH(1920, 0, 1280, 1024), gfx::rectXYWH(1920, 0, 1280, 984)}};
}

// A temporary installation: etc/HQ (system FPConfig.xml), etc/HQ/Views and
// etc/HQ/Frame, and a user folder with Config and Config/Views.
struct Installation {
    testkit::TempDir tmp{"pad"};
    // The pad's log lines go to the test's folder, never the user's.
    Installation() { AppLog::SetFolder(tmp / "log"); }
    ~Installation() { AppLog::SetFolder({}); }
    std::filesystem::path etcHQ() const { return tmp / "etc/HQ"; }
    std::filesystem::path sysViews() const { return tmp / "etc/HQ/Views"; }
    std::filesystem::path frames() const { return tmp / "etc/HQ/Frame"; }
    std::filesystem::path userConfig() const { return tmp / "user/Config"; }
    std::filesystem::path userViews() const { return tmp / "user/Config/Views"; }
};

}  // namespace pad::testing
