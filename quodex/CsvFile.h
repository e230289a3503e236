#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// A reader and writer of comma-separated records in code page 936: a field
// that begins with a double quote is quoted (two quotes inside stand for
// one; a quote before any other byte closes it); outside quotes a comma ends
// the field and CR LF the record (a lone CR is kept). Fields past the 1024th
// of a record are read past.
namespace quodex {

class CsvFile {
public:
    static constexpr int32_t kMaxFields = 1024;

    CsvFile();
    virtual ~CsvFile();
    CsvFile(const CsvFile&) = delete;
    CsvFile& operator=(const CsvFile&) = delete;

    // For reading from the start, or, with append, for reading and for
    // writing at the end (the file is made when missing).
    bool Open(const std::filesystem::path& path, bool append);
    void MoveToStart();
    // The next record's fields into Field(0..count-1); false, count 0, when
    // nothing is left.
    bool ReadRecord(int32_t& count);
    bool SkipRecord();
    // The fields (code page 936) joined by commas and ended by CR LF; a field
    // that starts or ends with a blank or holds a comma, a quote or a line
    // feed is quoted, its quotes doubled. False when the file is not open for
    // writing or the write fails.
    bool WriteRecord(const char* const* fields, int32_t count);
    void Close();

    // A field of the last record read; empty beyond it.
    const std::u16string& Field(int32_t index) const;

private:
    enum class End { Field, Record, File, Nothing };
    End ReadField();

    std::FILE* file_ = nullptr;
    bool writable_ = false;
    std::vector<std::u16string> fields_;
    std::string current_;
    int32_t count_ = 0;
};

}  // namespace quodex
