#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Compression of one group of up to 5000 node names (code page 936 bytes):
// recurring phrases are found and kept where they pay off, each kept phrase
// gets a prefix code from a Huffman tree over its weight, and every name
// becomes a bit string of phrase codes.
namespace kovra {

inline constexpr int kMaxCodeBits = 24;  // the longest code a tree file can hold

struct TKovraPhrase {
    std::string Text;
    std::int32_t Count = 0;
    std::uint8_t UnitCount = 0;
    std::vector<std::pair<std::int32_t, std::uint8_t>> Occurrences;  // name index, 1-based byte position
    std::uint16_t CodeLength = 0;
    std::uint32_t Code = 0;  // right-aligned, the first code bit most significant
};

struct TKovraEncodedName {
    std::uint16_t BitCount = 0;
    std::string Bytes;  // GetByteCountOfBits(BitCount) bytes, filled from each byte's top bit
};

class TKovraCompressHelper {
public:
    bool IsChinese = true;

    // The group's names in node order, as code page 936 bytes.
    void AddName(std::string_view ANameCp936);
    int NameCount() const { return static_cast<int>(names_.size()); }

    // Throws core's Exception("Assertion failure") on an internal inconsistency.
    void Build();

    // The coded phrases ascending by weight.
    const std::vector<TKovraPhrase*>& SortList() const { return sorted_; }
    const TKovraEncodedName& Encoded(int AIndex) const { return encoded_.at(static_cast<std::size_t>(AIndex)); }

private:
    struct Unit {
        std::uint8_t pos, len;  // 1-based byte position, bytes
    };
    TKovraPhrase* find(std::string_view text);
    TKovraPhrase& add(std::string_view text);
    void count(std::string_view text, int units, int nameIndex, int pos);
    void discover();
    void countAll();
    void select();
    void buildCodes();
    void encode();

    std::vector<std::string> names_;
    // Phrases keep their discovery order, which decides among equal weights.
    std::vector<std::unique_ptr<TKovraPhrase>> phrases_;
    std::unordered_map<std::string, TKovraPhrase*> index_;
    std::vector<TKovraPhrase*> sorted_;
    std::vector<std::vector<std::pair<int, int>>> placed_;  // per name: position, length
    std::vector<std::vector<const TKovraPhrase*>> placedPhrases_;
    std::vector<TKovraEncodedName> encoded_;
};

}  // namespace kovra
