#pragma once

// Packed answers of the news services, built by hand: zlib around the XML
// and binary bodies as the servers send them.

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace newstest {

inline std::string zpack(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

inline void le16(std::string& s, std::int16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void le32(std::string& s, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}
inline void text(std::string& s, const std::string& t) {
    le32(s, static_cast<std::int32_t>(t.size()));
    s += t;
}
// One channel record: date, -, title, source, -, column, -, URL, - (ASCII).
inline void record(std::string& s, const std::string& date, const std::string& title, const std::string& url,
                   const std::string& second = "x") {
    for (const std::string& t : {date, second, title, std::string("src"), std::string("-"), std::string("kind"),
                                 std::string("-"), url, std::string("-")})
        text(s, t);
}

// The binary channel answer of the tests: three records, the second of which
// holds a 2,000-byte text in a field the list ignores.
inline std::string channelAnswer() {
    std::string s;
    le16(s, 3);
    record(s, "2024-01-05 10:30:00", "first", "http://n.example/1");
    record(s, "2024-01-05 11:45:00", "second", "http://n.example/2", std::string(2000, 'z'));
    record(s, "not a date", "third", "http://n.example/3");
    le32(s, 0);
    return s;
}

inline std::string xmlAnswer() {
    return R"(<?xml version="1.0" encoding="utf-8"?><items>)"
           R"(<item id="-1" date="202401051030" link="http://n.example/a" title="要闻" type="公告" source="s1"/>)"
           R"(<other id="9"/>)"
           R"(<Item id="7" date="202401041415xx" link="http://n.example/b" title="b" type="资讯" source="s2" name="浦发银行"/>)"
           R"(<item date="2024" link="http://n.example/c" title="c"/></items>)";
}

// A 24-bit BMP file of w x h pixels of one colour (0xRRGGBB).
inline void writeBmp(const std::filesystem::path& path, int w, int h, std::uint32_t rgb) {
    const int row = (w * 3 + 3) / 4 * 4;
    std::string s = "BM";
    le32(s, 54 + row * h);
    le32(s, 0);
    le32(s, 54);
    le32(s, 40);
    le32(s, w);
    le32(s, h);
    le16(s, 1);
    le16(s, 24);
    for (int i = 0; i < 6; ++i)
        le32(s, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s += static_cast<char>(rgb & 0xFF);
            s += static_cast<char>((rgb >> 8) & 0xFF);
            s += static_cast<char>((rgb >> 16) & 0xFF);
        }
        s.append(static_cast<std::size_t>(row - w * 3), '\0');
    }
    std::ofstream(path, std::ios::binary) << s;
}

}  // namespace newstest
