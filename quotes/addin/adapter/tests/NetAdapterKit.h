/*
 * Turns what the adapter sends into short text lines that a test can compare with string literals,
 * in the order of sending. RecordingSink writes its line first, then passes the call on through
 * inner or answers by itself, and Take hands over the lines gathered since the previous Take.
 * AdapterFrame leads its widgets to whichever adapter a test has set in it. FieldNames replaces a
 * process-wide look-up for as long as it lives.
 */
#pragma once

// What the adapter's tests share: a recorder of what the adapter sends
// (type, parameters, widget, message), which can pass every call on to the
// real request service, and a frame whose request adapter is the real one.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quotedata/IZrHQSecurityNew.h"
#include "quotes/addin/adapter/HQRequestSink.h"
#include "quotes/addin/adapter/UHQNetAdapter.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/tests/FrameTestKit.h"

namespace quotes::addin::test {

class RecordingSink final : public IHQRequestSink {
public:
    // Calls go on to this sink when set; otherwise each history request
    // answers a new id.
    IHQRequestSink* inner = nullptr;
    // History lines start with "his", subscriptions with "sub", their end with "stop" and
    // registrations with "reg". SaveTavroData adds no line here; its data goes to saved.
    std::vector<std::string> calls;
    std::vector<hqcalc::TZrTavroData> saved;
    std::vector<std::int32_t> ids;
    std::int32_t nextId = 100;

    // Values are cut to whole numbers, so {20240101.0, 0.0} gives "[20240101,0]" and an empty list
    // gives "[]".
    static std::string Params(const std::vector<double>& p) {
        std::string s = "[";
        for (std::size_t i = 0; i < p.size(); ++i)
            s += (i ? "," : "") + std::to_string(static_cast<long long>(p[i]));
        return s + "]";
    }
    static std::string WidgetOf(::widgets::THQBaseWidget* w) { return w ? "@" + std::to_string(w->ID()) : "@-"; }

    std::int32_t Request_HisData(std::uint32_t AType, const std::vector<double>& AParams,
                                 ::widgets::THQBaseWidget* AWidget, quotedata::IHQRequestWidget* AAnswerTo,
                                 quotedata::IZrHQSecurityNew* AData, std::intptr_t ANotify,
                                 std::uint32_t AMsg) override {
        // The line is written before the call is passed on, so calls that inner causes come after
        // it. AAnswerTo and ANotify are not recorded, and a null AData just leaves the code off
        // the end.
        calls.push_back("his " + std::to_string(AType) + " " + Params(AParams) + " " + WidgetOf(AWidget) + " " +
                        std::to_string(AMsg) + (AData ? " " + AData->GetSecurityID() : std::string()));
        // Without inner the counter is raised before use, so the first request answers 101.
        const std::int32_t id =
            inner ? inner->Request_HisData(AType, AParams, AWidget, AAnswerTo, AData, ANotify, AMsg) : ++nextId;
        ids.push_back(id);
        return id;
    }
    std::int32_t Request_RealData(quotedata::IZrHQSecurityNew* AData, const std::vector<std::int32_t>& AIDs,
                                  ::widgets::THQBaseWidget* AWidget, quotedata::IHQRequestWidget* AAnswerTo,
                                  std::intptr_t ANotify, std::uint32_t AMsg) override {
        std::string s = "sub [";
        for (std::size_t i = 0; i < AIDs.size(); ++i)
            s += (i ? "," : "") + std::to_string(AIDs[i]);
        // Unlike a history request, a subscription needs a security: AData is read
        // unconditionally.
        calls.push_back(s + "] " + WidgetOf(AWidget) + " " + std::to_string(AMsg) + " " + AData->GetSecurityID());
        return inner ? inner->Request_RealData(AData, AIDs, AWidget, AAnswerTo, ANotify, AMsg) : 9999;
    }
    void TerminateRequest(quotedata::IZrHQSecurityNew* AData) override {
        calls.push_back("stop " + AData->GetSecurityID());
        if (inner)
            inner->TerminateRequest(AData);
    }
    void SetRequestObj(std::uint32_t AType, ::widgets::THQBaseWidget* AWidget, quotedata::IHQRequestWidget* AAnswerTo,
                       quotedata::IZrHQSecurityNew* AData, std::intptr_t ANotify, std::uint32_t AMsg) override {
        calls.push_back("reg " + std::to_string(AType) + " " + WidgetOf(AWidget) + " " + std::to_string(AMsg));
        if (inner)
            inner->SetRequestObj(AType, AWidget, AAnswerTo, AData, ANotify, AMsg);
    }
    void SaveTavroData(const hqcalc::TZrTavroData& AData) override {
        saved.push_back(AData);
        if (inner)
            inner->SaveTavroData(AData);
    }
    // Only calls is emptied; saved and ids go on growing over the whole test.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// A frame whose widgets reach the adapter under test.
class AdapterFrame final : public ::widgets::test::TestFrame {
public:
    ::widgets::IHQNetAdapter* GetNetAdapter() const override { return adapter; }
    THQNetAdapter* adapter = nullptr;
};

// Field names of the test's layouts: "NewPrice" 3, "Volume" 10, others by
// their digits.
class FieldNames {
public:
    FieldNames() {
        ::widgets::FrameGlobals().FieldIDByName = [](std::string_view n) -> std::int32_t {
            if (n == "NewPrice")
                return 3;
            if (n == "Volume")
                return 10;
            // The copy gives atoi the terminating zero that a string_view need not have. "7" gives
            // 7, and a name without leading digits gives 0.
            return std::atoi(std::string(n).c_str());
        };
    }
    // The hook is global, so it must be taken back here or it would stay in force for later tests.
    ~FieldNames() { ::widgets::FrameGlobals().FieldIDByName = nullptr; }
};

inline quotedata::CodeData CodeOf(const std::string& code) {
    quotedata::CodeData c;
    c.Clear();
    c.t = 1;
    c.SetZelmCode(code);
    return c;
}

}  // namespace quotes::addin::test
