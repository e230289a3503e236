// Fuzz target: the answer of the bond quotes' layout download ("ui
// name=GetGridInfo") as it is read before BQGrid.xml is written. Whatever
// the bytes, the reader stays within them and refuses what is no answer or
// no layout with EReadError only; layouts it accepts read back as a
// document.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bond/quotes/uZrBQGridInfo.h"
#include "bond/quotes/uZrBQGridLayout.h"
#include "core/contracts/ZrExceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        std::string xml;
        if (bond::quotes::ReadBQGridInfoAnswer(bytes, xml) == bond::quotes::TBQGridInfoAnswer::Layouts)
            (void)bond::quotes::ReadBQGridLayout(xml, "BestQuoteMainGrid");
    } catch (const EReadError&) {}
    return 0;
}
