#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/contracts/ZrExceptions.h"

// Little-endian values of the economic database's own files and answers,
// read from bytes that may be short or damaged: every read checks what is
// left first and throws EReadError instead of reading past the end, so a
// count or length can never make a reader allocate beyond its input.
namespace kovra {

class TKovraLeReader {
public:
    TKovraLeReader(std::string_view ABytes, std::size_t AAt = 0) : FBytes(ABytes), FAt(AAt) {}

    std::size_t Position() const { return FAt; }
    std::size_t Left() const { return FAt < FBytes.size() ? FBytes.size() - FAt : 0; }
    // Throws unless ACount items of AItemSize bytes are left.
    void Need(std::size_t ACount, std::size_t AItemSize = 1, const char* AWhat = "data") const {
        if (AItemSize != 0 && ACount > Left() / AItemSize)
            throw EReadError(std::string("Stream read error: ") + AWhat + " beyond the end");
    }

    template <class T>
    T Get() {
        Need(sizeof(T));
        T v;
        std::memcpy(&v, FBytes.data() + FAt, sizeof v);
        FAt += sizeof v;
        return v;
    }
    std::uint8_t U8() { return Get<std::uint8_t>(); }
    std::uint16_t U16() { return Get<std::uint16_t>(); }
    std::int32_t I32() { return Get<std::int32_t>(); }
    std::uint32_t U32() { return Get<std::uint32_t>(); }
    std::int64_t I64() { return Get<std::int64_t>(); }
    double F64() { return Get<double>(); }
    std::string_view Bytes(std::size_t ACount, const char* AWhat = "text") {
        Need(ACount, 1, AWhat);
        const std::string_view out = FBytes.substr(FAt, ACount);
        FAt += ACount;
        return out;
    }

private:
    std::string_view FBytes;
    std::size_t FAt;
};

template <class T>
void AppendKovraLe(std::string& AOut, T AValue) {
    char b[sizeof(T)];
    std::memcpy(b, &AValue, sizeof b);
    AOut.append(b, sizeof b);
}

}  // namespace kovra
