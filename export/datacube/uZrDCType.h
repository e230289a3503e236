#pragma once

#include <string>
#include <string_view>

#include "core/contracts/ZrInterface.h"

class IZrContext;

// The data-cube add-in's small utilities: security look-ups in the shared
// cache, the class name of a code, the user id and the servers' addresses.
// They reach the context through the data-cube add-in object. Main thread.
namespace datacube {

struct TZrDCSecurityInfo {
    std::string FOriginalTradeCode;
    std::string FShortName;
    std::string FSecurityType;
    std::string FZelmCode;
    std::string FStockType;
    std::string FExchangeCode;
};

// The data-cube add-in's context; null before the add-in has one.
ZrPtr<IZrContext> DCContext();

bool HasDCFunctionRight(const std::string& AFunctionID);
// The code as the cache holds it (the case is not changed).
bool GetDCSecurityInfo(const std::string& ACode, TZrDCSecurityInfo& AInfo);
// "基金", "债券", "沪深股票" or "指数" by the security's stock type; empty for
// a code the cache does not know or another type.
std::string GetDCSecTypeName(const std::string& ACode);
// The short name of the code in any case; empty when unknown.
std::string GetDCSecurityShortName(const std::string& ACode);
// The user id; "testuser" when it cannot be asked.
std::string GetDCUserID();
// "http://" + the server's address of the alias; empty when the session
// cannot be asked or does not know the alias, so nothing is posted to a
// made-up host.
std::string GetDCServerAddress(const std::string& AAlias);
std::string GetPelmoServerAddress();
// The help document's address on the help server; empty without one.
std::string DCHelpDocumentUrl(const std::string& ADocument);
// True when the text holds any of : \ / ? * [ ].
bool IsInvalidDCFileName(std::string_view AText);

}  // namespace datacube
