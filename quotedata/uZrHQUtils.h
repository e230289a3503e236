#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "hqcalc/QuoteValues.h"
#include "quotedata/QuoteDataHost.h"

class IZrContext;
class ILogger;

// Free functions the quote modules share: text splitting and comma lists, an
// XML attribute reader, quote values and dates (hqcalc's), quote-script
// calls through the outside script library, a file-name check, shell file
// operations and named logs. None keeps state.
namespace quotedata {

// --- text and lists ------------------------------------------------------

// Appends the pieces of AText cut at every ASeparator (the last one too);
// nothing when AText is blank.
void SplitToList(std::string_view AText, char ASeparator, std::vector<std::string>& AList);
std::vector<std::string> SplitString(std::string_view AText, char ASeparator);
// AList + "," + AItem, or the one that is not empty.
std::string AppendCommaItem(std::string_view AList, std::string_view AItem);
// The comma pieces of AList (leading blanks skipped, empty pieces dropped)
// that differ from AItem, joined with ",".
std::string RemoveCommaItem(std::string_view AList, std::string_view AItem);
bool HasSubText(std::string_view AText, std::string_view ASub);
// The code without its market suffix: the text before the first ".".
std::string StripCodeSuffix(std::string_view ACode);
// "Close" of "{$Close}"; any other text (and "{$}") unchanged.
std::string ExtractVariableName(std::string_view AText);
std::string ToForwardSlashes(std::string_view APath);
std::u16string Utf8ToStr(std::string_view AUtf8);
// StrToInt and StrToFloat: the shared integer and decimal readers
// (platform::text::parseInt32, parseDecimal); throw EConvertError for any
// other text.
std::int32_t StrToInt(std::string_view AText);
double StrToFloat(std::string_view AText);

enum class TXmlLoad : std::uint8_t { Missing, Broken, Loaded };
// Loads one of the quote layer's XML files; a file that exists but does not
// load is logged with AWhat ("quote field dictionary").
TXmlLoad LoadQuoteXml(const std::filesystem::path& AFile, pugi::xml_document& ADoc, std::string_view AWhat);

// Calls AVisit with each element child of AParent, in order (comments and
// text are passed over).
template <class F>
void ForEachElement(pugi::xml_node AParent, F&& AVisit) {
    for (pugi::xml_node n : AParent.children())
        if (n.type() == pugi::node_element)
            AVisit(n);
}

// The value of the first attribute whose name equals AName ignoring ASCII
// case; empty when there is none.
std::string GetNodeAttribute(pugi::xml_node ANode, std::string_view AName);

// --- values and dates ------------------------------------------------------

using hqcalc::DateIntToDateTime;
using hqcalc::DateTimeToDateInt;
using hqcalc::EncodeQuoteDateTime;
using hqcalc::IsInvalidValue;
using hqcalc::IsZeroOrInvalidValue;
using hqcalc::IsZeroValue;

// The context's server date-time with a context, the machine's date-time
// without one.
TDateTime GetCurrentDateTime(IZrContext* AContext);

// --- quote scripts ---------------------------------------------------------

std::string ScriptFloat(double x);
std::string ScriptInteger(std::int64_t n);
// A script string literal: tab, LF, CR, backslash and double quote as
// "\x09", "\x0A", "\x0D", "\x5C", "\x22".
std::string ScriptString(std::string_view AText);
std::string ScriptSymbol(std::string_view AText);
std::string ScriptList(const std::vector<std::string>& AItems);
// APrefix + " (" + AName + " " + the arguments + ") " + ASuffix.
std::string ScriptCall(std::string_view AName, const std::vector<std::string>& AArgs, std::string_view APrefix,
                       std::string_view ASuffix);
// The leading tabs, CRs and LFs become blanks; the script goes to the
// script library and its answer comes back.
std::string EvalQuoteScriptText(IQuoteScriptLibrary& ALibrary, std::string_view AScript);
std::string EvalScriptCall(IQuoteScriptLibrary& ALibrary, std::string_view AName, const std::vector<std::string>& AArgs,
                           std::string_view APrefix, std::string_view ASuffix);
// The script of the document AName + ".hqs", evaluated; empty when the
// document holds none.
std::string EvalQuoteScriptFile(IQuoteScriptLibrary& ALibrary, std::string_view AName);

// --- files -------------------------------------------------------------------

// False for a name holding \ / : * ? " < > | or "_", and for the reserved
// device names (CON, PRN, AUX, NUL, COM1-9, LPT1-9) in any case.
bool IsLegalFileName(std::string_view AName);

enum TShellFileOp : std::uint32_t { FO_MOVE = 1, FO_COPY = 2, FO_DELETE = 3, FO_RENAME = 4 };
// One file operation from AFrom to ATo (the folder of ATo made first for a
// move or copy); true when it succeeded. With ARetry a failure asks the user
// (Retry/Cancel through ABox); Retry runs it again, and once more when that
// fails, before asking again. Paths longer than 254 characters fail.
bool ShellFileOperation(const std::string& AFrom, const std::string& ATo, TShellFileOp AOperation, bool ARetry,
                        IQuoteMessageBox* ABox);

// --- logs --------------------------------------------------------------------

// The named log of the log manager; null when it cannot be opened.
ZrPtr<ILogger> GetLogByName(const std::string& AName);
// A line in the debug log.
void DebugOutput(const std::string& AText);
// An error the quote layer handles: one line in the application log. Never
// throws.
void LogQuoteError(const std::string& AText);

}  // namespace quotedata
