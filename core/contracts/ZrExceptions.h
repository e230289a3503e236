#pragma once

#include <stdexcept>
#include <string>

// Exception types are shared by the libraries that throw and catch them.
#define ZR_EXPORTED_EXCEPTION __attribute__((visibility("default")))

// The one exception hierarchy of the program and its add-ins. Exceptions
// never cross an exported C function; those return result codes.
class ZR_EXPORTED_EXCEPTION Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A command refused for lack of rights; shown in the program's error box.
class ZR_EXPORTED_EXCEPTION EAuthorizationException : public Exception {
public:
    using Exception::Exception;
};

// A request that found no data; shown in the program's error box.
class ZR_EXPORTED_EXCEPTION ENoDataException : public Exception {
public:
    using Exception::Exception;
};

// A missing or broken setting; shown in the program's error box.
class ZR_EXPORTED_EXCEPTION EConfigurationError : public Exception {
public:
    using Exception::Exception;
};

// Bad data read from a stream, file or wire (too short, malformed).
class ZR_EXPORTED_EXCEPTION EReadError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be created or written.
class ZR_EXPORTED_EXCEPTION EWriteError : public Exception {
public:
    using Exception::Exception;
};

// A text that does not convert to a number or a date.
class ZR_EXPORTED_EXCEPTION EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An abstract operation of a base class was called.
class ZR_EXPORTED_EXCEPTION EAbstractError : public Exception {
public:
    using Exception::Exception;
};
