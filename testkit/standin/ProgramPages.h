#pragma once

#include <optional>
#include <string>

#include "testkit/HttpServer.h"

// The stand-in of the plain pages the terminal's own commands open (their
// paths in etc/HQ/UrlFactory.xml): the product lines' latest news under
// kBulletinPrefix on the help server (最新更新, F1) and the research server's
// home, animated tutorials and Hong Kong shares' advertisement under
// kOrvanePagesPrefix. UTF-8 HTML without scripts; a name it does not know
// answers 404.
namespace testkit::standin {

inline constexpr const char* kBulletinPrefix = "/zelmnet/bulletin/";
inline constexpr const char* kOrvanePagesPrefix = "/OrvaneWeb/";

// The page of a path, dated `date` (yyyymmdd, the servers' day); none when
// unknown.
std::optional<std::string> ProgramPage(const std::string& path, int date);

// Serves them on `server` (GET).
void ServeProgramPages(HttpServer& server, int date);

}  // namespace testkit::standin
