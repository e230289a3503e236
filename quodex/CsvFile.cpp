/*
 * Reads and writes comma-separated records through one C stream. ReadField is the one parser: it
 * gathers a field's bytes in current_ and says what ended it, and ReadRecord and SkipRecord loop
 * on that answer. Conversion to UTF-16 waits until a field is complete, so two-byte characters are
 * not split. After a read that stopped short of the end of the file, call MoveToStart before
 * writing, since C streams need a repositioning between the two.
 */
#include "quodex/CsvFile.h"

#include "quodex/CommonUnit.h"

namespace quodex {

CsvFile::CsvFile() : fields_(kMaxFields) {}

CsvFile::~CsvFile() { Close(); }

bool CsvFile::Open(const std::filesystem::path& path, bool append) {
    Close();
    file_ = std::fopen(path.c_str(), append ? "a+b" : "rb");
    writable_ = file_ && append;
    return file_ != nullptr;
}

void CsvFile::MoveToStart() {
    if (file_)
        std::fseek(file_, 0, SEEK_SET);
}

void CsvFile::Close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    writable_ = false;
}

// Nothing means the file was at its end before a byte was read. So "a," at the end of the file is
// one field, while "a," followed by CR LF is two.
CsvFile::End CsvFile::ReadField() {
    current_.clear();
    if (!file_)
        return End::Nothing;
    int c = std::getc(file_);
    if (c == EOF)
        return End::Nothing;
    bool quoted = c == '"';
    if (quoted)
        c = std::getc(file_);
    for (;;) {
        if (c == EOF)
            return End::File;
        if (quoted) {
            if (c == '"') {
                // The byte after a quote decides: in "a""b" the second inner quote is kept as
                // text, while a comma there would end the field.
                c = std::getc(file_);
                if (c != '"') {
                    quoted = false;  // the byte after it is read as unquoted
                    continue;
                }
            }
        } else if (c == ',') {
            return End::Field;
        } else if (c == '\r') {
            c = std::getc(file_);
            if (c == '\n')
                return End::Record;
            current_ += '\r';
            continue;
        }
        current_ += static_cast<char>(c);
        c = std::getc(file_);
    }
}

bool CsvFile::ReadRecord(int32_t& count) {
    count = 0;
    bool any = false;
    for (End end = End::Field; end == End::Field;) {
        end = ReadField();
        if (end == End::Nothing)
            break;
        any = true;
        if (count < kMaxFields)
            fields_[static_cast<std::size_t>(count++)] = AnsiToWide(current_);
    }
    count_ = count;
    return any;
}

bool CsvFile::SkipRecord() {
    for (bool first = true;; first = false) {
        const End end = ReadField();
        if (end == End::Nothing)
            return !first;
        if (end != End::Field)
            return true;
    }
}

bool CsvFile::WriteRecord(const char* const* fields, int32_t count) {
    if (!writable_ || count < 0 || (count > 0 && !fields))
        return false;
    std::string line;
    for (int32_t i = 0; i < count; ++i) {
        const std::string_view f = fields[i] ? fields[i] : "";
        if (i > 0)
            line += ',';
        // The field a"b is written as "a""b".
        const bool quote =
            (!f.empty() && (f.front() == ' ' || f.back() == ' ')) || f.find_first_of(",\"\n") != std::string_view::npos;
        if (!quote) {
            line += f;
            continue;
        }
        line += '"';
        for (char c : f) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    line += "\r\n";
    // Flushing here lets a write error show in this record's own answer.
    return std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
}

// The bound is count_, since fields_ still holds texts of earlier, longer records.
const std::u16string& CsvFile::Field(int32_t index) const {
    static const std::u16string kNone;
    return index >= 0 && index < count_ ? fields_[static_cast<std::size_t>(index)] : kNone;
}

}  // namespace quodex
