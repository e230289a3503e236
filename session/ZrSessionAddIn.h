#pragma once

#include "core/addin/ZrAddInBase.h"

// The session library's add-in object: it brings no commands of its own;
// the login's services are registered in the cache by the login itself.
namespace session {

class TZrSessionAddIn : public TZrUserAddInBase {
public:
    TZrSessionAddIn() : TZrUserAddInBase("Session") {}
    void RegisterCommands() override {}
    void RegisterAutoEvents() override {}
};

}  // namespace session
