/*
 * Turns a data request into XML and an answer back into a table. DataRequestXml writes the
 * operation element; ReadDataResponse takes the answer element, reads status and schema, and
 * undoes the base64. TZrBinarySerializer::DeSerialize takes a schema with the two byte blocks,
 * unpacks them if the schema says so and reads the rows cell by cell, fetching ptText cells from
 * the optional block. A malformed answer ends in EReadError from DataServiceBad, so a partly
 * filled table does not reach the caller.
 */
#include "screener/SecQuery/ZrDataService.h"

#include <openssl/evp.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "core/contracts/ZrExceptions.h"
#include "core/http/UHttpCommIntf.h"
#include "outside/tools/ZipWriter.h"
#include "platform/text/Text.h"

namespace screener::secquery {

namespace {

// Position is the DataType value: DataTypeName indexes by it and ReadDataResponse casts the found
// index back, so the order must follow the enum.
constexpr const char* kDataTypeNames[] = {
    "ptBoolean",  "ptChar", "ptInt16",   "ptInt32", "ptInt64",    "ptSingle",    "ptDouble", "ptUInt32",   "ptDecimal",
    "ptDateTime", "ptYear", "ptQuarter", "ptYQ",    "ptZelmCode", "ptTradeDate", "ptText",   "ptCurrency",
};
constexpr const char* kStatusNames[] = {"Success", "Failed", "Empty"};
constexpr const char* kRequestTypeNames[] = {"TimePoint", "TimeSeries"};

std::string_view LocalName(const char* AName) {
    // Drops a namespace prefix, "a:Status" to "Status", so lookups do not depend on the prefix the
    // server picks.
    std::string_view n(AName);
    const auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node Child(pugi::xml_node AParent, std::string_view AName) {
    for (pugi::xml_node c : AParent.children())
        if (c.type() == pugi::node_element && LocalName(c.name()) == AName)
            return c;
    // An empty node reads as empty text and has no children in pugixml, so callers can chain
    // lookups without testing it.
    return {};
}

[[noreturn]] void DataServiceBad(const std::string& AWhat) { throw EReadError("matrix answer is bad: " + AWhat); }

std::int32_t Int32Of(pugi::xml_node AParent, std::string_view AName) {
    const std::string text = Child(AParent, AName).text().get();
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars takes no leading blanks or plus sign, and the whole text must be used up; a
    // missing element arrives as empty text and is refused too.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        DataServiceBad(std::string(AName) + " is not a number");
    return v;
}

bool BoolOf(pugi::xml_node AParent, std::string_view AName) {
    const std::string text = Child(AParent, AName).text().get();
    if (text == "true" || text == "1")
        return true;
    // A missing or empty element is false; other spellings such as "True" raise the error.
    if (text == "false" || text == "0" || text.empty())
        return false;
    DataServiceBad(std::string(AName) + " is not a Boolean");
}

template <std::size_t N>
std::int32_t EnumOf(pugi::xml_node AParent, std::string_view AName, const char* const (&ANames)[N]) {
    const std::string_view text = Child(AParent, AName).text().get();
    for (std::size_t i = 0; i < N; ++i)
        if (text == ANames[i])
            return static_cast<std::int32_t>(i);
    DataServiceBad(std::string(AName) + " is unknown: " + std::string(text));
}

std::string Base64Decode(std::string_view AText, std::string_view AName) {
    std::string clean;
    for (char c : AText)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            clean += c;
    if (clean.size() % 4 != 0)
        DataServiceBad(std::string(AName) + " is not base64");
    if (clean.empty())
        return {};
    // Four characters give three bytes. The empty case has returned before this, which the calls
    // of back() below need.
    std::string out(clean.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0)
        DataServiceBad(std::string(AName) + " is not base64");
    // The block decoder counts the padding as zero bytes.
    std::size_t pad = 0;
    // "QUI=" decodes to three bytes of which the last is padding; one is cut off and "AB" remains.
    if (clean.back() == '=')
        pad = clean[clean.size() - 2] == '=' ? 2 : 1;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

void AddText(pugi::xml_node AParent, const char* AName, std::string_view AValue) {
    pugi::xml_node node = AParent.append_child(AName);
    if (!AValue.empty())
        node.text().set(std::string(AValue).c_str());
}

}  // namespace

const char* DataTypeName(DataType AType) {
    return AType >= ptBoolean && AType <= ptCurrency ? kDataTypeNames[AType] : "ptBoolean";
}

std::string DataRequestXml(std::string_view AOperation, const DataRequest& ARequest) {
    pugi::xml_document doc;
    pugi::xml_node op = doc.append_child(std::string(AOperation).c_str());
    op.append_attribute("xmlns").set_value(std::string(kMatrixNamespace).c_str());
    pugi::xml_node req = op.append_child("request");
    AddText(req, "Type", kRequestTypeNames[ARequest._Type == TimeSeries ? 1 : 0]);
    AddText(req, "Code", ARequest.Code);
    pugi::xml_node items = req.append_child("Items");
    for (const DataItemDef& item : ARequest.Items) {
        pugi::xml_node def = items.append_child("DataItemDef");
        AddText(def, "qeName", item.qeName);
        AddText(def, "ID", std::to_string(item.ID));
        AddText(def, "Name", item.Name);
        AddText(def, "FieldName", item.FieldName);
        AddText(def, "NameCN", item.NameCN);
        AddText(def, "DataType", DataTypeName(item._DataType));
        AddText(def, "Cachable", item.Cachable ? "true" : "false");
        pugi::xml_node params = def.append_child("Params");
        for (const ParamItem& p : item.Params) {
            pugi::xml_node param = params.append_child("ParamItem");
            AddText(param, "Name", p.Name);
            AddText(param, "Type", DataTypeName(p._Type));
            AddText(param, "Value", p.Value);
            AddText(param, "Assigned", p.Assigned ? "true" : "false");
        }
    }
    pugi::xml_node codes = req.append_child("ZelmCodes");
    for (const std::string& code : ARequest.ZelmCodes)
        AddText(codes, "string", code);
    std::ostringstream out;
    // Raw format without a declaration gives one bare element with no line breaks added, which can
    // be placed inside another document.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

DataResponse ReadDataResponse(pugi::xml_node AAnswer) {
    std::string resultName(LocalName(AAnswer.name()));
    // The result element is named after the operation: "GetDataResponse" gives "GetData", then
    // "GetDataResult". A name that is just "Response" is left whole.
    if (resultName.size() > 8 && resultName.ends_with("Response"))
        resultName.resize(resultName.size() - 8);
    const pugi::xml_node result = Child(AAnswer, resultName + "Result");
    if (!result)
        DataServiceBad("no " + resultName + "Result");
    DataResponse response;
    response.Status = static_cast<ResponseStatus>(EnumOf(result, "Status", kStatusNames));
    if (const pugi::xml_node meta = Child(result, "MetaData")) {
        DataSchema schema;
        schema.ColumnCount = Int32Of(meta, "ColumnCount");
        schema.RowCount = Int32Of(meta, "RowCount");
        schema.CharSet = Child(meta, "CharSet").text().get();
        schema.Compressed = BoolOf(meta, "Compressed");
        for (pugi::xml_node c : Child(meta, "Columns").children()) {
            if (c.type() != pugi::node_element)
                continue;
            DataColumn column;
            column.Name = Child(c, "Name").text().get();
            column._Type = static_cast<DataType>(EnumOf(c, "Type", kDataTypeNames));
            column.Length = Child(c, "Length") ? Int32Of(c, "Length") : 0;
            schema.Columns.push_back(std::move(column));
        }
        response.MetaData = std::move(schema);
    }
    // Only the base64 is undone here; compressed blocks stay compressed until DeSerialize.
    response.Data = Base64Decode(Child(result, "Data").text().get(), "Data");
    response.OptionalData = Base64Decode(Child(result, "OptionalData").text().get(), "OptionalData");
    return response;
}

DataType FuncTypeToDataType(TQEFuncType AType) {
    switch (AType) {
        case ftString:
            return ptText;
        case ftTradeDate:
        case ftDate:
            return ptTradeDate;
        case ftYQ:
            return ptYQ;
        case ftYear:
            return ptYear;
        case ftFloat:
            return ptDouble;
        case ftBoolean:
            return ptBoolean;
        case ftInteger:
            return ptInt32;
        case ftCurrency:
            return ptCurrency;
        default:
            throw Exception("invalid datatype !");
    }
}

Variant DateTextToVariant(std::string_view AText) {
    if (AText.empty())
        return Variant::Null();
    auto part = [&](std::size_t APos, std::size_t ALen) {
        // substr throws when the start lies past the end, so short text gives empty parts instead:
        // "202406" becomes "2024-06-". The result is text, not a date Variant.
        return APos < AText.size() ? std::string(AText.substr(APos, ALen)) : std::string();
    };
    return Variant::FromUtf8(part(0, 4) + "-" + part(4, 2) + "-" + part(6, 2));
}

}  // namespace screener::secquery

namespace screener {

using namespace secquery;

namespace {

// Reads the little-endian cells of one answer; every read is checked.
class TCellReader {
public:
    explicit TCellReader(std::string_view ABytes) : bytes_(ABytes) {}
    template <class T>
    T Read() {
        T v;
        // Copied instead of cast, because a cell may start at an unaligned address. The bytes are
        // taken in the machine's own order, so a little-endian machine is assumed.
        std::memcpy(&v, Take(sizeof(T)).data(), sizeof(T));
        return v;
    }
    std::string_view Take(std::size_t ACount) {
        // pos_ never exceeds the size, so the subtraction cannot wrap, while pos_ + ACount could.
        if (ACount > bytes_.size() - pos_)
            DataServiceBad("data ends early");
        const std::string_view part = bytes_.substr(pos_, ACount);
        pos_ += ACount;
        return part;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// The bytes a cell of the type takes in a row.
std::size_t CellSize(DataType AType) {
    // These widths must equal what ReadCell takes for the same type, since DeSerialize checks the
    // row count with them.
    switch (AType) {
        case ptBoolean:
        case ptChar:
        case ptQuarter:
        case ptYQ:
            return 1;
        case ptInt16:
        case ptYear:
            return 2;
        case ptInt32:
        // ptInt64 also has four bytes in the data; ReadCell reads it as a 32-bit integer and
        // widens it.
        case ptInt64:
        case ptSingle:
            return 4;
        case ptDouble:
        case ptCurrency:
        case ptDateTime:
        case ptTradeDate:
            return 8;
        case ptText:
            return 6;
        case ptZelmCode:
            return 16;
        default:  // ptUInt32, ptDecimal: nothing is read
            return 0;
    }
}

Variant Cp936Text(std::string_view ABytes) { return Variant::FromUtf8(platform::text::cp936ToUtf8(ABytes)); }

Variant ReadCell(TCellReader& AData, std::string_view AOptional, DataType AType) {
    switch (AType) {
        case ptBoolean:
            return Variant(AData.Read<std::uint8_t>() != 0);
        case ptChar:
            return Cp936Text(AData.Take(1));
        case ptInt16:
        case ptYear: {
            const auto v = AData.Read<std::int16_t>();
            // The largest value of the type marks a null cell; ptInt32 and ptInt64 below use
            // 2147483647 in the same way, ptQuarter and ptYQ use 255.
            return v == 32767 ? Variant::Null() : Variant(static_cast<int>(v));
        }
        case ptInt32: {
            const auto v = AData.Read<std::int32_t>();
            return v == 2147483647 ? Variant::Null() : Variant(static_cast<int>(v));
        }
        case ptInt64: {
            const auto v = AData.Read<std::int32_t>();
            return v == 2147483647 ? Variant::Null() : Variant(static_cast<long long>(v));
        }
        case ptSingle: {
            const auto v = AData.Read<float>();
            // The limit lies just under the largest float, about 3.4028e38, so that value and
            // positive infinity also become null.
            return std::isnan(v) || static_cast<double>(v) >= 3.4e38 ? Variant::Null() : Variant::Single(v);
        }
        case ptDouble:
        case ptCurrency: {
            const auto v = AData.Read<double>();
            return std::isnan(v) || std::isinf(v) || v >= 1.7e308 ? Variant::Null() : Variant(v);
        }
        case ptDateTime:
        case ptTradeDate:
            return DateTextToVariant(platform::text::untilNul(AData.Take(8)));
        case ptQuarter:
        case ptYQ: {
            const auto v = AData.Read<std::uint8_t>();
            return v == 255 ? Variant::Null() : Variant(static_cast<int>(v));
        }
        case ptZelmCode:
            return Cp936Text(platform::text::untilNul(AData.Take(16)));
        case ptText: {
            const auto offset = AData.Read<std::int32_t>();
            const auto length = AData.Read<std::int16_t>();
            // Tested before the offset, so an empty text may carry any offset.
            if (length <= 0)
                return Variant(u"");
            // The offset is compared first, because the subtraction would wrap if it exceeded the
            // size. With 100 bytes, offset 90 and length 10 just fit; length 11 is refused.
            if (offset < 0 || static_cast<std::size_t>(offset) > AOptional.size() ||
                static_cast<std::size_t>(length) > AOptional.size() - static_cast<std::size_t>(offset))
                DataServiceBad("a text lies outside the optional data");
            return Cp936Text(AOptional.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
        }
        default:
            return Variant::Null();
    }
}

}  // namespace

std::unique_ptr<TQEDataTable> TZrBinarySerializer::DeSerialize(const DataSchema& ASchema, std::string_view AData,
                                                               std::string_view AOptionalData) {
    // The sign is tested before the cast, which would turn a negative count into a huge one. The
    // loops below follow Columns, so the two counts must agree.
    if (ASchema.ColumnCount < 0 || static_cast<std::size_t>(ASchema.ColumnCount) != ASchema.Columns.size())
        DataServiceBad("ColumnCount " + std::to_string(ASchema.ColumnCount) + " for " +
                       std::to_string(ASchema.Columns.size()) + " columns");
    // This cap is the one limit on rows when the columns take no bytes, because the size check
    // below is then skipped.
    if (ASchema.RowCount < 0 || ASchema.RowCount > kMaxMatrixRows)
        DataServiceBad("RowCount " + std::to_string(ASchema.RowCount));
    auto table = std::make_unique<TQEDataTable>();
    std::size_t rowBytes = 0;
    for (const DataColumn& column : ASchema.Columns) {
        table->Columns().Add(column.Name, column._Type);
        rowBytes += CellSize(column._Type);
    }
    // Declared outside the block since AData and AOptionalData become views of these strings and
    // are read until the last row.
    std::string data, optional;
    if (ASchema.Compressed) {
        data = TZrCompressHelper::DeCompress(AData);
        AData = data;
        if (!AOptionalData.empty()) {
            optional = TZrCompressHelper::DeCompress(AOptionalData);
            AOptionalData = optional;
        }
    }
    // Done on the unpacked size and before rows are made. With ptInt32 and ptText a row has 4 + 6
    // = 10 bytes, so 999 bytes hold 99 rows and a RowCount of 100 is refused. Dividing avoids an
    // overflow of rows times bytes; extra bytes at the end are accepted.
    if (rowBytes != 0 && static_cast<std::size_t>(ASchema.RowCount) > AData.size() / rowBytes)
        DataServiceBad(std::to_string(ASchema.RowCount) + " rows of " + std::to_string(rowBytes) + " bytes in " +
                       std::to_string(AData.size()) + " bytes");
    TCellReader reader(AData);
    for (std::int32_t r = 0; r < ASchema.RowCount; ++r) {
        TQEDataRow& row = table->Rows().Add();
        // Cells lie row by row in column order, so a cell read with the wrong width would shift
        // what follows.
        for (std::size_t c = 0; c < ASchema.Columns.size(); ++c)
            row.SetValue(static_cast<std::int32_t>(c), ReadCell(reader, AOptionalData, ASchema.Columns[c]._Type));
    }
    return table;
}

std::string TZrCompressHelper::Compress(std::string_view ABytes) {
    try {
        return tools::ZipOneEntry(ABytes, "zippedfile");
    } catch (const std::exception&) {
        // A std::exception becomes EWriteError here, and its own text is dropped.
        throw EWriteError("zip archive could not be made");
    }
}

std::string TZrCompressHelper::DeCompress(std::string_view AZip, std::size_t AMaxBytes) {
    std::string out;
    // Errors of the unzip pass through unchanged; DeSerialize relies on the default AMaxBytes.
    core::UnzipFirstEntry(AZip, out, AMaxBytes);
    return out;
}

}  // namespace screener
