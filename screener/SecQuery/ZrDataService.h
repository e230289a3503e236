#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "screener/SecQuery/QEBaseCollections.h"
#include "screener/SecQuery/QEMatrixTypes.h"
#include "screener/SecQuery/QEValueKinds.h"

// The matrix data service's messages (MatrixDataService.md gives their
// element forms) and the decoder of its typed answer tables. Qt-free.
namespace screener::secquery {

enum ResponseStatus : std::int32_t { Success, Failed, Empty };
enum RequestType : std::int32_t { TimePoint, TimeSeries };

struct DataColumn {
    std::string Name;
    DataType _Type = ptBoolean;
    std::int32_t Length = 0;
};

struct DataSchema {
    std::int32_t ColumnCount = 0;
    std::int32_t RowCount = 0;
    std::string CharSet;
    bool Compressed = false;
    std::vector<DataColumn> Columns;
};

struct DataResponse {
    ResponseStatus Status = Success;
    std::optional<DataSchema> MetaData;
    std::string Data;
    std::string OptionalData;
};

struct ParamItem {
    std::string Name;
    DataType _Type = ptBoolean;
    std::string Value;
    bool Assigned = false;
};

struct DataItemDef {
    std::string qeName;
    std::int32_t ID = 0;
    std::string Name;
    std::string FieldName;
    std::string NameCN;
    DataType _DataType = ptBoolean;
    bool Cachable = false;
    std::vector<ParamItem> Params;
};

struct DataRequest {
    RequestType _Type = TimePoint;
    std::string Code;
    std::vector<DataItemDef> Items;
    std::vector<std::string> ZelmCodes;
};

// The service's namespace; an operation's SOAP action is it plus the name.
inline constexpr std::string_view kMatrixNamespace = "http://tarsk.example/MatrixDataService/";
// The most bytes a compressed answer part may unzip to.
inline constexpr std::size_t kMaxMatrixAnswerBytes = 64u * 1024u * 1024u;
// The most rows an answer may announce: far above any screening scope, and a
// bound on what a row of no bytes can make a table allocate.
inline constexpr std::int32_t kMaxMatrixRows = 1000000;

const char* DataTypeName(DataType AType);
// The request element of an operation ("GetMarketData" ...), document/literal.
std::string DataRequestXml(std::string_view AOperation, const DataRequest& ARequest);
// The operation's answer element (its child "<operation>Result" holds the
// response); EReadError for anything that is not a well-formed response.
DataResponse ReadDataResponse(pugi::xml_node AAnswer);

// Service types of the catalogue's types; "invalid datatype !" otherwise.
DataType FuncTypeToDataType(TQEFuncType AType);
// "" -> Null; "20101231" -> "2010-12-31".
Variant DateTextToVariant(std::string_view AText);

}  // namespace screener::secquery

// Beside core's stream serializer: this one reads the service's tables.
namespace screener {

class TZrBinarySerializer {
public:
    // The answer's rows as a table. Every count, offset and length is checked
    // against the bytes: a short or inconsistent answer raises EReadError.
    static std::unique_ptr<secquery::TQEDataTable> DeSerialize(const secquery::DataSchema& ASchema,
                                                               std::string_view AData, std::string_view AOptionalData);
};

class TZrCompressHelper {
public:
    // A zip archive holding the bytes as its one entry "zippedfile".
    static std::string Compress(std::string_view ABytes);
    // The first entry of a zip archive; EReadError when damaged or larger
    // than the cap.
    static std::string DeCompress(std::string_view AZip, std::size_t AMaxBytes = secquery::kMaxMatrixAnswerBytes);
};

}  // namespace screener
