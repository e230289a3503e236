#include "widgets/UGdiMgr.h"

namespace widgets {

namespace {

struct FontRow {
    int id;
    const char* face;
    int height;  // pixels (LOGFONT), or points when inPoints
    bool inPoints;
    int weight;
    bool underline;
    std::uint8_t charset;
};

constexpr FontRow kRows[] = {
    {1, "system", 10, false, 400, false, 0},   {2, "system", 10, false, 0, true, 0},
    {19, "宋体", 7, true, 0, false, 0},        {4, "Arial", 15, false, 0, false, 0},
    {6, "Arial", 15, false, 700, false, 0},    {5, "Arial", 15, false, 400, true, 0},
    {7, "Arial", 16, false, 400, false, 0},    {9, "Arial", 16, false, 700, false, 0},
    {8, "Arial", 16, false, 400, true, 0},     {10, "Arial", 17, false, 400, false, 0},
    {12, "Arial", 17, false, 700, false, 0},   {11, "Arial", 17, false, 400, true, 0},
    {13, "Arial", 18, false, 400, false, 0},   {15, "Arial", 18, false, 700, false, 0},
    {16, "Arial", 18, false, 700, false, 0},   {18, "Arial", 18, false, 700, false, 0},
    {101, "System", 16, false, 400, false, 0}, {102, "System", 16, false, 0, true, 134},
    {108, "黑体", 24, false, 700, false, 134}, {109, "黑体", 24, false, 700, true, 134},
    {105, "黑体", 22, true, 700, false, 134},  {103, "黑体", 20, true, 700, false, 134},
    {114, "黑体", 32, false, 700, false, 134}, {113, "黑体", 30, false, 700, false, 134},
    {112, "黑体", 32, false, 700, true, 134},  {111, "黑体", 30, false, 700, true, 134},
    {200, "黑体", 65, false, 900, false, 134}, {20, "Wingdings 3", 10, true, 400, false, 2},
};

}  // namespace

TGdiMgr& TGdiMgr::GetInstance() {
    static TGdiMgr instance;
    return instance;
}

TGdiMgr::TGdiMgr(int dpi) {
    // Each row changes the listed fields of a running description that
    // starts from the default GUI font.
    gfx::Font running = gfx::Font::defaultGui();
    for (const FontRow& r : kRows) {
        running.face = r.face;
        running.height = r.inPoints ? gfx::Font::heightFromPoints(r.height, dpi) : r.height;
        running.weight = r.weight;
        running.underline = r.underline;
        running.charset = r.charset;
        m_lstFonts[r.id] = running;
    }
}

const gfx::Font* TGdiMgr::GetFont(int nFontID) const {
    thread_.check();
    auto it = m_lstFonts.find(nFontID);
    return it == m_lstFonts.end() ? nullptr : &it->second;
}

}  // namespace widgets
