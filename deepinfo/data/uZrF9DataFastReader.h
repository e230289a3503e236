#pragma once

// The fast reader of the data XML: the same data set as the DOM reader,
// built in one pass from the tokenizer's events with a stack of the open
// tables, without a document tree. The bytes are code page 936 whatever
// the declaration says; names, values and texts become UTF-8 as they are
// taken. Where it differs from the DOM reader: tables are numbered in the
// order their start tags come; a field holding a nested table shows its
// own text; record attributes other than 报告期, 时间 and 标题 fill any
// column of their name; a second top-level "数据集" is a further top-level
// table. Like every reader, it makes a cell only for what the answer says
// (an empty slot reads unassigned).

#include <memory>
#include <string_view>

#include "deepinfo/data/uZrF9DataReader.h"

namespace deepinfo::data {

class TZrF9DataFastReader : public IZrF9DataReader {
public:
    TZrF9DataFastReader();
    ~TZrF9DataFastReader() override;
    // Null when the document holds no "主题". Throws EReadError naming
    // uZrF9DataFastReader for a "数据集" before any "主题", a "记录",
    // "字段" or end of "数据集" while no table is open, and for an answer
    // past the caps.
    std::unique_ptr<TZrDataSet> Load(std::string_view ABytes) override;

private:
    class TState;
    std::unique_ptr<TState> FState;
};

}  // namespace deepinfo::data
