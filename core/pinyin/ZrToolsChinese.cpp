#include "core/pinyin/ZrToolsChinese.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "core/pinyin/PinYinLevel2.inc"
#include "core/pinyin/ZrPinYinCache.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace {

struct Level1Range {
    char letter;
    std::uint16_t from;
    std::uint16_t to;
};

// GB2312 level-1 characters are ordered by pinyin, so a code range gives the
// initial.
constexpr Level1Range kLevel1[] = {
    {'a', 45217, 45252}, {'b', 45253, 45760}, {'c', 45761, 46317}, {'d', 46318, 46825}, {'e', 46826, 47009},
    {'f', 47010, 47296}, {'g', 47297, 47613}, {'h', 47614, 48118}, {'j', 48119, 49061}, {'k', 49062, 49323},
    {'l', 49324, 49895}, {'m', 49896, 50370}, {'n', 50371, 50613}, {'o', 50614, 50621}, {'p', 50622, 50905},
    {'q', 50906, 51386}, {'r', 51387, 51445}, {'s', 51446, 52217}, {'t', 52218, 52697}, {'w', 52698, 52979},
    {'x', 52980, 53688}, {'y', 53689, 54480}, {'z', 54481, 55289},
};

static_assert(sizeof(kLevel2Initials) == 3008 + 1);

bool passes(unsigned char c) {
    return c == '*' || c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

void eraseFirst(std::string& s, std::string_view what) {
    std::size_t p = s.find(what);
    if (p != std::string::npos)
        s.erase(p, what.size());
}

// Replaces every occurrence of the pattern, ASCII letter case ignored.
std::string replaceAllNoCase(const std::string& s, const std::string& pattern, const std::string& repl) {
    if (pattern.empty() || s.size() < pattern.size())
        return s;
    const std::string us = platform::text::asciiUpper(s);
    const std::string up = platform::text::asciiUpper(pattern);
    std::string out;
    std::size_t i = 0;
    while (true) {
        std::size_t p = us.find(up, i);
        if (p == std::string::npos)
            break;
        out.append(s, i, p - i);
        out += repl;
        i = p + up.size();
    }
    out.append(s, i, std::string::npos);
    return out;
}

bool readFile(const std::filesystem::path& p, std::string& out) {
    std::ifstream f(p, std::ios::binary);
    if (!f)
        return false;
    out.assign(std::istreambuf_iterator<char>(f), {});
    return true;
}

std::vector<TOneHardWord>& hardWords() {
    static std::vector<TOneHardWord> v = core::DefaultHardWords();
    return v;
}

core::TZrMultiPronounce& multiPronounce() {
    static core::TZrMultiPronounce m = core::DefaultMultiPronounce();
    return m;
}

}  // namespace

char core::PinYinInitialOfCode(std::uint16_t ACode) {
    for (const auto& r : kLevel1)
        if (ACode >= r.from && ACode <= r.to)
            return r.letter;
    if (ACode >= 0xD8A1 && ACode <= 0xF7FE) {
        int hi = ACode >> 8, lo = ACode & 0xFF;
        int index = (hi - 0xD8) * 94 + (lo - 0xA0);
        if (index >= 1 && index <= 3008 && kLevel2Initials[index - 1] != '*')
            return kLevel2Initials[index - 1];
    }
    return '?';
}

std::string TextToPinYinInitials(const std::string& AText, bool AUseCache) {
    if (AUseCache) {
        std::string cached = TZrPinYinCache::CreateInstance()->GetPinYin(AText);
        if (!cached.empty())
            return cached;
    }
    std::string s = AText;
    eraseFirst(s, " ");
    eraseFirst(s, "、");
    const core::TZrMultiPronounce& mp = multiPronounce();
    for (std::size_t i = 0; i < mp.MultiPronouncePatterns.size(); ++i)
        s = replaceAllNoCase(s, mp.MultiPronouncePatterns[i], mp.MultiPronounceReplacements[i]);
    if (s.empty())
        return {};
    const std::string bytes = platform::text::utf8ToCp936(s);
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (passes(c)) {
            out += static_cast<char>(c);
        } else if (c > 0x7F && i + 1 < bytes.size()) {
            unsigned char lo = static_cast<unsigned char>(bytes[i + 1]);
            out += core::PinYinInitialOfCode(static_cast<std::uint16_t>(c << 8 | lo));
            ++i;
        }
    }
    return out;
}

