/*
 * Reads one line at a time, splits its bytes into fields and converts each field to UTF-8.
 * OpenFile closes any earlier file first, so one reader can serve several files in turn.
 */
#include "core/containers/UCsvFile.h"

#include <filesystem>

#include "platform/text/Text.h"

TCsvFile::TCsvFile(int nMaxFieldLength) : m_nMaxFieldLength(nMaxFieldLength) {}

bool TCsvFile::OpenFile(const std::string& strFileName) {
    Close();
    std::error_code ec;
    // A directory can open as a stream on some platforms, so it is refused here; with ec a failed
    // check gives false instead of throwing.
    if (!std::filesystem::is_regular_file(strFileName, ec))
        return false;
    m_file.open(strFileName, std::ios::binary);
    if (!m_file) {
        Close();
        return false;
    }
    return true;
}

void TCsvFile::Close() {
    if (m_file.is_open())
        m_file.close();
    m_file.clear();
}

void TCsvFile::MoveFirst() {
    // Reading past the last line sets the fail flag, and seekg does nothing while it is set.
    m_file.clear();
    m_file.seekg(0);
}

bool TCsvFile::GetRecord(std::vector<std::string>& recs) {
    recs.clear();
    if (!m_file.is_open())
        return false;
    std::string line;
    if (!std::getline(m_file, line))
        return false;
    // The file is opened in binary mode, so a CRLF line still ends in '\r'.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // Code page 936 trail bytes are never '"' or ',', so the bytes split safely.
    std::vector<std::string> raw;
    CsvExtractStrings(line, line.size(), raw);
    for (auto& f : raw)
        recs.push_back(platform::text::cp936ToUtf8(f));
    return true;
}

void TCsvFile::CsvExtractStrings(std::string_view szString, std::size_t nCount, std::vector<std::string>& recs) {
    nCount = std::min(nCount, szString.size());
    bool quoted = false;
    std::string field;
    for (std::size_t i = 0; i < nCount; ++i) {
        char c = szString[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            recs.push_back(std::move(field));
            // A moved-from string has unspecified content.
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma follows the last field; an empty line thus gives one empty field.
    recs.push_back(std::move(field));
}
