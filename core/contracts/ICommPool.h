#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/contracts/IPublisher.h"
#include "core/contracts/ZrTypes.h"

class IZrConfiguration;
class IZrSession;

enum TZrLineState : std::uint8_t { lsInit, lsReady, lsBusy, lsDisposing };

using TZrLineStateChangeEvent =
    std::function<void(std::int32_t AIndex, TZrLineState AState, std::int64_t ABytesReceived)>;
using TZrDownloadProgressEvent =
    std::function<void(std::int32_t ALineID, std::int32_t AReceivedBytes, std::int32_t ATotalBytes)>;

// HTTP requests of data-request records; transfers block and run on worker
// threads.
class ZR_INTERFACE IZrCommPool : public virtual IZrUnknown {
public:
    virtual std::int32_t GetPoolSize() = 0;
    virtual TZrLineState GetLineState(std::int32_t Index) = 0;
    virtual ZrPtr<IZrSession> GetSession() = 0;
    virtual void SetSession(IZrSession* ASession) = 0;
    virtual ZrPtr<IZrConfiguration> GetConfiguration() = 0;
    virtual void SetConfiguration(IZrConfiguration* AValue) = 0;
    virtual TZrLineStateChangeEvent GetOnLineStateChange() = 0;
    virtual void SetOnLineStateChange(TZrLineStateChangeEvent AValue) = 0;
    virtual std::int64_t GetBytesReceivedByIndex(std::int32_t Index) = 0;
    virtual void HTTPGet(TZrDataReq* ADataReq, const TStringList& AHeaderList, TZrResponseStatus& AStatusCode,
                         std::string& DataStream, TZrDownloadProgressEvent AProgressCallback) = 0;
    virtual void HTTPPost(TZrDataReq* ADataReq, const TStringList& AHeaderList, TZrResponseStatus& AStatusCode,
                          std::string& DataStream, TZrDownloadProgressEvent AProgressCallback) = 0;
};
