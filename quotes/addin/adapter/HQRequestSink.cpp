#include "quotes/addin/adapter/HQRequestSink.h"

#include "quotes/data/IZrHQRequestTarget.h"
#include "quotes/data/IZrHQSecurityNew.h"
#include "quotes/data/uZrHQRequestDataImpl.h"

namespace quotes::addin {

namespace {

quotes::data::IZrHQRequestSecurity* RequestSecurity(quotes::data::IZrHQSecurityNew* AData) {
    return dynamic_cast<quotes::data::IZrHQRequestSecurity*>(AData);
}

}  // namespace

THQRequestDataSink::THQRequestDataSink(ZrPtr<quotes::data::TZrHQRequestDataImpl> ARequestData)
    : FRequestData(std::move(ARequestData)) {}

THQRequestDataSink::~THQRequestDataSink() = default;

std::int32_t THQRequestDataSink::Request_HisData(std::uint32_t AType, const std::vector<double>& AParams,
                                                 ::widgets::THQBaseWidget*, quotes::data::IHQRequestWidget* AAnswerTo,
                                                 quotes::data::IZrHQSecurityNew* AData, std::intptr_t ANotify,
                                                 std::uint32_t AMsg) {
    quotes::data::IZrHQRequestSecurity* sec = RequestSecurity(AData);
    if (!FRequestData || !sec)
        return 0;
    return FRequestData->Request_HisData(AType, AParams, AMsg, ANotify, sec, AAnswerTo);
}

std::int32_t THQRequestDataSink::Request_RealData(quotes::data::IZrHQSecurityNew* AData,
                                                  const std::vector<std::int32_t>& AIDs, ::widgets::THQBaseWidget*,
                                                  quotes::data::IHQRequestWidget* AAnswerTo, std::intptr_t ANotify,
                                                  std::uint32_t AMsg) {
    quotes::data::IZrHQRequestSecurity* sec = RequestSecurity(AData);
    if (!FRequestData || !sec)
        return 0;
    return FRequestData->Request_RealData(sec, AIDs, AMsg, ANotify, AAnswerTo);
}

void THQRequestDataSink::TerminateRequest(quotes::data::IZrHQSecurityNew* AData) {
    if (quotes::data::IZrHQRequestSecurity* sec = RequestSecurity(AData); FRequestData && sec)
        FRequestData->TerminateRequest(sec);
}

void THQRequestDataSink::SetRequestObj(std::uint32_t AType, ::widgets::THQBaseWidget*,
                                       quotes::data::IHQRequestWidget* AAnswerTo, quotes::data::IZrHQSecurityNew* AData,
                                       std::intptr_t ANotify, std::uint32_t AMsg) {
    if (quotes::data::IZrHQRequestSecurity* sec = RequestSecurity(AData); FRequestData && sec)
        FRequestData->CallBack()->SetRequestObj(AType, AMsg, ANotify, sec, AAnswerTo);
}

void THQRequestDataSink::SaveTavroData(const hqcalc::TZrTavroData& AData) {
    if (FRequestData)
        FRequestData->CallBack()->SaveTavroData(AData);
}

}  // namespace quotes::addin
