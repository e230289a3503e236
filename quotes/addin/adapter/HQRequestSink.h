#pragma once

// What the frames' request adapters send through: the quote request service
// with the asking widget, the frame's notify window and the reply message
// beside each request. The application has one real sink over the request
// service; tests wrap it to see what was asked. Main thread only; the request
// service that the real sink forwards to checks it (platform::ThreadAffinity).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "hqcalc/uZrTavroTypes.h"
#include "platform/thread/ThreadAffinity.h"

namespace quotedata {
class IHQRequestWidget;
class IZrHQSecurityNew;
class TZrHQRequestDataImpl;
}  // namespace quotedata

namespace widgets {
class THQBaseWidget;
}

namespace quotes::addin {

// Reply messages handed on with every request.
inline constexpr std::uint32_t kMsgQuoteData = 2024;
inline constexpr std::uint32_t kMsgKLineData = 2025;

class IHQRequestSink {
public:
    virtual ~IHQRequestSink() = default;
    // The request id, 0 when nothing was sent. AAnswerTo is where the answer
    // goes (it stands for AWidget and is held weakly by the service).
    virtual std::int32_t Request_HisData(std::uint32_t AType, const std::vector<double>& AParams,
                                         ::widgets::THQBaseWidget* AWidget, quotedata::IHQRequestWidget* AAnswerTo,
                                         quotedata::IZrHQSecurityNew* AData, std::intptr_t ANotify,
                                         std::uint32_t AMsg) = 0;
    virtual std::int32_t Request_RealData(quotedata::IZrHQSecurityNew* AData, const std::vector<std::int32_t>& AIDs,
                                          ::widgets::THQBaseWidget* AWidget, quotedata::IHQRequestWidget* AAnswerTo,
                                          std::intptr_t ANotify, std::uint32_t AMsg) = 0;
    virtual void TerminateRequest(quotedata::IZrHQSecurityNew* AData) = 0;
    // Registers a pending request that an answer stored locally will meet.
    virtual void SetRequestObj(std::uint32_t AType, ::widgets::THQBaseWidget* AWidget,
                               quotedata::IHQRequestWidget* AAnswerTo, quotedata::IZrHQSecurityNew* AData,
                               std::intptr_t ANotify, std::uint32_t AMsg) = 0;
    // Stores a history answer as if it came from the server and tells the
    // widgets whose requests it meets.
    virtual void SaveTavroData(const hqcalc::TZrTavroData& AData) = 0;
};

// The real sink over the quote request service. A data object that is not
// the quote data layer's own is not sent (0).
class THQRequestDataSink final : public IHQRequestSink {
public:
    explicit THQRequestDataSink(ZrPtr<quotedata::TZrHQRequestDataImpl> ARequestData);
    ~THQRequestDataSink() override;

    std::int32_t Request_HisData(std::uint32_t AType, const std::vector<double>& AParams,
                                 ::widgets::THQBaseWidget* AWidget, quotedata::IHQRequestWidget* AAnswerTo,
                                 quotedata::IZrHQSecurityNew* AData, std::intptr_t ANotify,
                                 std::uint32_t AMsg) override;
    std::int32_t Request_RealData(quotedata::IZrHQSecurityNew* AData, const std::vector<std::int32_t>& AIDs,
                                  ::widgets::THQBaseWidget* AWidget, quotedata::IHQRequestWidget* AAnswerTo,
                                  std::intptr_t ANotify, std::uint32_t AMsg) override;
    void TerminateRequest(quotedata::IZrHQSecurityNew* AData) override;
    void SetRequestObj(std::uint32_t AType, ::widgets::THQBaseWidget* AWidget, quotedata::IHQRequestWidget* AAnswerTo,
                       quotedata::IZrHQSecurityNew* AData, std::intptr_t ANotify, std::uint32_t AMsg) override;
    void SaveTavroData(const hqcalc::TZrTavroData& AData) override;

    quotedata::TZrHQRequestDataImpl* RequestData() const { return FRequestData.get(); }

private:
    ZrPtr<quotedata::TZrHQRequestDataImpl> FRequestData;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin
