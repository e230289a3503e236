#pragma once

// What the two fast readers share: the format's names as code page 936
// bytes (the tokenizer's events carry those), the one conversion of what
// they keep, and the error that names the reader's unit.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "deepinfo/data/uZrF9DataReader.h"
#include "deepinfo/data/uZrF9DataXMLParser.h"
#include "platform/text/Text.h"

namespace deepinfo::data::fast {

// A name of the format in code page 936, compared byte for byte.
class TCp936Name {
public:
    explicit TCp936Name(const char* AUtf8) : FBytes(platform::text::utf8ToCp936(AUtf8)) {}
    bool operator==(std::string_view ABytes) const { return ABytes == FBytes; }
    const std::string& bytes() const { return FBytes; }

private:
    std::string FBytes;
};

inline std::string utf8(std::string_view ACp936) { return platform::text::cp936ToUtf8(ACp936); }

// The conversions of short texts that repeat (names, units, captions),
// kept for one load: an answer names the same few thousand things over
// and over. Bounded: past its size it converts without keeping.
class TUtf8Cache {
public:
    std::string operator()(std::string_view ACp936) {
        if (ACp936.size() > kMaxKept || isAscii(ACp936))
            return utf8(ACp936);
        FKey.assign(ACp936);
        if (const auto it = FKept.find(FKey); it != FKept.end())
            return it->second;
        if (FKept.size() >= kMaxEntries)
            return utf8(ACp936);
        return FKept.emplace(FKey, utf8(ACp936)).first->second;
    }

private:
    static constexpr std::size_t kMaxKept = 48;
    static constexpr std::size_t kMaxEntries = 16384;
    static bool isAscii(std::string_view s) {
        for (char c : s)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        return true;
    }
    std::unordered_map<std::string, std::string> FKept;
    std::string FKey;
};

inline std::string_view attr(const TZrF9DataNodeRecord& ANode, std::string_view AName) {
    return ANode.Attrs ? ANode.Attrs->ValueOf(AName) : std::string_view();
}

// A name trimmed of blanks and control bytes, lower-cased (ASCII).
inline std::string matchKey(std::string_view AName) {
    while (!AName.empty() && static_cast<unsigned char>(AName.front()) <= ' ')
        AName.remove_prefix(1);
    while (!AName.empty() && static_cast<unsigned char>(AName.back()) <= ' ')
        AName.remove_suffix(1);
    return platform::text::asciiLower(AName);
}

[[noreturn]] inline void fail(std::string_view AUnit, std::string_view AWhat) {
    throw EReadError("Assertion failed (" + std::string(AUnit) + "): " + std::string(AWhat));
}

// The state both fast readers keep for one load: the data set being built,
// the element depth (the document element at 1), the serial number of the
// next table, the stack of open entries and the caps. Instructions are
// ignored.
template <class TEnv>
class TFastState : public IZrF9DataXMLParserListener {
public:
    explicit TFastState(const TZrF9ReadLimits& ALimits) : FBudget(ALimits), FDepth(F9TableDepth(ALimits)) {}
    void OnInstruction(const TZrF9DataNodeRecord&) override {}

    std::unique_ptr<TZrDataSet> FDataSet;

protected:
    TEnv* Top() { return FStack.empty() ? nullptr : FStack.back().get(); }

    TUtf8Cache FText;
    TZrF9LoadBudget FBudget;
    int FDepth;
    int FNodeLevel = 0;
    int FTableID = 0;
    std::vector<std::unique_ptr<TEnv>> FStack;
};

// Parses the answer into a new state of the reader, refusing it past the
// caps with the unit's error; the state (its partial data set and stack
// with it) is freed whatever happens, and its data set handed back.
template <class TState>
std::unique_ptr<TZrDataSet> LoadWith(std::string_view AUnit, std::string_view ABytes, std::unique_ptr<TState>& AState) {
    const TZrF9ReadLimits limits = F9ReadLimits();
    if (ABytes.size() > limits.MaxBytes)
        fail(AUnit, "an answer of " + std::to_string(ABytes.size()) + " bytes");
    AState = std::make_unique<TState>(limits);
    struct Release {
        std::unique_ptr<TState>& state;
        ~Release() { state.reset(); }
    } release{AState};
    try {
        TZrF9DataXMLParser().Parse(ABytes, AState.get());
    } catch (const EF9LimitExceeded& e) {
        fail(AUnit, e.what());
    }
    return std::move(AState->FDataSet);
}

}  // namespace deepinfo::data::fast
