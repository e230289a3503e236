#include "platform/gfx/TextLayout.h"

#include "platform/gfx/Objects.h"

#include <algorithm>

namespace gfx {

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

struct Line {
    std::string text;
};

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
            x = (x / tabWidth_ + 1) * tabWidth_;
            start = tab + 1;
        }
    }

    // The runs of one line at (x, y).
    void runs(std::vector<TextRun>& out, const std::string& line, int x, int y) const {
        if (!tabs_ || line.find('\t') == std::string::npos) {
            if (!line.empty())
                out.push_back({x, y, line});
            return;
        }
        int pos = 0;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            std::string seg = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            if (!seg.empty())
                out.push_back({x + pos, y, seg});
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
        n = utf8PrefixLength(line, n - 1);
        std::string candidate = line.substr(0, n);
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
    const Measurer m(measure, (flags & DT_EXPANDTABS) != 0, 8 * aveCharWidth);
    const int width = r.width();

    std::vector<std::string> lines;
    for (std::string& l : splitLines(utf8, single)) {
        if (!single && (flags & DT_WORDBREAK)) {
            for (std::string& w : wrap(l, width, m))
                lines.push_back(std::move(w));
        } else {
            lines.push_back(std::move(l));
        }
    }
    if (flags & DT_END_ELLIPSIS)
        for (std::string& l : lines)
            l = ellipsize(l, width, m);

    int y = r.top;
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
    out.extent = Rect{r.left, r.top, r.left + widest, r.top + total};
    out.result = (single && (flags & (DT_VCENTER | DT_BOTTOM))) ? y + lineHeight - r.top : total;
    return out;
}

}  // namespace gfx
