#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Where a request's progress and completion notices go: the stand-in of
// notification windows. A target lives on its owner's thread and
// is addressed through a weak handle, so a target that has gone is skipped;
// notices carry owned copies, never memory the worker frees.
namespace core {

// The completion notice (message 2734).
struct RequestNotify {
    bool bRet = false;
    void* pUserData = nullptr;
    // A copy of the answer body; null for a request cancelled while queued.
    std::shared_ptr<const std::string> ocStream;
    bool bReleaseStream = true;
    std::string osErrInfo;
    std::string ovContentInfo;
};

class ICommNotifyTarget {
public:
    virtual ~ICommNotifyTarget() = default;
    // Progress (message 2724): whole percent done, 0 while the size is not
    // announced. Called on the transferring thread; must not block.
    virtual void PostProgress(void* pUserData, std::int32_t percent) = 0;
    // Completion, called on the completing thread; must not block.
    virtual void PostComplete(RequestNotify notice) = 0;
};

using CommNotifyHandle = std::weak_ptr<ICommNotifyTarget>;

}  // namespace core
