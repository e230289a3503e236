/*
 * Fakes that stand in for the services around a news widget, so that a test can set what the
 * widget reads and inspect what it calls. NewsContext hands out the browser pages, Cache holds
 * shared objects by key, and FakeAdapter and HQCommand log calls as short text lines in the order
 * they arrive. A test compares those lines or calls a kept receiver to play the adapter.
 */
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

// Only GetObject is backed by data, and an unknown key gives null. The security and sector lookups
// return null, so a test that needs a security must supply it another way.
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
    // Ids run from 1 and are not reused, because removal leaves the receiver in the map.
    void AddNimraNewsWidget(const TPublishNewsData& r, std::int32_t& id) override {
        id = static_cast<std::int32_t>(receivers.size()) + 1;
        receivers[id] = r;
        calls.push_back("add " + std::to_string(id));
    }
    // Only logs the call; the receiver stays, so a test can still deliver to an id after its
    // removal.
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

using PagrPage = zrfakes::PagrPage;
using Pagr = zrfakes::Pagr;

// The quotes page's command entry: records the commands.
struct HQCommand : TZrRefCounted, IHQGlobalCommand {
    int forms = 0;
    std::vector<std::string> commands;
    // False until the first CreateHQForm call, so a test can see whether a caller creates the form
    // before sending commands.
    bool IsHQFormCreated() override { return forms > 0; }
    bool CreateHQForm() override {
        ++forms;
        return true;
    }
    // Logs the command and its string parameters, separated by blanks. Parameters of other types
    // are left out: "X" with "a" and the number 5 is logged as "X a".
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
    // Kept under its concrete type, so a test can read the opened pages from the same object that
    // GetPagr returns.
    ZrPtr<Pagr> pagr = zrMake<Pagr>();
    ZrPtr<IZrPagr> GetPagr() override { return pagr; }
    std::string GetCaption() override { return "Tarsk"; }
};

}  // namespace newstest
