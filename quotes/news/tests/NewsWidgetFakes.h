#pragma once

// What the news widgets' tests share: a shared cache and the adapter as a
// widget sees it.

#include <map>
#include <string>
#include <vector>

#include "core/contracts/ICache.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "quotes/news/NewsRecords.h"

namespace newstest {

using quotes::news::IZrNimraNewsDataManage;
using quotes::news::TPublishNewsData;

struct Cache : TZrRefCounted, IZrCache {
    std::map<std::string, ZrPtr<IZrUnknown>> objects;
    ZrPtr<IZrUnknown> GetObject(const std::string& key) override {
        auto it = objects.find(key);
        return it == objects.end() ? nullptr : it->second;
    }
    void SetObject(const std::string& key, ZrPtr<IZrUnknown> value) override { objects[key] = value; }
    ZrPtr<IZrSecurity> GetSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSecurity> FindSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetSector(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetUserSectorRoot() override { return nullptr; }
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override { return nullptr; }
};

// The adapter as a widget sees it: records the calls, keeps the receivers.
struct FakeAdapter : TZrRefCounted, IZrNimraNewsDataManage {
    std::vector<std::string> calls;
    std::map<std::int32_t, TPublishNewsData> receivers;
    void AddNimraNewsWidget(const TPublishNewsData& r, std::int32_t& id) override {
        id = static_cast<std::int32_t>(receivers.size()) + 1;
        receivers[id] = r;
        calls.push_back("add " + std::to_string(id));
    }
    void RemoveNimraNewsWidget(std::int32_t id) override { calls.push_back("remove " + std::to_string(id)); }
    bool Subscibe(const std::string& s, std::int32_t id) override {
        calls.push_back("sub " + s + " " + std::to_string(id));
        return true;
    }
    bool DeSubscibe(const std::string& s, std::int32_t id) override {
        calls.push_back("desub " + s + " " + std::to_string(id));
        return true;
    }
};

// A browser page that records what it is told.
struct PagrPage : TZrRefCounted, IZrPagrPage {
    std::vector<std::string> navigated;
    std::string url;  // the page's address as the handler sees it
    bool shown = false, addressBar = false;
    std::string caption;
    int left = 0, top = 0, width = 0, height = 0;
    TZrBeforeUserNavigate before;
    TZrNavigateInNewPagrPage inNew;
    void Show() override { shown = true; }
    void Hide() override {}
    void BringToFront() override {}
    void Close() override {}
    ZrHandle GetPageHandle() override { return 0; }
    std::string GetPageCaption() override { return caption; }
    void SetPageCaption(const std::string& v) override { caption = v; }
    std::int32_t GetPageLeft() override { return left; }
    void SetPageLeft(std::int32_t v) override { left = v; }
    std::int32_t GetPageTop() override { return top; }
    void SetPageTop(std::int32_t v) override { top = v; }
    std::int32_t GetPageWidth() override { return width; }
    void SetPageWidth(std::int32_t v) override { width = v; }
    std::int32_t GetPageHeight() override { return height; }
    void SetPageHeight(std::int32_t v) override { height = v; }
    void SwitchLanguage() override {}
    std::string GetURL() override { return url; }
    std::string GetSessionID() override { return {}; }
    void SetSessionID(const std::string&) override {}
    ZrPtr<IZrMasterPage> GetMasterPage() override { return nullptr; }
    std::string GetModule() override { return {}; }
    void SetModule(const std::string&) override {}
    std::string GetZelmCode() override { return {}; }
    void SetZelmCode(const std::string&) override {}
    bool GetDisableRightButton() override { return false; }
    void SetDisableRightButton(bool) override {}
    bool GetIsBindInputEvents() override { return false; }
    void SetIsBindInputEvents(bool) override {}
    TZrBeforeUserNavigate GetOnBeforeUserNavigate() override { return before; }
    void SetOnBeforeUserNavigate(TZrBeforeUserNavigate v) override { before = std::move(v); }
    TZrNavigateInNewPagrPage GetOnNavigateInNewPagrPage() override { return inNew; }
    void SetOnNavigateInNewPagrPage(TZrNavigateInNewPagrPage v) override { inNew = std::move(v); }
    TZrNavigateComplete2 GetOnNavigateComplete2() override { return {}; }
    void SetOnNavigateComplete2(TZrNavigateComplete2) override {}
    TZrKeyDownEvent GetOnKeyDown() override { return {}; }
    void SetOnKeyDown(TZrKeyDownEvent) override {}
    TZrCloseQueryEvent GetOnPageCloseQuery() override { return {}; }
    void SetOnPageCloseQuery(TZrCloseQueryEvent) override {}
    std::int32_t ShowModal() override { return 0; }
    void* GetOleObject() override { return nullptr; }
    bool GetAddressBarVisible() override { return addressBar; }
    void SetAddressBarVisible(bool v) override { addressBar = v; }
    void Navigate(const std::string& u) override {
        navigated.push_back(u);
        url = u;
    }
    void Next() override {}
    void Back() override {}
    void Home() override {}
    bool GetNextEnable() override { return false; }
    bool GetBackEnable() override { return false; }
    TZrNotifyEvent GetCommandStateChanged() override { return {}; }
    void SetCommandStateChanged(TZrNotifyEvent) override {}

    // Runs the page's before-navigate handler as the browser would.
    struct Outcome {
        bool cancel = false;
        bool session = true;
    };
    Outcome navigate(const std::string& to) {
        Outcome o;
        std::string u = to, module, code, headers;
        if (before)
            before(this, u, module, code, headers, o.cancel, o.session);
        return o;
    }
};

struct Pagr : TZrRefCounted, IZrPagr {
    std::vector<ZrPtr<PagrPage>> pages;
    ZrHandle GetApplicationHandle() override { return 0; }
    void SetApplicationHandle(ZrHandle) override {}
    ZrPtr<IZrPagrPage> GetPagrPage(IZrSession*, IZrMasterPage*) override {
        pages.push_back(zrMake<PagrPage>());
        return pages.back();
    }
    ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession*, IZrMasterPage*, ZrHandle) override { return nullptr; }
};

// The quotes page's command entry: records the commands.
struct HQCommand : TZrRefCounted, IHQGlobalCommand {
    int forms = 0;
    std::vector<std::string> commands;
    bool IsHQFormCreated() override { return forms > 0; }
    bool CreateHQForm() override {
        ++forms;
        return true;
    }
    void DoHQCommand(const std::string& c, const std::vector<ZrVariant>& params) override {
        std::string line = c;
        for (const ZrVariant& p : params)
            if (const auto* s = std::get_if<std::string>(&p))
                line += " " + *s;
        commands.push_back(line);
    }
    ZrVariant GetHQInfo(const std::string&, const std::vector<ZrVariant>&) override { return {}; }
};

// A context with browser pages and a caption.
struct NewsContext : zrfakes::Context {
    ZrPtr<Pagr> pagr = zrMake<Pagr>();
    ZrPtr<IZrPagr> GetPagr() override { return pagr; }
    std::string GetCaption() override { return "Tarsk"; }
};

}  // namespace newstest
