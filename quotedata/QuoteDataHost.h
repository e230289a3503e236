#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"

class IZrContext;

// What the quote data layer asks of its host. The layer is Qt-free: its
// message boxes, the widget framework's colour manager, the fund-company
// service and the outside script libraries are reached through these small
// interfaces, which the program's Qt targets implement and tests record.
namespace quotedata {

enum class TMsgIcon : std::uint8_t { None, Error, Warning };
enum class TMsgButtons : std::uint8_t { Ok, RetryCancel };
enum class TMsgResult : std::uint8_t { Ok, Retry, Cancel };

// A modal message box owned by the foreground form; the answer is the
// button pressed.
class IQuoteMessageBox {
public:
    virtual TMsgResult ShowMessageBox(const std::string& AText, const std::string& ACaption, TMsgIcon AIcon,
                                      TMsgButtons AButtons) = 0;

protected:
    ~IQuoteMessageBox() = default;
};

// The current colour scheme's colour "HQC_" + the upper-cased key, as
// 0x00BBGGRR; 0 for an empty key or a colour the scheme lacks.
class IQuoteColorManager {
public:
    virtual std::uint32_t GetColor(const std::string& AKey) = 0;

protected:
    ~IQuoteColorManager() = default;
};

// The fund companies by id; registered in the shared cache under
// "IFundManagementCompany".
class ZR_INTERFACE IFundManagementCompany : public virtual IZrUnknown {
public:
    virtual std::string GetFundCompany(std::int32_t AId) = 0;
};

// The outside script library (HQEvalStr: one UTF-8 script in, its UTF-8
// answer out) and binary-document library (DeSpt: the script of a document
// file, owned by the library until FreeSpt; nullptr when there is none).
class IQuoteScriptLibrary {
public:
    virtual std::string HQEvalStr(const std::string& AUtf8Script) = 0;
    virtual const char* DeSpt(const std::string& AFileName) = 0;
    virtual void FreeSpt(const char* AScript) = 0;

protected:
    ~IQuoteScriptLibrary() = default;
};

// The clock of the quote pages: the current date-time, and the machine's
// standard offset from UTC in whole hours (daylight saving not included).
class IQuoteClock {
public:
    virtual ~IQuoteClock() = default;
    virtual TDateTime Now() = 0;
    virtual std::int32_t StandardOffsetHours() = 0;
};

// The program's clock: the context's server date-time when there is a
// context, the machine's local date-time otherwise; the offset from the
// machine's time zone.
class TSystemQuoteClock final : public IQuoteClock {
public:
    explicit TSystemQuoteClock(IZrContext* AContext = nullptr) : FContext(AContext) {}
    TDateTime Now() override;
    std::int32_t StandardOffsetHours() override;

private:
    IZrContext* FContext;
};

}  // namespace quotedata
