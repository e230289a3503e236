/*
 * Unpacks zip archives into a folder and packs a folder into an archive, both through minizip.
 * UnZipFile walks the archive twice: ReadDirectory lists and measures the entries, then a second
 * walk in the same order writes each file under a temporary name. CtuloPlaceFiles renames those
 * onto their places, and TUnpackWork removes what is left over when the unpack returns early.
 * ZipDir goes the other way, with AddFolder recursing through the tree and AddEntry storing one
 * file or folder at a time.
 */
#include "outside/Ctulo/CtuloZip.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace {

// Bit 11 of an entry's general purpose flags: ReadDirectory tests it to choose the name's
// encoding, AddEntry sets it.
constexpr unsigned kUtf8NameFlag = 1u << 11;
constexpr unsigned long kDosDirectory = 0x10;

// The entry name as a relative path of plain parts, or empty when the name
// is absolute, has a drive, or steps out with "..". Windows tools may write
// "\" as the separator.
fs::path SafeEntryPath(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos)
        return {};
    fs::path rel;
    std::size_t start = 0;
    // Empty and "." parts drop out, so "a//./b/" becomes a/b. The loop also runs at start == size,
    // where the part after a trailing separator is empty.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..")
            return {};
        if (!part.empty() && part != ".")
            rel /= part;
        start = end + 1;
    }
    return rel;
}

struct UnzipCloser {
    unzFile f;
    ~UnzipCloser() {
        if (f)
            unzClose(f);
    }
};

// Unpacks the current entry into `target`, refusing more bytes than it
// declared or than the archive has left of its budget.
int ExtractCurrent(unzFile zf, const fs::path& target, std::uint64_t ADeclared, std::uint64_t& ABudget,
                   std::string& AWhy) {
    if (unzOpenCurrentFile(zf) != UNZ_OK)
        return kCtuloZipBadArchive;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    // A file that cannot be opened or written does not end the loop: the entry is still read on,
    // so damage or excess size found later replaces the I/O result.
    int result = out ? kCtuloZipOk : kCtuloZipIoError;
    std::uint64_t written = 0;
    char buf[16384];
    for (;;) {
        const int n = unzReadCurrentFile(zf, buf, sizeof buf);
        if (n < 0) {
            result = kCtuloZipBadArchive;
            break;
        }
        if (n == 0)
            break;
        const auto got = static_cast<std::uint64_t>(n);
        // `written` never passes ADeclared, so the subtraction cannot wrap. With 20000 declared
        // and 16384 written, a further block may hold at most 3616 bytes.
        if (got > ADeclared - written || got > ABudget) {
            AWhy = "an entry unpacks to more than it declares";
            result = kCtuloZipTooLarge;
            break;
        }
        written += got;
        ABudget -= got;
        if (result == kCtuloZipOk && !out.write(buf, n))
            result = kCtuloZipIoError;
    }
    // A wrong checksum is reported here.
    if (unzCloseCurrentFile(zf) != UNZ_OK && result == kCtuloZipOk)
        result = kCtuloZipBadArchive;
    return result;
}

// One per archive entry, skipped ones included, so that an index in the list matches the position
// in UnZipFile's second walk.
struct TEntry {
    std::string name;
    fs::path rel;  // empty: skipped
    bool isDir = false;
    std::uint64_t size = 0;
};

