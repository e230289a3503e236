#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "quodex/ExtraInterfaces.h"
#include "quodex/QuodexObject.h"

// The fund management companies (IFundCompanyList): one name a line of a
// code page 936 text file, up to its first empty line.
namespace quodex {

class HQFundManagementCompanyImpl : public IFundCompanyList, public QuodexObject {
public:
    HQFundManagementCompanyImpl();

    // False, logged, for an empty path or a file that cannot be read.
    bool LoadCompanyFile(const std::filesystem::path& path);

    HRESULT QueryInterface(const GUID* iid, void** out);
    int32_t GetCompanyName(int32_t index, char16_t* buffer, int32_t length);

private:
    std::vector<std::u16string> names_;
};

}  // namespace quodex
