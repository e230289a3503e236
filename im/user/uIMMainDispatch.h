#pragma once

#include "im/user/IMMessages.h"

// What the main IM window does with the core's notices that concern the
// core itself (routing chats, queueing system messages, own-state checks,
// automatic answers, temporary groups, log-on steps); the window calls it
// from its handler before it paints what it shows. Main thread.
namespace im {

class TIMUser;

class TIMMainDispatcher {
public:
    explicit TIMMainDispatcher(TIMUser& AUser) : FUser(AUser) {}
    // True when the notice was the core's to handle.
    bool Handle(TIMWindowMessage& AMessage);

private:
    void AutoAnswer(std::uint32_t AUserId);
    TIMUser& FUser;
};

// The automatic answer's chat text: the user's text (or the default one)
// with the marker, in the answer colour.
std::string AutoAnswerText();

}  // namespace im
