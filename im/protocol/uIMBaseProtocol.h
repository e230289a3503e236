#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>

// What the request and response tables share: the server roles' base
// commands and the owned box a decoded record travels in.
namespace im {

// The base command of each server role; a message's CommandTag is its base
// plus the request number (IM+1500 = 0x454005DC).
enum TIMServerBase : std::uint32_t {
    kIMServer = 0x45400000,
    kIMLoggerServer = 0x45700000,
    kIMStateServer = 0x06D00000,
    kIMNimraServer = 0x00A00000,
    kIMFileServer = 0x45800000,
    kIMMQSServer = 0x3F400000,
    kIMOEMServer = 0x58000000,
};

// A decoded record, owned by whoever holds the box; typed access checks the
// type, so a record never reaches a callback that expects another one.
struct TIMRecordBox {
    virtual ~TIMRecordBox() = default;
    virtual const std::type_info& Type() const = 0;
};

template <class T>
struct TIMRecordOf final : TIMRecordBox {
    T Value{};
    const std::type_info& Type() const override { return typeid(T); }
};

// The record of the box when it holds a T; null otherwise.
template <class T>
T* RecordOf(TIMRecordBox& ABox) {
    auto* typed = dynamic_cast<TIMRecordOf<T>*>(&ABox);
    return typed ? &typed->Value : nullptr;
}

}  // namespace im
