#pragma once

// The repo-term table: which repo codes have which term, from
// etc/BondAnalysis/BCRepoTerm.dat, a zip whose first entry is an XML list
// of entries (any element names) with "n", a text found in the codes it
// stands for, and "v", the term ("07"). The fee rows of the tax settings
// are matched by that term. Any thread; a table is not shared.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bond::calc {

class TZrBCRepoTerm {
public:
    // Where failures go (the calculator log); none when empty.
    std::function<void(const std::string&)> OnLog;

    // A missing file leaves the table empty; a file that cannot be unzipped
    // (past the unzip caps too) or parsed is logged and leaves it empty.
    void LoadConfigFile(const std::filesystem::path& AFile);
    // Replaces the entries by the document's; one that does not parse or
    // has no root is logged and empties the table.
    void LoadFromStream(const std::string& AXml);
    // The term of the first entry (in file order) whose name occurs in the
    // code, names and terms upper-cased at load; "" for an empty code or
    // none.
    std::string GetRepoTerm(const std::string& AZelmCode) const;

    const std::vector<std::pair<std::string, std::string>>& ValueList() const { return FValueList; }

private:
    void Log(const std::string& AText) const;
    std::vector<std::pair<std::string, std::string>> FValueList;
};

inline constexpr std::size_t kMaxRepoTermEntries = 10000;

}  // namespace bond::calc
