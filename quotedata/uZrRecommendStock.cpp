#include "quotedata/uZrRecommendStock.h"

#include "platform/text/Text.h"

#include <cmath>

namespace quotedata {

namespace {

// A red five-pointed star on a transparent ground.
TIcon16 DrawRecommendIcon() {
    TIcon16 icon{};
    double px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 7.5 : 3.0;
        const double a = -M_PI / 2 + i * M_PI / 5;
        px[i] = 7.5 + r * std::cos(a);
        py[i] = 8.0 + r * std::sin(a);
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Even-odd test of the pixel centre against the star's outline.
            bool inside = false;
            for (int i = 0, j = 9; i < 10; j = i++)
                if ((py[i] > y + 0.5) != (py[j] > y + 0.5) &&
                    x + 0.5 < (px[j] - px[i]) * (y + 0.5 - py[i]) / (py[j] - py[i]) + px[i])
                    inside = !inside;
            if (inside)
                icon[static_cast<std::size_t>(y * 16 + x)] = 0xFFE02020u;
        }
    return icon;
}

// A blue list: a frame with three lines.
TIcon16 DrawCustomListIcon() {
    TIcon16 icon{};
    for (int y = 1; y < 15; ++y)
        for (int x = 2; x < 14; ++x) {
            const bool frame = y == 1 || y == 14 || x == 2 || x == 13;
            const bool line = (y == 5 || y == 8 || y == 11) && x >= 5 && x <= 10;
            if (frame || line)
                icon[static_cast<std::size_t>(y * 16 + x)] = 0xFF2060D0u;
            else
                icon[static_cast<std::size_t>(y * 16 + x)] = 0xFFFFFFFFu;
        }
    return icon;
}

}  // namespace

TRecommendStockMgr::TRecommendStockMgr() : FCustomImage(DrawCustomListIcon()), FRecommendImage(DrawRecommendIcon()) {}

void TRecommendStockMgr::AddRecommendStock(const std::string& AZelmCode, const std::string& ARecommendURL,
                                           const std::string& ACustomListURL) {
    FThread.check();
    for (const auto& s : m_lstStocks)
        if (s->GetZelmCode() == AZelmCode)
            return;
    ZrPtr<TRecommendStock> s = zrMake<TRecommendStock>();
    s->SetZelmCode(AZelmCode);
    s->SetRecommendURL(ARecommendURL);
    s->SetCustomListURL(ACustomListURL);
    m_lstStocks.push_back(ZrPtr<IRecommendStock>(s.get()));
}

ZrPtr<IRecommendStock> TRecommendStockMgr::GetRecommendStockByIndex(std::uint32_t AIndex) {
    FThread.check();
    return AIndex < m_lstStocks.size() ? m_lstStocks[AIndex] : nullptr;
}

ZrPtr<IRecommendStock> TRecommendStockMgr::GetRecommendStockByCode(const std::string& AZelmCode) {
    FThread.check();
    for (const auto& s : m_lstStocks)
        if (platform::text::asciiEqualNoCase(s->GetZelmCode(), AZelmCode))
            return s;
    return nullptr;
}

}  // namespace quotedata
