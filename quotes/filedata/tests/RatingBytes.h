#pragma once

// A rating file built byte by byte as the file server publishes it:
// little-endian, texts as a length byte and code page 936 bytes.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/Text.h"

namespace quotes::filedata::test {

class RatingBytes {
public:
    struct Hint {
        std::string code, text;
        int count;
    };
    struct Note {
        std::string code;
        int type;
        std::string text;
    };
    void Rating(const std::string& code, int sRank, int sMove, float pj, float t5, float t10, float t30,
                const std::string& dxsb, const std::string& szhpj, int kxd, int lRank, int lMove,
                const std::string& cxsb, const std::string& lzhpj) {
        ++ratings_;
        std::string& s = ratingBody_;
        text(s, code);
        u16(s, sRank);
        s += static_cast<char>(sMove);
        single(s, pj);
        single(s, t5);
        single(s, t10);
        single(s, t30);
        text(s, dxsb);
        text(s, szhpj);
        s += static_cast<char>(kxd);
        u16(s, lRank);
        s += static_cast<char>(lMove);
        text(s, cxsb);
        text(s, lzhpj);
    }
    void Hints(const std::vector<Hint>& hints) {
        u16(rest_, static_cast<int>(hints.size()));
        for (const auto& h : hints) {
            text(rest_, h.code);
            text(rest_, h.text);
            rest_ += static_cast<char>(h.count);
        }
    }
    void Notes(const std::vector<Note>& notes) {
        u16(rest_, static_cast<int>(notes.size()));
        for (const auto& n : notes) {
            text(rest_, n.code);
            rest_ += static_cast<char>(n.type);
            text(rest_, n.text);
        }
    }
    std::string bytes() const {
        std::string s;
        u16(s, ratings_);
        return s + ratingBody_ + rest_;
    }

private:
    static void u16(std::string& s, int v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    }
    static void single(std::string& s, float f) {
        const auto u = std::bit_cast<std::uint32_t>(f);
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((u >> (8 * i)) & 0xFF);
    }
    static void text(std::string& s, const std::string& utf8) {
        const std::string b = platform::text::utf8ToCp936(utf8);
        s += static_cast<char>(b.size());
        s += b;
    }
    int ratings_ = 0;
    std::string ratingBody_;
    std::string rest_;
};

}  // namespace quotes::filedata::test
