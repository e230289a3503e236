#pragma once

// What the tests of code relations, layouts, menus and persistence share: a
// request adapter and a data object that record what they are asked, a
// frame that offers them, and a widget that counts its code and data events.

#include "quotedata/IZrHQSecurityNew.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <string>
#include <vector>

namespace widgets::test {

class NetAdapterDouble : public IHQNetAdapter {
public:
    void FireRequests(bool force, bool subscribeOnly) override {
        log.push_back(std::string("fire:") + (force ? "1" : "0") + (subscribeOnly ? "1" : "0"));
    }
    void SubscribeData(THQBaseWidget* w) override { log.push_back("sub:" + std::to_string(w->ID())); }
    void SubscribeData(IZrHQSecurityNew*, const std::vector<std::int32_t>&, std::uint32_t id) override {
        log.push_back("subdata:" + std::to_string(id));
    }
    void UnSubscribeData(THQBaseWidget* w) override { log.push_back("unsub:" + std::to_string(w->ID())); }
    void UnSubscribeData(IZrHQSecurityNew*) override { log.push_back("unsubdata"); }
    void ProcessObjRequest(THQBaseWidget* w) override { log.push_back("req:" + std::to_string(w->ID())); }
    void ProcessSubObjRequest(THQBaseWidget* w) override { log.push_back("subreq:" + std::to_string(w->ID())); }
    std::vector<THQBaseWidget*> GetLastVisibleObjects() override { return {}; }
    bool Disable() const override { return disabled; }
    void SetDisable(bool v) override { disabled = v; }

    std::vector<std::string> log;
    bool disabled = false;
};

class DataObjectDouble : public IZrHQSecurityNew {
public:
    std::string GetSecurityID() override { return code; }
    void SetSecurityID(const std::string& c) override { code = c; }
    std::string GetGUID() override { return "guid"; }
    std::string code;
};

class PageFrame : public TestFrame {
public:
    IHQNetAdapter* GetNetAdapter() const override { return const_cast<NetAdapterDouble*>(&net); }
    bool IsFreePad() const override { return freePad; }
    NetAdapterDouble net;
    bool freePad = false;
};

// Counts code changes and data updates; `onData` runs inside OnDataUpdate.
class CodeProbe : public Probe {
public:
    using Probe::Probe;
    std::string_view ClassName() const override { return className; }
    void OnChangeCode() override {
        ++codeChanges;
        Probe::OnChangeCode();
    }
    void OnDataUpdate(bool self) override {
        Probe::OnDataUpdate(self);
        if (onData)
            onData();
    }
    int codeChanges = 0;
    std::string className = "CodeProbe";
    std::function<void()> onData;
};

inline quotedata::CodeData codeOf(const std::string& code) {
    quotedata::CodeData c;
    c.Clear();
    c.t = 1;
    c.SetZelmCode(code);
    return c;
}

}  // namespace widgets::test
