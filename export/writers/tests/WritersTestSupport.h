#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "export/writers/ExportDataSet.h"
#include "export/writers/ExportHost.h"

// What the export writers' tests share: a host that answers from a script
// and records what it was asked, and tables built from rows of values.
namespace exportwriters::test {

class RecordingHost final : public IExportHost {
public:
    struct Message {
        std::string Text;
        std::string Caption;
        TMsgButtons Buttons;
    };

    // The answer to every yes/no question.
    TMsgResult Answer = TMsgResult::Yes;
    std::vector<Message> Messages;
    std::vector<std::filesystem::path> Opened;

    TMsgResult MessageBox(const std::string& AText, const std::string& ACaption, TMsgIcon,
                          TMsgButtons AButtons) override {
        Messages.push_back({AText, ACaption, AButtons});
        return AButtons == TMsgButtons::YesNo ? Answer : TMsgResult::Ok;
    }
    void OpenDocument(const std::filesystem::path& AFile) override { Opened.push_back(AFile); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Message& m : Messages)
            texts.push_back(m.Text);
        return texts;
    }
};

// A table of the given rows (each as long as the first).
TExportTable TableOf(const std::vector<std::vector<TExportValue>>& ARows);

// The quotation export's table: the titles 代码, 简称, 日期, 开盘价(元) and
// the row 600000.SH, 浦发银行, 2024-01-02, 10.5.
TExportTable QuoteTable();

}  // namespace exportwriters::test