// Reads the archive's directory and holds it to the limits; nothing is
// written here.
int ReadDirectory(unzFile zf, std::uint64_t AArchiveBytes, const TCtuloUnzipLimits& ALimits,
                  std::vector<TEntry>& AEntries, std::string& AWhy) {
    std::uint64_t total = 0;
    int rc = unzGoToFirstFile(zf);
    if (rc == UNZ_END_OF_LIST_OF_FILE)
        return kCtuloZipOk;
    while (rc == UNZ_OK) {
        if (AEntries.size() >= ALimits.MaxEntries) {
            AWhy = "the archive holds more entries than allowed";
            return kCtuloZipTooLarge;
        }
        unz_file_info64 info{};
        char rawName[1024];
        if (unzGetCurrentFileInfo64(zf, &info, rawName, sizeof rawName, nullptr, 0, nullptr, 0) != UNZ_OK)
            return kCtuloZipBadArchive;
        TEntry e;
        // The length is taken from the entry, not from a terminator, which a name filling the
        // buffer may lack; a longer name keeps its first 1023 bytes.
        e.name.assign(rawName, std::min<std::size_t>(info.size_filename, sizeof rawName - 1));
        // Decoding comes before the split into parts: in code page 936 the second byte of a
        // character can equal "\", and splitting first would cut such a character in two.
        if (!(info.flag & kUtf8NameFlag))
            e.name = platform::text::cp936ToUtf8(e.name);
        e.rel = SafeEntryPath(e.name);
        e.isDir = !e.name.empty() && (e.name.back() == '/' || e.name.back() == '\\');
        e.size = e.isDir ? 0 : info.uncompressed_size;
        // The file name counts as a level too: "a/b/c.txt" has a depth of 3.
        if (static_cast<std::uint32_t>(std::distance(e.rel.begin(), e.rel.end())) > ALimits.MaxDepth) {
            AWhy = "an entry lies deeper than allowed";
            return kCtuloZipTooLarge;
        }
        // Compares with the room left instead of adding first, so a huge declared size cannot
        // overflow the sum. With a limit of 100 and a total of 90, a size of 10 passes and 11 is
        // refused.
        if (e.size > ALimits.MaxTotalBytes - std::min(total, ALimits.MaxTotalBytes)) {
            AWhy = "the archive unpacks to more than the allowed size";
            return kCtuloZipTooLarge;
        }
        total += e.size;
        AEntries.push_back(std::move(e));
        rc = unzGoToNextFile(zf);
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE)
        return kCtuloZipBadArchive;
    // With the default limits a 1000-byte archive may unpack to 200000 bytes, while a total of up
    // to 65536 passes whatever the ratio.
    const std::uint64_t byRatio = std::max<std::uint64_t>(AArchiveBytes, 1) * ALimits.MaxRatio;
    if (total > ALimits.RatioFloorBytes && total > byRatio) {
        AWhy = "the archive expands more than allowed for its size";
        return kCtuloZipTooLarge;
    }
    return kCtuloZipOk;
}

// What an unpack has made so far, undone unless it completes.
struct TUnpackWork {
    std::vector<fs::path> madeDirs;                    // in the order made
    std::vector<std::pair<fs::path, fs::path>> parts;  // temporary file, its place
    bool done = false;

    ~TUnpackWork() {
        if (done)
            return;
        // Files go before folders, and folders in reverse order of making, so "out/a" is gone
        // before "out" is tried. A removal that fails is passed over.
        std::error_code ec;
        for (const auto& [part, target] : parts)
            fs::remove(part, ec);
        for (auto it = madeDirs.rbegin(); it != madeDirs.rend(); ++it)
            fs::remove(*it, ec);  // only when empty
    }

    bool makeDirs(const fs::path& ADir) {
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(ADir, ec)))
            return true;
        // Missing parents are made first; the recursion ends at a folder that exists, at a root,
        // or at a relative path of one part.
        if (ADir.has_parent_path() && ADir.parent_path() != ADir && !makeDirs(ADir.parent_path()))
            return false;
        // A folder that someone else made in the meantime is accepted but not recorded, so the
        // undo leaves it alone.
        if (!fs::create_directory(ADir, ec) || ec)
            return fs::is_directory(fs::symlink_status(ADir, ec));
        madeDirs.push_back(ADir);
        return true;
    }
};

}  // namespace

