#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

// The process-wide cache of pinyin initials, stored between runs in
// PinYinCache.dat: a 32-bit little-endian count N of UTF-16 units, then the
// text of the lines "chinese=initials", each followed by CR LF, as UTF-16LE.
class TZrPinYinCache {
public:
    // Loads ALoadFile when it exists; Save writes ASaveFile.
    TZrPinYinCache(std::filesystem::path ALoadFile, std::filesystem::path ASaveFile);

    // The process-wide cache, created on first use from the user's etc copy
    // (or the installation's) of Base/PinYinCache.dat.
    static TZrPinYinCache* CreateInstance();
    // Saves and frees the process-wide cache (at exit); does nothing when
    // none was created. Save failures are swallowed: the cache is a cache.
    static void FreeInstance();

    // The cached initials, empty when the text is not known.
    std::string GetPinYin(const std::string& AChineseStr) const;
    // Appends a line for the next run; GetPinYin does not see it in this one.
    void AddPinYin(const std::string& AChineseStr, const std::string& APinYin);
    // Writes the file, each distinct line once (the last repeat kept, so the
    // value read back is the same); throws on a write failure.
    void Save() const;

    const std::vector<std::string>& Lines() const { return FStringList; }

private:
    std::unordered_map<std::string, std::string> FDict;
    std::vector<std::string> FStringList;
    std::filesystem::path FSaveFile;
};
