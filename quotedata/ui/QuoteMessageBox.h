#pragma once

#include "platform/thread/ThreadAffinity.h"
#include "quotedata/QuoteDataHost.h"

class QWidget;

namespace quotedata {

// The quote layer's message boxes as Qt message boxes, modal over the
// foreground window (or the given parent). Main thread only.
class TQtQuoteMessageBox final : public IQuoteMessageBox {
public:
    explicit TQtQuoteMessageBox(QWidget* AParent = nullptr) : FParent(AParent) {}
    TMsgResult ShowMessageBox(const std::string& AText, const std::string& ACaption, TMsgIcon AIcon,
                              TMsgButtons AButtons) override;

private:
    QWidget* FParent;
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
