// The compiled-code stream. All integers little-endian.
//
// Header (92 bytes): 0 signature, 25 UTF-16LE units: "Executable File",
// U+001A, 9 zero units; 50 version (4); 51 padding; 52 class-reference count
// C; 56 used-unit count U (both signed 32-bit); 60 32 reserved bytes (zero).
// Then C class references (12 bytes: class index, element index, element is
// a method (1 byte), 3 bytes padding), U used units (66 bytes: the name in
// code page 936 with a length byte, cut to 64 bytes, in a 65-byte field; 1
// byte is-default), then one record per instruction: 0 record size 24 + n;
// 4 opcode; 5 vByte; 6 vSmallInt (16-bit); 8 vDebugInfo; 12 vInteger;
// 16 vInteger1; 20 vInteger2 and 24 vInteger3 (vDouble's halves); 28 vString
// as n UTF-16LE units.
#include <fstream>
#include <iterator>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "screener/engine/BreakPoints.h"
#include "screener/engine/Script.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/Scripter.h"
#include "screener/engine/VirtualMachine.h"

namespace screener::engine {

namespace {

constexpr std::size_t kHeaderSize = 92;
constexpr std::size_t kSignatureUnits = 25;
constexpr std::uint8_t kVersion = 4;
constexpr std::size_t kUnitNameField = 65;
constexpr std::u16string_view kSignature = u"Executable File\x1A";

void put8(std::string& o, std::uint8_t v) { o.push_back(static_cast<char>(v)); }
void put16(std::string& o, std::uint16_t v) {
    put8(o, static_cast<std::uint8_t>(v));
    put8(o, static_cast<std::uint8_t>(v >> 8));
}
void put32(std::string& o, std::uint32_t v) {
    put16(o, static_cast<std::uint16_t>(v));
    put16(o, static_cast<std::uint16_t>(v >> 16));
}

// Reads that fail, never run past the end.
class Reader {
public:
    explicit Reader(std::string_view AData) : data_(AData) {}
    std::size_t Position() const { return pos_; }
    std::size_t Size() const { return data_.size(); }
    std::string_view Bytes(std::size_t n) {
        if (n > data_.size() - pos_)
            throw EReadError("Stream read error");
        const std::string_view b = data_.substr(pos_, n);
        pos_ += n;
        return b;
    }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Bytes(1)[0]); }
    std::uint16_t U16() {
        const auto b = Bytes(2);
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[0]) | (static_cast<std::uint8_t>(b[1]) << 8));
    }
    std::int32_t I32() {
        const std::uint32_t lo = U16();
        const std::uint32_t hi = U16();
        return static_cast<std::int32_t>(lo | (hi << 16));
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

}  // namespace

// An instruction as the compiler made it: a breakpoint's patch undone, and
// the patch of an older breakpoint under it too.
TSimplifiedCode TQEScript::UnpatchedInstruction(const TSimplifiedCode& AInstruction) const {
    TSimplifiedCode c = AInstruction;
    for (int depth = 0; c.OpCode == inBreakPoint && depth < 64; ++depth) {
        const TQEScriptBreakPoint* found = nullptr;
        for (const auto& m : machines_)
            if ((found = m->BreakPoints().ById(c.vInteger)))
                break;
        if (!found)
            break;
        c = found->OriginalInst;
    }
    return c;
}

void TQEScript::SaveCodeToStream(std::string& AStream) {
    // Resolution leaves the numbered operands in place, so resolved code is
    // written as it is; what a recompile would also undo, the breakpoints'
    // patches, is undone instruction by instruction below, and the debugger
    // keeps its breakpoints.
    try {
        AStream.clear();
        for (std::size_t i = 0; i < kSignatureUnits; ++i)
            put16(AStream, i < kSignature.size() ? kSignature[i] : 0);
        put8(AStream, kVersion);
        put8(AStream, 0);
        put32(AStream, static_cast<std::uint32_t>(implicitClassRefs_.Count()));
        put32(AStream, static_cast<std::uint32_t>(usedUnits_.size()));
        AStream.append(32, '\0');
        for (std::int32_t i = 0; i < implicitClassRefs_.Count(); ++i) {
            const TQEClassRef& r = implicitClassRefs_[i];
            put32(AStream, static_cast<std::uint32_t>(r.ClassIndex));
            put32(AStream, static_cast<std::uint32_t>(r.ElementIndex));
            put8(AStream, r.ElementIsMethod ? 1 : 0);
            AStream.append(3, '\0');
        }
        for (const TQEUsedUnit& u : usedUnits_) {
            const std::string name = platform::text::truncateCp936(U8(u.UnitName), kUnitNameField - 1);
            const std::string bytes = platform::text::utf8ToCp936(name);
            put8(AStream, static_cast<std::uint8_t>(bytes.size()));
            AStream += bytes;
            AStream.append(kUnitNameField - 1 - bytes.size(), '\0');
            put8(AStream, u.IsDefault ? 1 : 0);
        }
        for (const TSimplifiedCode& patched : code_) {
            // Breakpoints are the debugger's, never part of the code.
            const TSimplifiedCode c = UnpatchedInstruction(patched);
            put32(AStream, static_cast<std::uint32_t>(24 + c.vString.size()));
            put8(AStream, c.OpCode);
            put8(AStream, c.vByte);
            put16(AStream, static_cast<std::uint16_t>(c.vSmallInt));
            put32(AStream, static_cast<std::uint32_t>(c.vDebugInfo));
            put32(AStream, static_cast<std::uint32_t>(c.vInteger));
            put32(AStream, static_cast<std::uint32_t>(c.vInteger1));
            put32(AStream, static_cast<std::uint32_t>(c.vInteger2()));
            put32(AStream, static_cast<std::uint32_t>(c.vInteger3()));
            for (const char16_t u : c.vString)
                put16(AStream, u);
        }
    } catch (const std::exception& e) {
        RaiseInternalError(std::string("Unable to write stream (") + e.what() + ")");
    }
}

