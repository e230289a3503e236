#pragma once

// The communication object's part that names the program's own hosts, for
// tests whose servers listen on 127.0.0.1.

#include <memory>

#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"

namespace kovra::test {

class LoopbackHosts : public TZrRefCounted, public core::IHttpSettingsSource {
public:
    core::THttpSettings GetHttpSettings() override {
        auto policy = std::make_shared<core::THostPolicy>();
        policy->AddHost("127.0.0.1");
        core::THttpSettings s;
        s.hostPolicy = policy;
        return s;
    }
};

}  // namespace kovra::test
