#pragma once

#include <string>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"

// Records a user action for the audit web service; registered in the shared
// cache under "IBaseLog".
class ZR_INTERFACE IBaseLog : public virtual IZrUnknown {
public:
    virtual void WriteAuditLog(const std::string& AFunctionID, const std::string& AText, const TStringList& ANames,
                               const TStringList& AValues) = 0;
};
