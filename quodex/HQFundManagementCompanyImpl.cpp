/*
 * Serves company names by number from a list filled out of a text file. Calls arrive through a
 * table of plain functions that forward to the object's methods. LoadCompanyFile has to succeed
 * first, or no number is in range.
 */
#include "quodex/HQFundManagementCompanyImpl.h"

#include "quodex/CommonUnit.h"

namespace quodex {
namespace {

template <auto Method, auto Fail = 0>
using CompanySlot = platform::com::Slot<HQFundManagementCompanyImpl, Method, Fail>;

const IFundCompanyListVtbl kCompanyVtbl = {
    .QueryInterface = &CompanySlot<&HQFundManagementCompanyImpl::QueryInterface, E_FAIL>::call,
    .AddRef = &CompanySlot<&HQFundManagementCompanyImpl::AddRef>::call,
    .Release = &CompanySlot<&HQFundManagementCompanyImpl::Release>::call,
    .GetCompanyName = &CompanySlot<&HQFundManagementCompanyImpl::GetCompanyName, -1>::call,
};

}  // namespace

HQFundManagementCompanyImpl::HQFundManagementCompanyImpl() : IFundCompanyList{&kCompanyVtbl} {}

bool HQFundManagementCompanyImpl::LoadCompanyFile(const std::filesystem::path& path) {
    if (path.empty()) {
        Log("the FileName is empty");
        return false;
    }
    auto lines = ReadTextLines(path);
    if (!lines) {
        Log("Could not open file " + path.string());
        return false;
    }
    // A second load adds its names behind the first, so numbers already in use keep their names.
    names_.insert(names_.end(), lines->begin(), lines->end());
    return true;
}

HRESULT HQFundManagementCompanyImpl::QueryInterface(const GUID* iid, void** out) {
    return AnswerInterface(iid, out, static_cast<IFundCompanyList*>(this), *this,
                           {&IID_FundCompanyList, &IID_IUnknown});
}

int32_t HQFundManagementCompanyImpl::GetCompanyName(int32_t index, char16_t* buffer, int32_t length) {
    // The buffer is emptied before the range test, so a refused number leaves no old text in it.
    platform::com::CopyText(u"", buffer, length);
    if (index < 1 || static_cast<std::size_t>(index) > names_.size())
        return -1;
    // Number 1 is names_[0].
    return platform::com::CopyText(names_[static_cast<std::size_t>(index) - 1], buffer, length);
}

}  // namespace quodex
