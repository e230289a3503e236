/*
 * Breaks a text into positioned runs using only a width callback, so it needs no canvas or font.
 * layoutText() first replaces mnemonic ampersands with one-byte marks, then splits, wraps and
 * shortens the lines, and last aligns each and hands it to Measurer, which cuts it at tabs into
 * runs. The marks travel inside the strings through all these steps and are turned into underlines
 * only in makeRun(), so every width taken on the way has to leave them out.
 */
#include "platform/gfx/TextLayout.h"

#include "platform/gfx/Objects.h"

#include <algorithm>

namespace gfx {

// Backs up from the cut while the byte after it is a continuation byte. For the bytes C3 A9 61, a
// limit of 1 gives 0 and a limit of 2 gives 2. The early return also keeps utf8[n] within the
// text.
std::size_t utf8PrefixLength(std::string_view utf8, std::size_t maxBytes) {
    if (maxBytes >= utf8.size())
        return utf8.size();
    std::size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

namespace {

constexpr std::string_view kEllipsis = "...";

// Marks the character after it as a mnemonic while the layout runs; 0xFF
// never occurs in UTF-8, so no text can fake it.
constexpr char kMnemonic = '\xFF';

std::string withoutMarks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != kMnemonic)
            out += c;
    return out;
}

// "&&" -> "&", "&x" -> mark + "x"; a lone '&' at the end stays as it is.
std::string markMnemonics(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&' || i + 1 == s.size()) {
            out += s[i];
        } else if (s[i + 1] == '&') {
            out += '&';
            // Skipping the second '&' keeps it from starting a mnemonic itself: "&&&x" becomes
            // "&", a mark and "x".
            ++i;
        } else if (s[i + 1] == '\r' || s[i + 1] == '\n') {
            // The line is split here later, which would leave a mark with no character to
            // underline.
            out += '&';
        } else {
            out += kMnemonic;
        }
    }
    return out;
}

// Reads the length from the lead byte, counting a stray continuation byte as 1, and cuts it to
// what is left of the text. `i` must be inside `s`.
std::size_t utf8CharLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(n, s.size() - i);
}

// A run of `seg` (which may hold marks) at (x, y), the marks turned into
// underline ranges.
TextRun makeRun(const std::string& seg, int x, int y, const std::function<int(std::string_view)>& measure) {
    TextRun run{x, y, {}, {}};
    if (seg.find(kMnemonic) == std::string::npos) {
        run.text = seg;
        return run;
    }
    for (std::size_t i = 0; i < seg.size(); ++i) {
        if (seg[i] != kMnemonic) {
            run.text += seg[i];
            continue;
        }
        // A mark can end a segment when a tab followed it, as in "&" before a tab; it is dropped
        // without an underline.
        if (i + 1 >= seg.size() || seg[i + 1] == kMnemonic)
            continue;
        const std::string ch = seg.substr(i + 1, utf8CharLength(seg, i + 1));
        const int from = measure(run.text);
        // The character is only measured here; the next passes append it. With 6-pixel characters,
        // "a&b" at x 10 underlines from 16 to 22.
        run.underlines.push_back({x + from, x + measure(run.text + ch)});
    }
    return run;
}

struct Line {
    std::string text;
};

// Gives at least one line. "\r\n" counts as one break, and a break at the end leaves an empty last
// line. In single-line mode the breaks are dropped without a blank in their place: "a\nb" becomes
// "ab".
std::vector<std::string> splitLines(std::string_view text, bool single) {
    std::vector<std::string> lines;
    if (single) {
        std::string s;
        for (char c : text)
            if (c != '\r' && c != '\n')
                s += c;
        lines.push_back(std::move(s));
        return lines;
    }
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(cur));
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            cur += c;
        }
    }
    lines.push_back(std::move(cur));
    return lines;
}

// Measures and places lines with the same tab arithmetic in width() and runs(); the two must stay
// in step, or aligned lines with tabs would be misplaced. It keeps a reference to the callback,
// which has to outlive it. Tab widths below 1 are raised to 1, as they are divided by.
class Measurer {
public:
    Measurer(const std::function<int(std::string_view)>& measure, bool tabs, int tabWidth)
        : measure_(measure), tabs_(tabs), tabWidth_(std::max(tabWidth, 1)) {}

    // Width of a line, tabs advancing to the next stop when expanded.
    int width(std::string_view line) const {
        if (!tabs_)
            return measure_(line);
        int x = 0;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            x += measure_(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos)
                return x;
            // Stops count from the start of the line. With stops every 48, both 10 and 47 go to
            // 48, and 48 itself goes on to 96.
            x = (x / tabWidth_ + 1) * tabWidth_;
            start = tab + 1;
        }
    }

    // The runs of one line at (x, y).
    void runs(std::vector<TextRun>& out, const std::string& line, int x, int y) const {
        if (!tabs_ || line.find('\t') == std::string::npos) {
            // A segment with nothing to draw gives no run, but its tab still moves the position.
            if (!withoutMarks(line).empty())
                out.push_back(makeRun(line, x, y, measure_));
            return;
        }
        int pos = 0;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            std::string seg = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            if (!withoutMarks(seg).empty())
                out.push_back(makeRun(seg, x + pos, y, measure_));
            pos += measure_(seg);
            if (tab == std::string::npos)
                return;
            pos = (pos / tabWidth_ + 1) * tabWidth_;
            start = tab + 1;
        }
    }

