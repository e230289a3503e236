/*
 * Forwards the quote frames' requests to the quote request service, after turning the data object
 * into the request-side type that the service takes. With no service, or with a data object of
 * another type, nothing goes out. Pending registrations and locally stored answers go to the
 * service's callback object instead of the service itself, so both meet in the same place.
 */
#include "quotes/addin/adapter/HQRequestSink.h"

#include "quotedata/IZrHQRequestTarget.h"
#include "quotedata/IZrHQSecurityNew.h"
#include "quotedata/uZrHQRequestDataImpl.h"

namespace quotes::addin {

namespace {

// The cast goes by the object's real type and gives null for a null pointer too, so callers need
// one test for both cases.
quotedata::IZrHQRequestSecurity* RequestSecurity(quotedata::IZrHQSecurityNew* AData) {
    return dynamic_cast<quotedata::IZrHQRequestSecurity*>(AData);
}

}  // namespace

THQRequestDataSink::THQRequestDataSink(ZrPtr<quotedata::TZrHQRequestDataImpl> ARequestData)
    : FRequestData(std::move(ARequestData)) {}

THQRequestDataSink::~THQRequestDataSink() = default;

std::int32_t THQRequestDataSink::Request_HisData(std::uint32_t AType, const std::vector<double>& AParams,
                                                 ::widgets::THQBaseWidget*, quotedata::IHQRequestWidget* AAnswerTo,
                                                 quotedata::IZrHQSecurityNew* AData, std::intptr_t ANotify,
                                                 std::uint32_t AMsg) {
    FThread.check();
    quotedata::IZrHQRequestSecurity* sec = RequestSecurity(AData);
    if (!FRequestData || !sec)
        return 0;
    // The service takes the message before the notify handle, the reverse of this method's own
    // order. Both are integers, so a swap would still compile.
    return FRequestData->Request_HisData(AType, AParams, AMsg, ANotify, sec, AAnswerTo);
}

std::int32_t THQRequestDataSink::Request_RealData(quotedata::IZrHQSecurityNew* AData,
                                                  const std::vector<std::int32_t>& AIDs, ::widgets::THQBaseWidget*,
                                                  quotedata::IHQRequestWidget* AAnswerTo, std::intptr_t ANotify,
                                                  std::uint32_t AMsg) {
    FThread.check();
    quotedata::IZrHQRequestSecurity* sec = RequestSecurity(AData);
    if (!FRequestData || !sec)
        return 0;
    return FRequestData->Request_RealData(sec, AIDs, AMsg, ANotify, AAnswerTo);
}

void THQRequestDataSink::TerminateRequest(quotedata::IZrHQSecurityNew* AData) {
    if (quotedata::IZrHQRequestSecurity* sec = RequestSecurity(AData); FRequestData && sec)
        FRequestData->TerminateRequest(sec);
}

void THQRequestDataSink::SetRequestObj(std::uint32_t AType, ::widgets::THQBaseWidget*,
                                       quotedata::IHQRequestWidget* AAnswerTo, quotedata::IZrHQSecurityNew* AData,
                                       std::intptr_t ANotify, std::uint32_t AMsg) {
    FThread.check();
    if (quotedata::IZrHQRequestSecurity* sec = RequestSecurity(AData); FRequestData && sec)
        FRequestData->CallBack()->SetRequestObj(AType, AMsg, ANotify, sec, AAnswerTo);
}

// A stored answer comes without a data object, so the service pointer is the one precondition.
void THQRequestDataSink::SaveTavroData(const hqcalc::TZrTavroData& AData) {
    if (FRequestData)
        FRequestData->CallBack()->SaveTavroData(AData);
}

}  // namespace quotes::addin
