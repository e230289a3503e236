#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/UAutoObject.h"

// A line-by-line CSV reader of files in code page 936. Fields are split at
// commas outside double quotes; quotes are dropped (two adjacent quotes give
// nothing). A field is read whole whatever its length. One thread at a time.
class TCsvFile : public TAutoObject {
public:
    // The field length the caller sized its files for (kept for callers;
    // longer fields are still read whole).
    explicit TCsvFile(int nMaxFieldLength);

    // False when the file does not exist or cannot be opened.
    bool OpenFile(const std::string& strFileName);
    void Close();
    void MoveFirst();
    // Clears recs; false at the end of the file; otherwise the next line's
    // fields (as UTF-8).
    bool GetRecord(std::vector<std::string>& recs);
    // Splits the first nCount bytes of szString into recs (appended).
    static void CsvExtractStrings(std::string_view szString, std::size_t nCount, std::vector<std::string>& recs);

    int MaxFieldLength() const { return m_nMaxFieldLength; }

private:
    std::ifstream m_file;
    int m_nMaxFieldLength;
};