void TQEScript::LoadCodeFromStream(std::string_view AStream) {
    scripter_->Clear();
    try {
        Reader r(AStream);
        Reader header(r.Bytes(kHeaderSize));
        std::u16string signature;
        for (std::size_t i = 0; i < kSignatureUnits; ++i) {
            const char16_t u = header.U16();
            if (u == 0)
                break;
            signature.push_back(u);
            if (signature.size() == kSignatureUnits)
                break;
        }
        if (signature != kSignature)
            RaiseInternalError("Invalid executable file signature");
        header.Bytes(2 * kSignatureUnits - header.Position());
        const std::uint8_t version = header.U8();
        if (version != kVersion)
            RaiseInternalError(std::to_string(version) + " not is a valid executable file version, expected " +
                               std::to_string(kVersion));
        header.U8();
        const std::int32_t classRefs = header.I32();
        const std::int32_t units = header.I32();
        for (std::int32_t i = 0; i < classRefs; ++i) {
            const std::int32_t cls = r.I32();
            const std::int32_t element = r.I32();
            const bool method = r.U8() != 0;
            r.Bytes(3);
            implicitClassRefs_.Add(cls, element, method).CheckLoaded(*scripter_);
        }
        for (std::int32_t i = 0; i < units; ++i) {
            Reader field(r.Bytes(kUnitNameField));
            const std::uint8_t len = field.U8();
            if (len > kUnitNameField - 1)
                throw EReadError("Invalid unit name length " + std::to_string(len));
            const std::string_view name = field.Bytes(len);
            const bool isDefault = r.U8() != 0;
            usedUnits_.push_back(TQEUsedUnit{U16(platform::text::cp936ToUtf8(name)), isDefault});
        }
        while (r.Size() > 0 && r.Position() < r.Size() - 1) {
            const std::int32_t size = r.I32();
            if (size < 24)
                throw EReadError("Invalid instruction record size " + std::to_string(size));
            const std::size_t n = static_cast<std::size_t>(size) - 24;
            Reader rec(r.Bytes(24 + 2 * n));
            const std::uint8_t opcode = rec.U8();
            if (opcode >= kInstructionCount)
                throw EReadError("Invalid opcode " + std::to_string(opcode) + " of instruction " +
                                 std::to_string(code_.size()));
            TSimplifiedCode& c = AppendInstruction(static_cast<TInstruction>(opcode));
            c.vByte = rec.U8();
            c.vSmallInt = static_cast<std::int16_t>(rec.U16());
            c.vDebugInfo = rec.I32();
            c.vInteger = rec.I32();
            c.vInteger1 = rec.I32();
            c.SetvInteger2(rec.I32());
            c.SetvInteger3(rec.I32());
            c.vString.resize(n);
            for (std::size_t k = 0; k < n; ++k)
                c.vString[k] = rec.U16();
        }
        for (const TQEUsedUnit& u : std::vector<TQEUsedUnit>(usedUnits_))
            scripter_->LoadLibrary(u.UnitName, u.IsDefault);
        // The libraries may add default instances that the code refers to.
        ValidateCode();
    } catch (const EQEInternalError&) {
        throw;
    } catch (const std::exception& e) {
        RaiseInternalError(std::string("Unable to read stream (") + e.what() + ")");
    }
    solvedAddressing_ = false;
    compiled_ = true;
    expandedDebugInfo_ = true;
}

void TQEScript::SaveCodeToFile(const std::filesystem::path& AFileName) {
    try {
        std::string bytes;
        SaveCodeToStream(bytes);
        std::ofstream out(AFileName, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            throw EWriteError("write failed");
    } catch (const std::exception&) {
        RaiseInternalError("Unable to save file " + AFileName.string());
    }
}

void TQEScript::LoadCodeFromFile(const std::filesystem::path& AFileName) {
    std::ifstream in(AFileName, std::ios::binary);
    if (!in)
        throw EReadError("Cannot open file \"" + AFileName.string() + "\"");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadCodeFromStream(bytes);
}

}  // namespace screener::engine
