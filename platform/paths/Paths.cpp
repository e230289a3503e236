/*
 * Works out the installation and user folders and finds files below them whatever the letter case
 * of their names. The two roots are globals behind one mutex, filled on first use or by their
 * setters; the other folders are built from them on each call, so a new root takes effect at the
 * next look-up. Look-ups for settings turn '\' into '/', try the user's folder before the
 * installation's, and leave the test on disk to findNoCase.
 */
#include "platform/paths/Paths.h"

#include "platform/ipc/Ipc.h"
#include "platform/paths/PushedEtcFiles.h"
#include "platform/text/Text.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace platform::paths {
namespace {

std::mutex g_mutex;
fs::path g_installRoot;
fs::path g_userDir;

fs::path defaultInstallRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return fs::current_path(ec);
    return installRootOf(exe);
}

fs::path defaultUserDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute value counts: with XDG_DATA_HOME unset, empty or "data", HOME is tried
    // next, and the temporary folder comes last.
    if (xdg && *xdg == '/')
        return fs::path(xdg) / "Tarsk";
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return fs::path(home) / ".local/share/Tarsk";
    return fs::temp_directory_path() / "Tarsk";
}

// The error_code overload makes a path that can't be examined count as absent instead of throwing.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// `path` relative to `root` when it lies inside it (both lexically normal).
std::optional<fs::path> relativeInside(const fs::path& path, const fs::path& root) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty())  // the trailing "" of a root ending in '/'
            continue;
        // Whole components are compared, so "/a/installer" is not taken to lie inside
        // "/a/install".
        if (p == path.end() || *p != *r)
            return std::nullopt;
    }
    fs::path rel;
    for (; p != path.end(); ++p)
        rel /= *p;
    return rel;
}

}  // namespace

fs::path installRootOf(const fs::path& program) { return program.parent_path().parent_path(); }

fs::path installRoot() {
    std::lock_guard lock(g_mutex);
    // The default is worked out with g_mutex held, and the mutex is not recursive, so
    // defaultInstallRoot must not call installRoot or anything built on it.
    if (g_installRoot.empty())
        g_installRoot = defaultInstallRoot().lexically_normal();
    return g_installRoot;
}

void setInstallRoot(const fs::path& root) {
    std::lock_guard lock(g_mutex);
    // Made absolute so that a later change of the working directory doesn't move the root, and
    // normal because relativeInside compares components as they are written. An empty value makes
    // the next installRoot call work out the default again.
    g_installRoot = root.empty() ? fs::path() : fs::absolute(root).lexically_normal();
}

fs::path binDir() { return installRoot() / "bin"; }
fs::path etcDir() { return installRoot() / "etc"; }
fs::path resDir() { return installRoot() / "res"; }
fs::path htdocsDir() { return installRoot() / "htdocs"; }

fs::path userDir() {
    std::lock_guard lock(g_mutex);
    if (g_userDir.empty())
        g_userDir = defaultUserDir().lexically_normal();
    return g_userDir;
}

void setUserDir(const fs::path& dir) {
    std::lock_guard lock(g_mutex);
    g_userDir = dir.empty() ? fs::path() : fs::absolute(dir).lexically_normal();
}

fs::path userEtcDir() { return userDir() / "etc"; }
fs::path dataDir() { return userDir() / "data"; }
fs::path logDir() { return userDir() / "log"; }
fs::path tmpDir() { return userDir() / "tmp"; }

fs::path userIdDir(std::string_view userId) { return userDir() / "Users" / ipc::safeName(userId); }

fs::path fromWindowsPath(std::string_view path) {
    std::string s(path);
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return fs::path(s);
}

std::optional<fs::path> findNoCase(const fs::path& path) {
    if (present(path))
        return path;
    fs::path normal = path.lexically_normal();
    fs::path found = normal.root_path();
    for (const fs::path& part : normal.relative_path()) {
        if (part.empty())
            continue;
        fs::path exact = found / part;
        // Normalizing can leave ".." only at the front of a relative path; it is kept as it is,
        // since no directory listing contains it.
        if (part == "." || part == ".." || present(exact)) {
            found = std::move(exact);
            continue;
        }
        // Take the first match in name order, so the result does not depend
        // on the order the directory lists its entries.
        std::optional<fs::path> best;
        std::error_code ec;
        for (fs::directory_iterator it(found.empty() ? fs::path(".") : found, ec), end; !ec && it != end;
             it.increment(ec)) {
            fs::path name = it->path().filename();
            // Capitals sort first: with "CURRENCY.DAT" and "Currency.dat" both present, a search
            // for "currency.dat" gives "CURRENCY.DAT".
            if (text::asciiEqualNoCase(name.native(), part.native()) && (!best || name < *best))
                best = name;
        }
        // A folder that can't be opened lists no names and ends here too.
        if (!best)
            return std::nullopt;
        found /= *best;
    }
    return found;
}

std::optional<fs::path> userCopyOf(const fs::path& path) {
    auto rel = relativeInside(fs::absolute(path).lexically_normal(), installRoot());
    if (!rel)
        return std::nullopt;
    // Only the name is mapped; the copy need not exist.
    return userDir() / *rel;
}

fs::path pushedDir() { return userDir() / "pushed"; }

std::optional<fs::path> findTrustedEtcFile(std::string_view rel) {
    // Dropping a leading separator matters, because joining a folder with an absolute path would
    // discard the folder.
    fs::path r = fromWindowsPath(rel).relative_path();
    if (auto p = findNoCase(userEtcDir() / r))
        return p;
    return findNoCase(etcDir() / r);
}

std::optional<fs::path> findEtcFile(std::string_view rel, const EtcFileCheck& parses) {
    fs::path r = fromWindowsPath(rel).relative_path();
    if (auto p = findNoCase(userEtcDir() / r))
        return p;
    // What a server sent wins only where the table lets it, and only once
    // it parses; otherwise the installation's file is read.
    if (const PushedEtcFile* entry = pushedEtcFile(rel))
        if (auto p = findNoCase(pushedDir() / r); p && parsesAs(*p, *entry) && (!parses || parses(*p)))
            return p;
    return findNoCase(etcDir() / r);
}

std::optional<fs::path> resolveConfigPath(std::string_view path, const fs::path& base) {
    fs::path p = fromWindowsPath(path);
    if (p.is_relative())
        p = (base.empty() ? binDir() : base) / p;
    p = fs::absolute(p).lexically_normal();
    // With no base, "..\etc\Tavro.ini" becomes bin/../etc/Tavro.ini under the root, then
    // etc/Tavro.ini once normalized and made relative, and is tried in the user's folder first.
    // Pushed copies are not considered here.
    if (auto rel = relativeInside(p, installRoot())) {
        if (auto user = findNoCase(userDir() / *rel))
            return user;
    }
    return findNoCase(p);
}

}  // namespace platform::paths
