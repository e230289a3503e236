#include "core/ui/TextOrder.h"

#include <QCollator>
#include <QLocale>
#include <QString>

namespace core::ui {

int CompareUserText(std::string_view A, std::string_view B) {
    // One collator per thread: a collator sets itself up on its first use.
    thread_local const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Chinese, QLocale::China)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int r = collator.compare(QString::fromUtf8(A.data(), static_cast<qsizetype>(A.size())),
                                   QString::fromUtf8(B.data(), static_cast<qsizetype>(B.size())));
    return (r > 0) - (r < 0);
}

}  // namespace core::ui
