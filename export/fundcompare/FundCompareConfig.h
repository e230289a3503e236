#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The comparison configuration of one product family: groups of index
// functions read from "fundCompare/<name>.xml" (code page 936 XML), and the
// user's selected-index files. Qt-free.
namespace fundcompare {

struct TParams {
    std::string Name;
    std::string value;
};
using TParamsArray = std::vector<TParams>;

class TFunction {
public:
    std::string Id, Name, DisplayName, IsDefault, ResultType, Result, EnName, Command, FunctionType, ValueUnit;
    // The fetched value as shown; empty until a query answered.
    std::string value;
    TParamsArray ParamsArray;
};

class TFunctions {
public:
    std::string Id, Name, InfoType, ReturnValue;
    std::vector<std::unique_ptr<TFunction>> FunctionList;
};

class TFunctionGroup {
public:
    std::string Tilte;
    std::vector<std::unique_ptr<TFunctions>> FunctionsList;
};

// Reads the file into its groups. Perform throws Exception with
// kNoConfigFile when the file is missing, and Exception naming what is
// wrong when it does not parse or a function lacks "unit", "result",
// Command or Params.
class TConfigManager {
public:
    explicit TConfigManager(std::filesystem::path AFileName);
    void Perform();
    // Parses a document's bytes (what Perform does after reading the file).
    void PerformText(const std::string& ABytes);
    const std::vector<std::unique_ptr<TFunctionGroup>>& FunctionsGroupList() const { return FFunctionsGroupList; }
    std::vector<std::unique_ptr<TFunctionGroup>>& FunctionsGroupList() { return FFunctionsGroupList; }
    const std::filesystem::path& FileName() const { return FFileName; }

private:
    std::filesystem::path FFileName;
    std::vector<std::unique_ptr<TFunctionGroup>> FFunctionsGroupList;
};

// The ids of a selected-index file, one a line (CR LF, code page 936);
// nullopt when the file does not exist.
std::optional<std::vector<std::string>> ReadSelectedIndexFile(const std::filesystem::path& AFile);
// Replaces the file with the ids (the folder is made when missing).
void WriteSelectedIndexFile(const std::filesystem::path& AFile, const std::vector<std::string>& AIds);

}  // namespace fundcompare
