/*
 * Shows text character for character by one of three means: labels and message boxes are set to
 * plain-text format, tool tips are escaped when they look like markup, and tab captions have their
 * ampersands doubled.
 */
#include "core/ui/OutsideText.h"

#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>

namespace core::ui {

void SetOutsideText(QLabel* ALabel, const QString& AText) {
    ALabel->setTextFormat(Qt::PlainText);
    ALabel->setText(AText);
}

void SetOutsideText(QLabel* ALabel, const std::string& AUtf8) {
    // The size goes along with the data, so a NUL byte inside the string does not cut the text
    // short.
    SetOutsideText(ALabel, QString::fromUtf8(AUtf8.data(), static_cast<qsizetype>(AUtf8.size())));
}

void SetOutsideText(QMessageBox* ABox, const QString& AText) {
    ABox->setTextFormat(Qt::PlainText);
    ABox->setText(AText);
}

QString PlainToolTip(const QString& AText) {
    // Only a text Qt would read as markup changes: others show alike.
    return Qt::mightBeRichText(AText) ? Qt::convertFromPlainText(AText, Qt::WhiteSpaceNormal) : AText;
}

void SetOutsideToolTip(QWidget* AWidget, const QString& AText) { AWidget->setToolTip(PlainToolTip(AText)); }

void SetOutsideToolTip(QSystemTrayIcon* AIcon, const QString& AText) { AIcon->setToolTip(PlainToolTip(AText)); }

QString WithoutMnemonics(const QString& AText) {
    QString out = AText;
    // "Q&A" becomes "Q&&A", which a tab draws as "Q&A". Apply it once only: a second pass would
    // double the marks again.
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

void SetOutsideTabText(QTabBar* ABar, int AIndex, const QString& AText) {
    ABar->setTabText(AIndex, WithoutMnemonics(AText));
}

void SetOutsideTabText(QTabWidget* ATabs, int AIndex, const QString& AText) {
    ATabs->setTabText(AIndex, WithoutMnemonics(AText));
}

}  // namespace core::ui
