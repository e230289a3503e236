// Fuzz target: the bond service's answers as the bond client reads them,
// zipped and already unzipped, data answers and file answers, and their
// cells turned into typed values and texts. Whatever the bytes, nothing is
// read past the input, lengths are held to the bytes left, and a failure is
// one message, never an exception.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bond/base/uZrB1Client.h"
#include "bond/base/uZrB1Common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    bond::base::TZrB1Client client([&bytes](const std::string&, const std::string&, const std::string&,
                                            const std::atomic<bool>&) { return bytes; });
    client.Limits.MaxUnzippedBytes = 1u << 20;
    client.OnSendMessage = [](const std::string&) {};
    client.Post("http://h/b1/b1.aspx", "CBA", "report name=X", 1234, 1, 1);
    (void)client.DecodeToPelmoReport();
    if (client.DecodeAnswer(bytes)) {
        const auto& report = *client.Response().Report;
        for (const auto& column : report.Columns)
            for (const auto& value : column->DataValues) {
                bond::base::TZrB1CellValue cell;
                if (!bond::base::NewB1NullCellValue(column->DataType, cell))
                    continue;
                bond::base::CopyB1CellValue(value, cell);
                (void)bond::base::FormatB1CellValue(column->DataType, &cell, "");
                (void)bond::base::FormatB1CellPlainValue(column->DataType, &cell, "NON");
                (void)bond::base::IsB1CellNull(&cell);
            }
    }
    bond::base::TZrB1AnswerHeader header;
    std::string content, error;
    (void)bond::base::ReadB1FileAnswer(bytes, header, content, error);
    return 0;
}
