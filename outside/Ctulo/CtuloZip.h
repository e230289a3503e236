#pragma once

// Stand-in for the outside library's zipped folders: a folder packed with
// itself as the archive's top entry, and an archive unpacked into a folder.
// Entry names are stored in UTF-8 with the UTF-8 flag; names without the
// flag are read as code page 936.
//
// Unpacking writes nothing outside the destination: entries whose names are
// absolute, carry a drive, or climb out with ".." are skipped and reported
// through ASkipped, and no link is ever made.
//
// An archive is measured against its limits from its directory before
// anything is written, and its entries are held to their declared sizes
// while they unpack; an archive over a limit is refused and its destination
// left as it was.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Results of UnZipFile and ZipDir: 0 is success.
inline constexpr int kCtuloZipOk = 0;
inline constexpr int kCtuloZipBadArchive = 1;  // not a zip archive, or a damaged entry
inline constexpr int kCtuloZipIoError = 2;     // a file or folder could not be read or written
inline constexpr int kCtuloZipTooLarge = 3;    // over a limit of TCtuloUnzipLimits: nothing was written

// What one archive may unpack to. Page files and downloaded archives are a
// few megabytes at most; the defaults are of the same order as the other
// caps of the terminal (the 100 MB of the stream unzip).
struct TCtuloUnzipLimits {
    std::uint64_t MaxTotalBytes = std::uint64_t{100} << 20;
    std::uint32_t MaxEntries = 10000;
    // Unpacked bytes per archive byte, checked once the archive unpacks to
    // more than RatioFloorBytes (small archives of repeated text may pack
    // very tightly).
    std::uint32_t MaxRatio = 200;
    std::uint64_t RatioFloorBytes = std::uint64_t{64} << 10;
    // Folder levels of an entry's path.
    std::uint32_t MaxDepth = 32;
};

// Unpacks AArchive into ADest (made when missing); a trailing separator on
// ADest is allowed. Files are written under temporary names and put in place
// only once the whole archive has unpacked, so a failure leaves ADest as it
// was. AError, when given, receives the reason of a failure.
int UnZipFile(const std::string& AArchive, const std::string& ADest, std::vector<std::string>* ASkipped = nullptr,
              const TCtuloUnzipLimits& ALimits = {}, std::string* AError = nullptr);
// The last step of an unpack: each temporary file renamed onto its place
// (ARename, the file system's rename unless a test gives its own). A file
// that was there goes aside first, so a rename that fails midway puts every
// earlier file back and the destination is left as it was; false then.
using TCtuloRename = bool (*)(const std::string& AFrom, const std::string& ATo);
bool CtuloPlaceFiles(const std::vector<std::pair<std::string, std::string>>& AParts, TCtuloRename ARename = nullptr);
// Packs the folder ADir into AArchive: entries "<folder>/", "<folder>/..."
// in name order. Links are not followed and not stored. A failed archive is
// removed.
int ZipDir(const std::string& AArchive, const std::string& ADir);