int UnZipFile(const std::string& AArchive, const std::string& ADest, std::vector<std::string>* ASkipped,
              const TCtuloUnzipLimits& ALimits, std::string* AError) {
    std::string why;
    // Results over a limit arrive with `why` already filled; the other failures leave it empty and
    // get a text chosen by their code.
    const auto fail = [&](int rc) {
        if (AError)
            *AError = why.empty() ? (rc == kCtuloZipBadArchive ? "not a zip archive, or a damaged entry"
                                                               : "a file or folder could not be written")
                                  : why;
        return rc;
    };
    std::error_code ec;
    const std::uint64_t archiveBytes = fs::file_size(AArchive, ec);
    // An archive whose size cannot be read, a missing one for instance, is not opened and ends as
    // kCtuloZipBadArchive.
    UnzipCloser zf{ec ? nullptr : unzOpen64(AArchive.c_str())};
    if (!zf.f)
        return fail(kCtuloZipBadArchive);
    std::vector<TEntry> entries;
    if (const int rc = ReadDirectory(zf.f, archiveBytes, ALimits, entries, why); rc != kCtuloZipOk)
        return fail(rc);

    const fs::path dest(ADest);
    TUnpackWork work;
    if (!work.makeDirs(dest.has_filename() ? dest : dest.parent_path()))
        return fail(kCtuloZipIoError);
    std::uint64_t budget = ALimits.MaxTotalBytes;
    int rc = unzGoToFirstFile(zf.f);
    // The loop head moves the list and the archive on together, also after a continue; moving only
    // one would pair a name with another entry's data.
    for (std::size_t i = 0; i < entries.size() && rc == UNZ_OK; ++i, rc = unzGoToNextFile(zf.f)) {
        const TEntry& e = entries[i];
        if (e.rel.empty()) {
            if (ASkipped)
                ASkipped->push_back(e.name);
            continue;
        }
        const fs::path target = dest / e.rel;
        if (e.isDir) {
            if (!work.makeDirs(target))
                return fail(kCtuloZipIoError);
            continue;
        }
        // An archive may hold "a/b.txt" without an entry for "a/", so the parents are made here as
        // well.
        if (!work.makeDirs(target.parent_path()))
            return fail(kCtuloZipIoError);
        // A folder made from an earlier entry, or a link left in the
        // destination, is never written through.
        const fs::file_status st = fs::symlink_status(target, ec);
        if (fs::is_symlink(st) || fs::is_directory(st)) {
            if (ASkipped)
                ASkipped->push_back(e.name);
            continue;
        }
        fs::path part = target;
        // The temporary file lies in its target's folder, so the later rename stays on one file
        // system. The index keeps names apart when two entries share a path. It is recorded before
        // extraction so that a half-written file is removed too.
        part += ".ctulo-part" + std::to_string(i);
        work.parts.emplace_back(part, target);
        if (const int r = ExtractCurrent(zf.f, part, e.size, budget, why); r != kCtuloZipOk)
            return fail(r);
    }
    if (rc != UNZ_OK && rc != UNZ_END_OF_LIST_OF_FILE)
        return fail(kCtuloZipBadArchive);
    std::vector<std::pair<std::string, std::string>> parts;
    for (const auto& [part, target] : work.parts)
        parts.emplace_back(part.string(), target.string());
    if (!CtuloPlaceFiles(parts))
        return fail(kCtuloZipIoError);
    // Set only after the files are in place; without it the destructor would remove the folders
    // that the archive leaves empty.
    work.done = true;
    return kCtuloZipOk;
}

bool CtuloPlaceFiles(const std::vector<std::pair<std::string, std::string>>& AParts, TCtuloRename ARename) {
    const auto rename = [ARename](const std::string& AFrom, const std::string& ATo) {
        if (ARename)
            return ARename(AFrom, ATo);
        std::error_code ec;
        fs::rename(AFrom, ATo, ec);
        return !ec;
    };
    std::vector<std::pair<std::string, std::string>> aside;  // the old file's new name, its place
    std::vector<std::string> placed;
    bool ok = true;
    for (std::size_t i = 0; i < AParts.size() && ok; ++i) {
        const auto& [part, target] = AParts[i];
        std::error_code ec;
        // The link itself is examined, not what it points to, so even a dangling link counts as
        // present and goes aside.
        if (fs::exists(fs::symlink_status(target, ec))) {
            const std::string old = target + ".ctulo-old" + std::to_string(i);
            if (!(ok = rename(target, old)))
                break;
            // Recorded only after its rename succeeded, so the undo moves back only files that
            // really went aside.
            aside.emplace_back(old, target);
        }
        if ((ok = rename(part, target)))
            placed.push_back(target);
    }
    std::error_code ec;
    // If the second of two replacements fails at its last rename, the first new file is removed
    // and both old files return. The undo uses the file system's rename, not ARename.
    if (!ok) {
        for (const std::string& target : placed)
            fs::remove(target, ec);
        for (const auto& [old, target] : aside)
            fs::rename(old, target, ec);
        return false;
    }
    // Old files are dropped only once each new one is in place; failing to remove one does not
    // change the result.
    for (const auto& entry : aside)
        fs::remove(entry.first, ec);
    return true;
}