private:
    const std::function<int(std::string_view)>& measure_;
    bool tabs_;
    int tabWidth_;
};

// Greedy word wrap at blanks; a word wider than the rectangle keeps a line
// of its own and runs over.
std::vector<std::string> wrap(const std::string& line, int width, const Measurer& m) {
    // Each step takes the blanks before a word together with the word. With 6-pixel characters and
    // width 30, "ab cd ef" gives "ab cd" (30 fits) and "ef". An empty line comes back as one empty
    // line, so blank lines keep their height.
    std::vector<std::string> out;
    std::string cur;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t j = i;
        while (j < line.size() && line[j] == ' ')
            ++j;
        while (j < line.size() && line[j] != ' ')
            ++j;
        std::string word = line.substr(i, j - i);
        if (!cur.empty() && m.width(cur + word) > width) {
            while (!cur.empty() && cur.back() == ' ')
                cur.pop_back();
            out.push_back(std::move(cur));
            cur.clear();
            // The blanks at the break are dropped so that the new line starts with its word.
            word.erase(0, word.find_first_not_of(' ') == std::string::npos ? word.size() : word.find_first_not_of(' '));
        }
        cur += word;
        i = j;
    }
    out.push_back(std::move(cur));
    return out;
}

std::string ellipsize(const std::string& line, int width, const Measurer& m) {
    if (m.width(line) <= width)
        return line;
    std::size_t n = line.size();
    while (n > 0) {
        // Starting from n - 1 removes at least one whole character per pass. With 6-pixel
        // characters and width 36, "abcdefgh" ends as "abc...". If even the dots are too wide,
        // they are returned anyway.
        n = utf8PrefixLength(line, n - 1);
        std::string candidate = line.substr(0, n);
        // A mark left at the cut would underline the first dot.
        if (!candidate.empty() && candidate.back() == kMnemonic)
            candidate.pop_back();
        candidate += kEllipsis;
        if (m.width(candidate) <= width)
            return candidate;
    }
    return std::string(kEllipsis);
}

}  // namespace

TextLayout layoutText(std::string_view utf8, const Rect& r, std::uint32_t flags,
                      const std::function<int(std::string_view)>& measure, int lineHeight, int aveCharWidth) {
    TextLayout out;
    out.extent = Rect{r.left, r.top, r.left, r.top};
    if (utf8.empty())
        return out;
    const bool single = (flags & DT_SINGLELINE) != 0;
    const bool prefix = (flags & DT_NOPREFIX) == 0;
    const std::string marked = prefix ? markMnemonics(utf8) : std::string();
    // The view now points into `marked`, which therefore lives in the function's scope.
    if (prefix)
        utf8 = marked;
    // Marks take no room.
    const std::function<int(std::string_view)> measureClean = [&measure](std::string_view s) {
        return s.find(kMnemonic) == std::string_view::npos ? measure(s) : measure(withoutMarks(s));
    };
    const Measurer m(measureClean, (flags & DT_EXPANDTABS) != 0, 8 * aveCharWidth);
    const int width = r.width();

    std::vector<std::string> lines;
    for (std::string& l : splitLines(utf8, single)) {
        // DT_SINGLELINE wins over DT_WORDBREAK.
        if (!single && (flags & DT_WORDBREAK)) {
            for (std::string& w : wrap(l, width, m))
                lines.push_back(std::move(w));
        } else {
            lines.push_back(std::move(l));
        }
    }
    // Runs after wrapping, so each line that is too wide gets its own dots.
    if (flags & DT_END_ELLIPSIS)
        for (std::string& l : lines)
            l = ellipsize(l, width, m);

    int y = r.top;
    // Vertical alignment applies to single-line text only. Text taller than the rectangle can
    // start above its top.
    if (single) {
        if (flags & DT_BOTTOM)
            y = r.bottom - lineHeight;
        else if (flags & DT_VCENTER)
            y = r.top + (r.height() - lineHeight) / 2;
    }
    int widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int w = m.width(lines[i]);
        widest = std::max(widest, w);
        int x = r.left;
        if (flags & DT_RIGHT)
            x = r.right - w;
        else if (flags & DT_CENTER)
            x = r.left + (width - w) / 2;
        m.runs(out.runs, lines[i], x, y + int(i) * lineHeight);
    }
    const int total = int(lines.size()) * lineHeight;
    // The extent starts at the rectangle's corner whatever the alignment.
    out.extent = Rect{r.left, r.top, r.left + widest, r.top + total};
    // For aligned single lines the answer is the distance from the rectangle's top to the text's
    // bottom: top 10, bottom 30 and line height 12 give y 14 and result 16.
    out.result = (single && (flags & (DT_VCENTER | DT_BOTTOM))) ? y + lineHeight - r.top : total;
    return out;
}

}  // namespace gfx
