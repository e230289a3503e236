#include "widgets/tabs/GPPage.h"

#include "widgets/frame/GraphicsFrame.h"

namespace widgets {

TGPPage::TGPPage() { SetNoDataObj(true); }

void TGPPage::SetRelateCode(const std::string&) {
    ShowFrameMessage(m_pParentFrame,
                     "注意：页面元件无需也不能设置代码关联（relatecode），只需要起到一个代码通知的作用即可，即配置 "
                     "NotifyCode 属性。");
    FRelateCode.clear();
}

const char* TGPPage::PageTypeName(PageTypes t) {
    switch (t) {
        case PageTypes::ptMinute:
            return "ptMinute";
        case PageTypes::ptKLine:
            return "ptKLine";
        default:
            return "ptNone";
    }
}

std::string TGPPage::Markets() const {
    std::string s;
    for (const std::string& m : FAssocMarkets)
        s += m;
    return s;
}

void TGPPage::SetMarkets(const std::string& v) {
    FAssocMarkets.clear();
    std::size_t start = 0;
    while (start <= v.size()) {
        std::size_t end = v.find(',', start);
        if (end == std::string::npos)
            end = v.size();
        std::string piece = v.substr(start, end - start);
        piece.erase(0, piece.find_first_not_of(' ') == std::string::npos ? piece.size() : piece.find_first_not_of(' '));
        if (!piece.empty())
            FAssocMarkets.insert(piece);
        start = end + 1;
    }
}

std::string TGPPage::CurrentCode() const { return (m_code.t & 1) ? m_code.GetZelmCode() : std::string(); }

void TGPPage::SetCurrentCode(const std::string& v) {
    m_code.t |= 1;
    m_code.SetZelmCode(v);
}

}  // namespace widgets
