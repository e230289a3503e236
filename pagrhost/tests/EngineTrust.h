#pragma once

// The real browser engine verifies certificates against the user's
// certificate store, never a file: tests give it a home of their own whose
// store trusts the test kit's throwaway authority. Call before the engine
// starts (before the first instance is made).

#include <filesystem>
#include <string>

namespace testkit {
class TestCa;
}

namespace pagrhost::testing {

// The authority of the test binaries that link EngineTestMain: the engine
// trusts it, and the tests' HTTPS servers take their certificates from it.
testkit::TestCa& EngineAuthority();

// Points HOME at `home` and makes its store trust the authority of
// `caPemFile`; false (with the reason) when the store could not be made.
bool TrustAuthorityForEngine(const std::filesystem::path& home, const std::filesystem::path& caPemFile,
                             std::string& why);

}  // namespace pagrhost::testing
