#pragma once

// Reads a subject file ("F9/" + prefix + "subjects.xml" under etc) into a
// subject tree. The file may be the user's own copy, so it is read like
// outside input: a tree nested deeper than the servers' tree depth is
// refused whole.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "deepinfo/data/uZrF9Subject.h"

namespace deepinfo::data {

class TZrF9SubjectReader {
public:
    // The root subject; null when the file does not parse, its document
    // element is not "subject" or it nests too deep. A missing file throws
    // EConfigurationError "配置文件 [ <path> ] 未找到！".
    static std::unique_ptr<TZrSubject> Load(const std::filesystem::path& AFileName);
    // The same from the file's bytes (no file involved).
    static std::unique_ptr<TZrSubject> LoadFromText(std::string_view ABytes);
};

// The subject file of a prefix, the user's copy first.
std::filesystem::path F9SubjectFile(std::string_view APrefix);

// A list attribute ("Excel; Notepad"): spaces removed, split at ";", an
// empty piece kept except after a last ";".
std::vector<std::string> SplitF9List(std::string_view AText);

}  // namespace deepinfo::data
