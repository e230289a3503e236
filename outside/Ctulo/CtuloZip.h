#pragma once

// Stand-in for the outside library's zipped folders: a folder packed with
// itself as the archive's top entry, and an archive unpacked into a folder.
// Entry names are stored in UTF-8 with the UTF-8 flag; names without the
// flag are read as code page 936.
//
// Unpacking writes nothing outside the destination: entries whose names are
// absolute, carry a drive, or climb out with ".." are skipped and reported
// through ASkipped, and no link is ever made.

#include <string>
#include <vector>

// Results of UnZipFile and ZipDir: 0 is success.
inline constexpr int kCtuloZipOk = 0;
inline constexpr int kCtuloZipBadArchive = 1;  // not a zip archive, or a damaged entry
inline constexpr int kCtuloZipIoError = 2;     // a file or folder could not be read or written

// Unpacks AArchive into ADest (made when missing); a trailing separator on
// ADest is allowed.
int UnZipFile(const std::string& AArchive, const std::string& ADest, std::vector<std::string>* ASkipped = nullptr);
// Packs the folder ADir into AArchive: entries "<folder>/", "<folder>/..."
// in name order. Links are not followed and not stored. A failed archive is
// removed.
int ZipDir(const std::string& AArchive, const std::string& ADir);
