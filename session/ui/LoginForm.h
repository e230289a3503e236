#pragma once

#include <memory>

namespace session {

class ILoginPrompter;

// The login form (TfrmLogin) as the library's prompter: shown modally until
// a login succeeds or the user cancels. Without a running Qt application
// the prompter gives lsFailed at once.
std::unique_ptr<ILoginPrompter> MakeLoginFormPrompter();

}  // namespace session
