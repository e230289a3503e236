#pragma once

#include <initializer_list>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "core/format/ZrFormat.h"

// One named log of the log manager's day folder.
class ZR_INTERFACE ILogger : public virtual IZrUnknown {
public:
    // Writes one line when this log's switch and the master switch are both
    // on; true when the line was written.
    virtual bool AppLine(const std::string& AFormat, std::initializer_list<core::format::FormatArg> AArgs = {}) = 0;
    virtual void SetOpen(bool AOpen) = 0;
    virtual void SetLogOpen(bool AOpen) = 0;
    virtual bool GetIsOpen() = 0;
};

class ZR_INTERFACE ILogMgr : public virtual IZrUnknown {
public:
    // The logger of that log name; null when its file cannot be opened.
    virtual ZrPtr<ILogger> GetLogInterface(const std::string& AFileName) = 0;
    // Reads HQ/LogConfig.xml; false when absent or not readable XML.
    virtual bool LoadAttribute() = 0;
    virtual void SetOpen(bool AOpen) = 0;
};
