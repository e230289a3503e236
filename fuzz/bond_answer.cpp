// Fuzz target: the bond service's answers as the bond client reads them,
// zipped and already unzipped, data answers and file answers, their cells
// turned into typed values and texts, and the report decoded into a
// configured bond grid with a column for each of the answer's names (flat
// and as a tree). Whatever the bytes, nothing is read past the input or
// the report's arrays, lengths are held to the bytes left, and a failure is
// one message, never an exception.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bond/base/uZrB1Client.h"
#include "bond/base/uZrB1Common.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "screener/broker/PelmoResponse.h"

namespace {

// A grid laid out for the answer's names (each kind of column in turn, an
// "id" column among them), filled flat and then as a tree.
void DecodeIntoGrids(const TStringList& ANames, screener::broker::TPelmoResponse& AResponse) {
    using namespace bond::base;
    constexpr TZrB1GridColumnType kKinds[] = {cctNormal,   cctZelmCode, cctEdit,      cctNumberEdit,
                                              cctCheckBox, cctMemo,     cctCBProgress};
    TZrB1GridLayout layout;
    layout.Bands.emplace_back();
    std::vector<TZrB1GridColumnLayout>& columns = layout.Bands.back().Columns;
    for (std::size_t i = 0; i < ANames.size() && i < 64; ++i) {
        TZrB1GridColumnLayout c;
        c.Name = ANames[i];
        c.ColumnType = kKinds[i % std::size(kKinds)];
        columns.push_back(std::move(c));
    }
    columns.push_back({});
    columns.back().Name = "id";
    for (const bool tree : {false, true}) {
        ui::TZrB1Grid grid;
        grid.LoadLayout(layout);
        grid.SetIsTreeStyle(tree);
        if (tree)
            grid.DecodeTreeResponse(ANames, AResponse);
        else
            grid.DecodeResponse(ANames, AResponse);
        for (int r = 0; r < grid.Nodes().Count() && r < 64; ++r)
            for (const TZrB1GridColumnLayout& c : columns)
                if (const auto* column = grid.GetColumn(c.Name)) {
                    (void)grid.GetCellDisplayStr(column, grid.Nodes().GetNode(r));
                    (void)grid.GetGridCellValue(column, grid.Nodes().GetNode(r));
                }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    bond::base::TZrB1Client client([&bytes](const std::string&, const std::string&, const std::string&,
                                            const std::atomic<bool>&) { return bytes; });
    client.Limits.MaxUnzippedBytes = 1u << 20;
    client.OnSendMessage = [](const std::string&) {};
    client.Post("http://h/b1/b1.aspx", "CBA", "report name=X", 1234, 1, 1);
    (void)client.DecodeToPelmoReport();
    if (client.DecodeAnswer(bytes)) {
        DecodeIntoGrids(client.ColumnNameList(), client.Response());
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