namespace {

zip_fileinfo FileInfo(const fs::path& p, bool isDir) {
    zip_fileinfo zi{};
    std::error_code ec;
    const auto ftime = fs::last_write_time(p, ec);
    std::time_t t = std::time(nullptr);
    // The file clock has its own epoch, so the file's age is carried over to the system clock.
    // Without a readable time the current time stands.
    if (!ec)
        t = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            ftime - fs::file_time_type::clock::now() + std::chrono::system_clock::now()));
    std::tm tm{};
    localtime_r(&t, &tm);
    zi.tmz_date.tm_sec = static_cast<unsigned>(tm.tm_sec);
    zi.tmz_date.tm_min = static_cast<unsigned>(tm.tm_min);
    zi.tmz_date.tm_hour = static_cast<unsigned>(tm.tm_hour);
    zi.tmz_date.tm_mday = static_cast<unsigned>(tm.tm_mday);
    // minizip counts months from 0 as std::tm does, but wants the full year: tm_year 124 becomes
    // 2024.
    zi.tmz_date.tm_mon = static_cast<unsigned>(tm.tm_mon);
    zi.tmz_date.tm_year = static_cast<unsigned>(tm.tm_year + 1900);
    zi.external_fa = isDir ? kDosDirectory : 0;
    return zi;
}

bool AddEntry(zipFile zf, const fs::path& p, const std::string& name, bool isDir) {
    const zip_fileinfo zi = FileInfo(p, isDir);
    // Negative window bits give raw deflate data without a zlib header, as zip entries need. The
    // last argument asks for zip64, since the size is not established beforehand.
    if (zipOpenNewFileInZip4_64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                kUtf8NameFlag, 1) != ZIP_OK)
        return false;
    bool ok = true;
    if (!isDir) {
        std::ifstream in(p, std::ios::binary);
        ok = static_cast<bool>(in);
        char buf[16384];
        // The last short read fails the stream yet still delivers bytes: a 20000-byte file gives
        // 16384, then 3616, which are written before the loop ends. Only bad() marks a read error.
        while (ok && in) {
            in.read(buf, sizeof buf);
            const std::streamsize n = in.gcount();
            if (n > 0 && zipWriteInFileInZip(zf, buf, static_cast<unsigned>(n)) != ZIP_OK)
                ok = false;
        }
        if (in.bad())
            ok = false;
    }
    // The entry is closed even after a failed read or write, hence the close stands before `ok`.
    return zipCloseFileInZip(zf) == ZIP_OK && ok;
}

bool AddFolder(zipFile zf, const fs::path& dir, const std::string& name) {
    // The folder gets its own entry first, so an empty folder is stored too.
    if (!AddEntry(zf, dir, name + "/", true))
        return false;
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec)
        return false;
    // A directory iterator promises no order; sorting keeps the entry order the same for the same
    // tree.
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& e : entries) {
        const std::string child = name + "/" + e.path().filename().string();
        // This test must precede is_directory, which follows links and would lead the recursion
        // into a linked folder. Sockets, pipes and the like match no branch and are left out
        // without an error.
        if (e.is_symlink(ec))
            continue;
        if (e.is_directory(ec)) {
            if (!AddFolder(zf, e.path(), child))
                return false;
        } else if (e.is_regular_file(ec)) {
            if (!AddEntry(zf, e.path(), child, false))
                return false;
        }
    }
    return true;
}

}  // namespace

int ZipDir(const std::string& AArchive, const std::string& ADir) {
    fs::path dir(ADir);
    // "x/data/" has no last part; its parent path "x/data" does, and "data" becomes the top
    // entry's name.
    if (!dir.has_filename())
        dir = dir.parent_path();
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(fs::symlink_status(dir, ec)))
        return kCtuloZipIoError;
    zipFile zf = zipOpen64(AArchive.c_str(), APPEND_STATUS_CREATE);
    if (!zf)
        return kCtuloZipIoError;
    const bool ok = AddFolder(zf, dir, dir.filename().string());
    // The archive is closed whether or not packing succeeded, and before its removal. Since
    // opening with APPEND_STATUS_CREATE replaces an earlier file of that name, a failure leaves
    // neither.
    const bool closed = zipClose(zf, nullptr) == ZIP_OK;
    if (ok && closed)
        return kCtuloZipOk;
    fs::remove(AArchive, ec);
    return kCtuloZipIoError;
}
