// Each library the program loads or links keeps the state of its thread
// checks to itself: every one takes its host's report at load, so that a
// check failing inside it is reported where the program's are (its log).
#include <gtest/gtest.h>

#include <string>

#include "platform/dynlib/DynLib.h"
#include "platform/thread/AffinityHandOver.h"
#include "testkit/Paths.h"

namespace {

TEST(LibraryAffinity, EveryLibraryOfTheInstallationTakesItsHostsReport) {
    for (const char* name :
         {"Tavro", "TavroInt", "NimraClient", "Evalor", "Pagrhost", "Q1101", "Mirel", "Quodex", "Quarnix", "Corvex"}) {
        const std::string file = std::string("lib") + name + ".so";
        const platform::DynLib library(file, testkit::binDir());
        EXPECT_NE(library.findSymbol(platform::affinityHandOverName(file)), nullptr) << file;
    }
}

}  // namespace
