/*
 * Answers a variable for a quote code in two steps: the map manager from CorvexGetInterface turns
 * the code into a type code, and the type code with the variable's name finds the value in the
 * loaded table. LoadVariables fills that table, so it comes before the look-ups. Texts are UTF-16
 * at the interface and UTF-8 in the table, so GetVariable converts both ways.
 */
#include "quodex/HQStockTypeVariable.h"

#include "quodex/CommonUnit.h"
#include "quodex/CorvexClient.h"

namespace quodex {
namespace {

template <auto Method, auto Fail = 0>
using VariableSlot = platform::com::Slot<HQStockTypeVariable, Method, Fail>;

const IStockTypeVariablesVtbl kVariablesVtbl = {
    .QueryInterface = &VariableSlot<&HQStockTypeVariable::QueryInterface, E_FAIL>::call,
    .AddRef = &VariableSlot<&HQStockTypeVariable::AddRef>::call,
    .Release = &VariableSlot<&HQStockTypeVariable::Release>::call,
    .GetVariable = &VariableSlot<&HQStockTypeVariable::GetVariable, -1>::call,
};

}  // namespace

HQStockTypeVariable::HQStockTypeVariable()
    : IStockTypeVariables{&kVariablesVtbl},
      variables_(zrMake<quotedata::TStockTypeVariable>([](const std::string& text) { Log(text); })) {
    void* out = nullptr;
    if (SUCCEEDED(CorvexGetInterface(IID_StockTypeMapManager, &out)))
        manager_ = static_cast<IStockTypeMapManager*>(out);
}

// Gives back the one reference taken in the constructor; the pointer is null when the factory
// answered with a failure.
HQStockTypeVariable::~HQStockTypeVariable() {
    if (manager_)
        manager_->lpVtbl->Release(manager_);
}

void HQStockTypeVariable::LoadVariables(const std::filesystem::path& path) {
    if (FileExists(path))
        variables_->LoadData(path);
}

HRESULT HQStockTypeVariable::QueryInterface(const GUID* iid, void** out) {
    const HRESULT hr = AnswerInterface(iid, out, static_cast<IStockTypeVariables*>(this), *this,
                                       {&IID_StockTypeVariables, &IID_IUnknown});
    if (hr == E_NOINTERFACE)
        *out = nullptr;
    return hr;
}

int32_t HQStockTypeVariable::GetVariable(const char16_t* code, const char16_t* name, char16_t* buffer, int32_t length) {
    // Emptied first, so that each early return leaves an empty text and not the caller's old
    // content.
    platform::com::CopyText(u"", buffer, length);
    if (!code || !*code || !manager_)
        return -1;
    IStockTypeInfo* info = nullptr;
    // A success code that comes with a null object counts as a failure too.
    if (FAILED(manager_->lpVtbl->GetStockTypeInfo(manager_, code, &info)) || !info)
        return -1;
    // The type code is copied into a string of its own, so the information object can be released
    // before the table is searched.
    const std::u16string typeCode =
        ReadText([info](char16_t* b, int32_t n) { return info->lpVtbl->GetTypeCode(info, b, n); });
    info->lpVtbl->Release(info);
    const std::string* value = variables_->FindVariable(Utf8(typeCode), Utf8(name));
    // A null pointer means no such variable, which keeps it apart from a variable whose text is
    // empty.
    return value ? platform::com::CopyText(Utf16(*value), buffer, length) : -1;
}

}  // namespace quodex
