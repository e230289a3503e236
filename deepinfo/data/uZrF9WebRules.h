#pragma once

// The web side of the deep-information pages: the address of a web
// subject for a security, what a "!" link of a page asks for, and which
// links and attachments may be opened on the desktop. Qt-free.

#include <functional>
#include <string>
#include <string_view>

#include "deepinfo/data/uZrF9DataTypes.h"

namespace deepinfo::data {

class TZrSubject;

// The login's qualified address of a server alias ("http://host:port"),
// empty for an alias it does not know.
using TZrAddrOfAlias = std::function<std::string(const std::string& AAlias)>;

// The address of a web subject for the full code (with its market suffix).
std::string F9WebAddress(const TZrSubject& ASubject, TZrF9SecType ASecType, const std::string& ACode,
                         const TZrAddrOfAlias& AAddr);
// The keywords of a futures code's first two letters ("CU" gives "铜").
std::string F9CommodityKeywords(const std::string& ACode);

// What the last part of a link address asks for.
struct TZrF9LinkAction {
    enum TKind { lkNavigate, lkPage, lkReportLink, lkCommand } Kind = lkNavigate;
    std::string Name;  // the command's or page's name
    std::string Code;  // the security of "!PAGE(name,code)", the report link's stock code
};
TZrF9LinkAction F9LinkActionOf(const std::string& AUrl);

// The file name an attachment link is saved under: its last name part with
// every ".zip" taken out; empty when nothing is left or it climbs ("..").
std::string F9AttachmentFileName(const std::string& ALink);
// Whether a saved attachment may be opened: a document's extension (pdf,
// doc, docx, xls, xlsx, txt, htm, html).
bool F9IsDocumentFile(std::string_view AFileName);

}  // namespace deepinfo::data
