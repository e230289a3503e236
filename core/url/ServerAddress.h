#pragma once

#include <string>
#include <string_view>

// Server addresses as the session's aliases give them ("http://1.2.3.4:8080"
// or "1.2.3.4:8080") and the URLs built on them.
namespace core::url {

// True for an absolute http or https address with a host and no blank or
// control character a browser would read differently: the only kind of
// address a link, a news row, a help file or a server's page may open.
// Schemes compare ignoring ASCII case.
bool IsWebAddress(std::string_view AUrl);

// A link the desktop may open for a user: a web address as above, or a
// mail address ("mailto:" and a recipient, with no blank or control
// character). Nothing else leaves the program.
bool IsOpenableLink(std::string_view AUrl);

// The address without a leading "http://"; any other scheme ("https://")
// stays, so a secured server is never reached in clear.
std::string StripHttpPrefix(std::string_view AAddress);

// "http://" + address + path for a bare address; an address that kept its
// scheme is used as it stands.
std::string UrlOnAddress(std::string_view AAddress, std::string_view APath);

// The action of a request to a URL: the URL upper-cased, without its
// scheme, from the first "/" on (the whole rest when it has none), as the
// communication pool posts it: "http://host/Pelmo/DataBroker.aspx?a=b" gives
// "/PELMO/DATABROKER.ASPX?A=B".
std::string GetURLPath(std::string_view AURL);

// The parts of a URL as SplitUrl gives them.
struct TUrlParts {
    std::string Protocol;  // before "://"; empty without one
    std::string Host;
    std::string Port;      // after the host's ":"; empty without one
    std::string Path;      // up to and including the last "/", always starting with "/"
    std::string Document;  // after the path, up to "#" (a query stays in it)
    std::string Bookmark;  // after "#"
};

// Splits a URL whose backslashes count as slashes ("http://h:8080/a\b/doc.aspx?x=1#top":
// "http", "h", "8080", "/a/b/", "doc.aspx?x=1", "top"). Without "://" there is
// no host: the path ends at the last "/". Texts are UTF-8, where no byte of a
// multibyte character is a backslash, so every character stays whole.
TUrlParts SplitUrl(std::string_view AURL);

}  // namespace core::url
