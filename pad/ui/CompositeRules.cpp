#include "pad/ui/CompositeRules.h"

#include <cmath>

namespace pad::ui {

bool SubstituteLinkParam(std::string& text, const quotedata::CodeData& code) {
    enum { Outside, InName, InDefault } state = Outside;
    std::string name, def;
    bool haveDefault = false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char ch = text[i];
        switch (state) {
            case Outside:
                if (ch == '[') {
                    state = InName;
                    name.clear();
                } else if (ch == ':') {
                    state = InDefault;
                    def.clear();
                    haveDefault = true;
                }
                break;
            case InName:
                if (ch == ']')
                    state = Outside;
                else
                    name += ch;
                break;
            case InDefault:
                if (ch == '}')
                    state = Outside;
                else
                    def += ch;
                break;
        }
    }
    std::string value;
    if (name == "ZELMCODE") {
        if (code.t & 1)
            value = code.GetZelmCode();
    } else if (name == "SECTORNAME") {
        if (code.t & 2)
            value = code.GetSectorName();
    } else {
        return false;
    }
    if (!value.empty()) {
        text = value;
        return true;
    }
    if (haveDefault && !def.empty()) {
        text = def;
        return true;
    }
    return false;
}

CaptionParts SplitCaption(const std::string& caption) {
    CaptionParts p;
    const std::size_t found = caption.find('.');
    // Without a dot the first part is empty and the box starts at the text.
    const std::size_t dot = found == std::string::npos ? 0 : found;
    p.a = caption.substr(0, dot);
    const std::size_t bracket = caption.find('[');
    if (bracket != std::string::npos) {
        p.b = bracket > dot ? caption.substr(dot, bracket - dot) : std::string();
        p.c = caption.substr(bracket);
    } else {
        p.b = caption.substr(dot) + "  ";
    }
    return p;
}

void PaintCompositeCaption(gfx::Canvas& c, const std::string& caption, const gfx::Font& captionFont,
                           const gfx::Font& boxFont) {
    const CaptionParts p = SplitCaption(caption);
    const gfx::BkMode oldMode = c.setBkMode(gfx::BkMode::Transparent);
    const gfx::Color oldText = c.textColor();
    const gfx::Font oldFont = c.setFont(captionFont);
    const int wA = p.a.empty() ? 0 : c.textExtent(p.a).cx;
    c.setTextColor(0);
    c.textOut(25, 7, p.a);
    c.setTextColor(0xFFFFFF);
    c.textOut(24, 6, p.a);

    c.setFont(boxFont);
    const gfx::Size eB = c.textExtent(p.b);
    const gfx::Rect box{wA + 28, 5, wA + eB.cx + 30, 5 + eB.cy};
    c.fillSolid(box, 0);
    {
        gfx::ScopedPen shadow(c, gfx::Pen::solid(0x656F6F));
        c.moveTo({box.left, box.bottom + 1});
        c.lineTo({box.right + 1, box.bottom + 1});
        c.lineTo({box.right + 1, box.top});
    }
    {
        gfx::ScopedPen light(c, gfx::Pen::solid(0xC8D0D4));
        c.moveTo({box.left, box.bottom});
        c.lineTo({box.right, box.bottom});
        c.moveTo({box.right, box.bottom - 1});
        c.lineTo({box.right, box.top});
        c.lineTo({box.left - 1, box.top});
    }
    c.setTextColor(0x00FFFF);
    c.textOut(wA + 32, 5, p.b);

    c.setFont(captionFont);
    c.setTextColor(0);
    c.textOut(wA + eB.cx + 35, 7, p.c);
    c.setTextColor(0xFFFFFF);
    c.textOut(wA + eB.cx + 34, 6, p.c);

    c.setFont(oldFont);
    c.setTextColor(oldText);
    c.setBkMode(oldMode);
}

gfx::Point WindowCentre(const gfx::Rect& r) { return {r.left + r.width() / 2, r.top + r.height() / 2}; }

bool ClampCentre(gfx::Point& centre, const gfx::Rect& m) {
    const bool outside = !m.contains(centre);
    // Onto the monitor's last pixel, not its exclusive edge: a centre on the
    // edge belongs to the next monitor and would be moved again at once.
    centre.x = std::min(std::max(centre.x, m.left), m.right - 1);
    centre.y = std::min(std::max(centre.y, m.top), m.bottom - 1);
    return outside;
}

gfx::Rect CentredRect(gfx::Point centre, int width, int height) {
    return gfx::rectXYWH(centre.x - width / 2, centre.y - height / 2, width, height);
}

std::vector<gfx::Point> ShakePositions(const gfx::Rect& window, int radius) {
    const double cx = window.left + std::nearbyint(window.width() / 2.0);
    const double cy = window.top + std::nearbyint(window.height() / 2.0);
    const int offX = int(cx) - window.left, offY = int(cy) - window.top;
    std::vector<gfx::Point> out;
    for (int deg = 0; deg < 360; deg += 30) {
        const double rad = deg * 3.1415926 / 180;
        out.push_back({int(cx + radius * std::cos(rad)) - offX, int(cy + radius * std::sin(rad)) - offY});
    }
    return out;
}

}  // namespace pad::ui
