// Fuzz target: the calculators' tax and fee settings file. Whatever the
// bytes, the reader stays within them and refuses what is no settings file
// with EReadError only; what it accepts writes and reads back the same.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bond/calc/uZrBCTaxRate.h"
#include "core/contracts/ZrExceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bond::calc::TZrTaxRateContainer container;
    try {
        bond::calc::ReadTaxRateContainer(bytes, container);
    } catch (const EReadError&) {
        return 0;
    }
    const std::string written = bond::calc::WriteTaxRateContainer(container);
    bond::calc::TZrTaxRateContainer again;
    bond::calc::ReadTaxRateContainer(written, again);
    if (bond::calc::WriteTaxRateContainer(again) != written)
        __builtin_trap();
    return 0;
}
