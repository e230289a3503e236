#pragma once

// The fast reader of the Hong Kong data answers, over the tokenizer: one
// pass with a stack of the open tables. Unlike the DOM reader, the n-th
// field of a record fills the n-th field column whatever its id, and empty
// cells stay missing. A "data" directly in a field is that field's nested
// table, as in the DOM reader.

#include <memory>
#include <string_view>

#include "deepinfo/data/uZrF9DataReader.h"

namespace deepinfo::data {

class TZrF9HKDataFastReader : public IZrF9DataReader {
public:
    TZrF9HKDataFastReader();
    ~TZrF9HKDataFastReader() override;
    // Null when the document holds no "subject". Throws EReadError naming
    // uZrF9HKDataFastReader for a "schema" outside a subject, a "data"
    // before any subject, an "r" or "f" outside a table, a field before its
    // record's row, an attribute column of another type, and for an answer
    // past the caps.
    std::unique_ptr<TZrDataSet> Load(std::string_view ABytes) override;

private:
    class TState;
    std::unique_ptr<TState> FState;
};

}  // namespace deepinfo::data
