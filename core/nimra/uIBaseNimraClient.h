#pragma once

#include <cstdint>
#include <functional>

#include "core/contracts/ZrInterface.h"
#include "msgframe/uBaseMessageProtocol.h"

// The messaging client's interface as the main program uses it: the four
// operations the messaging-client wrapper calls, in their given order. The
// client library implements it; the shell stores it in the cache under
// "INimraClient".
//
// Listeners are called on a processing thread of the client while it holds
// its listener lock; the message belongs to the client and is valid only
// during the call. Sender is the listener's own key.
using TNimraMessageHandler = std::function<void(void* Sender, msgframe::TBaseNimraMessage& Message)>;

class ZR_INTERFACE IBaseNimraClient : public virtual IZrUnknown {
public:
    // Gives the request its functions, key and asynchronous serial
    // (4096..65535), serialises and queues it; false when refused. The caller
    // keeps the message.
    virtual bool PostMessage(msgframe::TBaseNimraRequestMessage& Request) = 0;
    virtual void AddMessageListener(TNimraMessageHandler Handler, void* Key) = 0;
    virtual void RemoveMessageListener(void* Key) = 0;
    // Synchronous exchange (serials 0..4095): 0 when Response holds a
    // response, the server's code for an error response, -1 on time-out, a
    // different command tag or refusal.
    virtual std::int32_t SendMessage(msgframe::TBaseNimraRequestMessage& Request, std::int32_t TimeoutMs,
                                     msgframe::TBaseNimraMessage& Response) = 0;
};
