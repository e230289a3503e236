// Fuzz target: the matrix data service's answers. An input starting with
// "<" is a whole SOAP answer; any other input is a schema (column count,
// types, row count, compressed flag) followed by the data and optional
// parts. Whatever the bytes, reading never goes past them and raises
// nothing but the reader's errors.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "screener/SecQuery/ZrDataService.h"

using namespace screener::secquery;

namespace {

// Rows are capped here only to keep runs short; the reader has its own cap.
constexpr std::int32_t kFuzzRows = 4096;

void Read(const DataSchema& ASchema, std::string_view AData, std::string_view AOptional) {
    if (ASchema.RowCount > kFuzzRows)
        return;
    try {
        const auto table = screener::TZrBinarySerializer::DeSerialize(ASchema, AData, AOptional);
        for (std::int32_t r = 0; r < table->RowCount(); ++r)
            for (std::int32_t c = 0; c < table->ColCount(); ++c)
                (void)table->Rows().GetRow(r)->GetValue(c).toUtf8();
    } catch (const Exception&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    if (!in.empty() && in[0] == '<') {
        pugi::xml_document doc;
        if (!core::loadXmlText(doc, in))
            return 0;
        pugi::xml_node answer = doc.document_element();
        // Under an envelope the answer is the body's first element.
        for (pugi::xml_node body : answer.children())
            if (std::string_view(body.name()).ends_with("Body") && body.first_child())
                answer = body.first_child();
        try {
            const DataResponse response = ReadDataResponse(answer);
            if (response.MetaData)
                Read(*response.MetaData, response.Data, response.OptionalData);
        } catch (const Exception&) {}
        return 0;
    }
    std::size_t pos = 0;
    auto byte = [&]() -> std::uint8_t { return pos < in.size() ? static_cast<std::uint8_t>(in[pos++]) : 0; };
    DataSchema schema;
    const int columns = byte() % 24;
    for (int i = 0; i < columns; ++i)
        schema.Columns.push_back({"c", static_cast<DataType>(byte() % 17), 0});
    schema.ColumnCount = columns;
    schema.RowCount = byte() | (byte() << 8);
    const std::uint8_t flags = byte();
    schema.Compressed = flags & 1;
    if (flags & 2)
        schema.ColumnCount += 1;  // a count that disagrees with the columns
    const std::size_t dataLen = byte() | (byte() << 8);
    const std::string_view rest = in.substr(pos);
    const std::string_view part = rest.substr(0, dataLen);
    const std::string_view optional = dataLen < rest.size() ? rest.substr(dataLen) : std::string_view();
    Read(schema, part, optional);
    return 0;
}
