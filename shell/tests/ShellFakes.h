#pragma once

#include <set>

#include "core/contracts/tests/ContractFakes.h"

// The framework doubles the shell's tests talk to (shared with core's tests).
namespace shelltest {

using FakePrincipal = zrfakes::Principal;
using FakeUser = zrfakes::User;
using FakeMasterPage = zrfakes::MasterPage;
using FakeSession = zrfakes::Session;
using FakeContext = zrfakes::Context;

}  // namespace shelltest
