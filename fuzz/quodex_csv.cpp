// The quotes configuration library's CSV file: the input is read as records;
// each record written back and read again must give the same fields.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/QuoteFileWorkDir.h"
#include "platform/text/Text.h"
#include "quodex/CommonUnit.h"
#include "quodex/CsvFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& dir = FuzzWorkDir("quodex_csv");
    const std::filesystem::path in = dir / "in.csv", out = dir / "out.csv";
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::filesystem::remove(out);
    quodex::CsvFile reader, writer;
    if (!reader.Open(in, false) || !writer.Open(out, true))
        std::abort();
    int32_t count = 0;
    std::size_t written = 0;
    for (std::size_t records = 0; reader.ReadRecord(count); ++records) {
        if (count < 1 || count > quodex::CsvFile::kMaxFields || records > size)
            std::abort();
        std::vector<std::string> narrow;
        for (int32_t i = 0; i < count; ++i)
            narrow.push_back(platform::text::utf8ToCp936(quodex::Utf8(reader.Field(i))));
        std::vector<const char*> fields;
        bool plain = true;
        for (const std::string& f : narrow) {
            fields.push_back(f.c_str());
            plain = plain && f.find('\0') == std::string::npos;
        }
        if (!plain)
            continue;  // a field is handed over as a zero-terminated text
        if (!writer.WriteRecord(fields.data(), count))
            std::abort();
        // The record just written is the file's last; read it from the start.
        writer.MoveToStart();
        int32_t back = 0;
        for (std::size_t skip = 0; skip < written; ++skip)
            writer.SkipRecord();
        ++written;
        if (!writer.ReadRecord(back) || back != count)
            std::abort();
        for (int32_t i = 0; i < count; ++i)
            if (writer.Field(i) != quodex::AnsiToWide(narrow[static_cast<std::size_t>(i)]))
                std::abort();
    }
    reader.SkipRecord();
    return 0;
}