std::vector<TOneHardWord> core::DefaultHardWords() {
    return {{0xDBDA, 'Z'}, {0xE3F2, 'L'}, {0xF6CE, 'X'}, {0xF0AE, 'Y'}, {0xDCD4, 'M'}, {0xE4AF, 'L'}, {0xEED1, 'T'},
            {0xEEE3, 'T'}, {0xE6DA, 'F'}, {0xD9F0, 'Y'}, {0xE1BA, 'M'}, {0xF5A5, 'Z'}, {0xE5B7, 'C'}, {0xE7F7, 'Q'},
            {0xE3FB, 'T'}, {0xE5BE, 'H'}, {0xF1A5, 'H'}, {0xE1AD, 'X'}, {0xE8EB, 'H'}, {0xF0D8, 'L'}};
}

core::TZrMultiPronounce core::DefaultMultiPronounce() {
    TZrMultiPronounce m;
    const char* pairs[][2] = {{"西藏", "西赞"}, {"重庆", "虫庆"}, {"银行", "银航"}, {"成长", "成掌"}, {"行业", "航业"},
                              {"增长", "增掌"}, {"会计", "快计"}, {"行情", "航情"}, {"空调", "空条"}, {"调整", "条整"},
                              {"招行", "招航"}, {"央行", "央航"}, {"工行", "工航"}, {"建行", "建航"}, {"中行", "中航"},
                              {"农行", "农航"}, {"交行", "交航"}};
    for (const auto& p : pairs) {
        m.MultiPronouncePatterns.emplace_back(p[0]);
        m.MultiPronounceReplacements.emplace_back(p[1]);
    }
    return m;
}

std::vector<TOneHardWord> core::ParseHardWords(const std::string& ACp936Text) {
    std::vector<TOneHardWord> out;
    for (const std::string& line : platform::text::splitLines(ACp936Text)) {
        std::size_t cm = line.find("//");
        if (cm == std::string::npos)
            continue;
        std::string s(platform::text::trimControlsAndBlanks(std::string_view(line).substr(0, cm)));
        eraseFirst(s, " ");
        std::size_t comma = s.find(',');
        if (comma == std::string::npos)
            continue;
        std::string code = platform::text::asciiLower(s.substr(0, comma));
        eraseFirst(code, "$");
        code = code.substr(0, 4);
        if (code.size() != 4 || code.find_first_not_of("0123456789abcdef") != std::string::npos)
            continue;
        unsigned value = 0;
        std::from_chars(code.data(), code.data() + code.size(), value, 16);  // four hexadecimal digits, checked
        if (value <= 0x8000)
            continue;
        if (comma + 1 >= s.size())
            continue;
        out.push_back({static_cast<std::uint16_t>(value), s[comma + 1]});
    }
    return out;
}

core::TZrMultiPronounce core::ParseMultiPronounce(const std::string& ACp936Text) {
    TZrMultiPronounce m;
    for (std::string line : platform::text::splitLines(platform::text::cp936ToUtf8(ACp936Text))) {
        eraseFirst(line, " ");
        std::size_t comma = line.find(',');
        if (comma == std::string::npos) {
            m.MultiPronouncePatterns.emplace_back();
            m.MultiPronounceReplacements.push_back(line);
        } else {
            m.MultiPronouncePatterns.push_back(line.substr(0, comma));
            m.MultiPronounceReplacements.push_back(line.substr(comma + 1));
        }
    }
    return m;
}

void InitHardWords() {
    std::string text;
    if (readFile(tools::ResolveEtcFile("Base/CHardWord.config"), text))
        hardWords() = core::ParseHardWords(text);
    else
        hardWords() = core::DefaultHardWords();
}

void InitMultiPronounce() {
    std::string text;
    if (readFile(tools::ResolveEtcFile("Base/CMultiPronouce.config"), text))
        multiPronounce() = core::ParseMultiPronounce(text);
    else
        multiPronounce() = core::DefaultMultiPronounce();
}

const std::vector<TOneHardWord>& HardWords() { return hardWords(); }
const core::TZrMultiPronounce& core::MultiPronounce() { return multiPronounce(); }
