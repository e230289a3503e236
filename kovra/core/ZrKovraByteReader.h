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

// ADamaged begins each failure's message ("Damaged indicator tree file"),
// followed by what was cut off.
class TKovraLeReader {
public:
    TKovraLeReader(std::string_view ABytes, std::size_t AAt = 0, const char* ADamaged = "Stream read error")
        : FBytes(ABytes), FAt(AAt), FDamaged(ADamaged) {}

    std::size_t Position() const { return FAt; }
    std::size_t Left() const { return FAt < FBytes.size() ? FBytes.size() - FAt : 0; }
    // Throws unless ACount items of AItemSize bytes are left.
    void Need(std::size_t ACount, std::size_t AItemSize = 1, const char* AWhat = "data") const {
        if (AItemSize != 0 && ACount > Left() / AItemSize)
            throw EReadError(std::string(FDamaged) + ": " + AWhat + " beyond the end");
    }

    // A value or record of fixed layout, as the files store it.
    template <class T>
    T Get(const char* AWhat = "data") {
        T v;
        Read(&v, sizeof v, AWhat);
        return v;
    }
    void Read(void* ADest, std::size_t ACount, const char* AWhat = "data") {
        Need(ACount, 1, AWhat);
        std::memcpy(ADest, FBytes.data() + FAt, ACount);
        FAt += ACount;
    }
    std::uint8_t U8(const char* AWhat = "data") { return Get<std::uint8_t>(AWhat); }
    std::uint16_t U16(const char* AWhat = "data") { return Get<std::uint16_t>(AWhat); }
    std::int32_t I32(const char* AWhat = "data") { return Get<std::int32_t>(AWhat); }
    std::uint32_t U32(const char* AWhat = "data") { return Get<std::uint32_t>(AWhat); }
    std::int64_t I64(const char* AWhat = "data") { return Get<std::int64_t>(AWhat); }
    double F64(const char* AWhat = "data") { return Get<double>(AWhat); }
    std::string_view Bytes(std::size_t ACount, const char* AWhat = "text") {
        Need(ACount, 1, AWhat);
        const std::string_view out = FBytes.substr(FAt, ACount);
        FAt += ACount;
        return out;
    }

private:
    std::string_view FBytes;
    std::size_t FAt;
    const char* FDamaged;
};

template <class T>
void AppendKovraLe(std::string& AOut, T AValue) {
    char b[sizeof(T)];
    std::memcpy(b, &AValue, sizeof b);
    AOut.append(b, sizeof b);
}

}  // namespace kovra
