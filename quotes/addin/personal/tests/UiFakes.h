#pragma once

#include <string>
#include <vector>

#include "core/contracts/tests/ContractFakes.h"
#include "outside/cache/ZrCache.h"
#include "quotes/addin/personal/PersonalUiHooks.h"

// What the dialogs' tests share: a context over a real cache, a session
// whose login server and aliases the test sets, a product-line user that
// records its new password, and the UI hooks recording boxes and addresses.
namespace personaltest {

struct Box {
    std::string text, caption;
    quotes::addin::personal::TZrBoxKind kind;
};

class Session : public zrfakes::Session {
public:
    std::string loginServer;
    std::string GetLoginServer() override { return loginServer; }
};

class User : public zrfakes::PlovanUser {
public:
    std::string title = "Tarsk", serverId, version = "2.1.0";
    std::vector<std::string> passwords;
    std::string GetApplicationTitle() override { return title; }
    std::string GetServerid() override { return serverId; }
    std::string GetLocalVersion() override { return version; }
    void SetPassword(const std::string& AValue) override { passwords.push_back(AValue); }
};

class Context : public zrfakes::BasicContext<IZrCache, Session> {
public:
    ZrPtr<IZrPagr> pagr;
    std::string caption = "Tarsk caption";
    ZrPtr<IZrPagr> GetPagr() override { return pagr; }
    std::string GetCaption() override { return caption; }
};

// A browser page that records what it is told.
using PagrPage = zrfakes::PagrPage;

// Hands out embedded pages and keeps them.
class Pagr : public TZrRefCounted, public IZrPagr {
public:
    std::vector<ZrPtr<PagrPage>> pages;
    ZrHandle GetApplicationHandle() override { return 0; }
    void SetApplicationHandle(ZrHandle) override {}
    ZrPtr<IZrPagrPage> GetPagrPage(IZrSession*, IZrMasterPage*) override { return nullptr; }
    ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession*, IZrMasterPage*, ZrHandle) override {
        pages.push_back(zrMake<PagrPage>());
        return pages.back();
    }
};

// Installs recording hooks; the answer to questions is `yes`.
struct RecordingHooks {
    std::vector<Box> boxes;
    std::vector<std::string> opened;
    std::string chosen;
    bool yes = true;
    RecordingHooks() {
        auto& h = quotes::addin::personal::PersonalUiHooks();
        h.MessageBox = [this](QWidget*, const std::string& t, const std::string& c,
                              quotes::addin::personal::TZrBoxKind k) {
            boxes.push_back({t, c, k});
            return yes;
        };
        h.OpenUrl = [this](const std::string& u) {
            opened.push_back(u);
            return true;
        };
        h.ChooseProgram = [this](QWidget*, const std::string&) { return chosen; };
    }
    ~RecordingHooks() { quotes::addin::personal::ResetPersonalUiHooks(); }
    std::string lastText() const { return boxes.empty() ? std::string() : boxes.back().text; }
};

inline ZrPtr<Context> makeContext() {
    auto ctx = zrMake<Context>();
    ctx->cache = zrMake<cachelib::TZrCache>();
    ctx->session = zrMake<Session>();
    return ctx;
}

}  // namespace personaltest
