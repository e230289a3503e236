#pragma once

#include <stdexcept>

// What the market-data client's own code throws. The client links no core,
// so not core's exception family; these are caught where they would cross a
// thread or an export, logged, and turned into the result the caller knows.
namespace tavro {

class ETavroError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tavro
