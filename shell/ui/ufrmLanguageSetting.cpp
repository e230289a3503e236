#include "shell/ui/ufrmLanguageSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"

TfrmLanguageSetting::TfrmLanguageSetting(QWidget* AParent) : QDialog(AParent) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(QFont(QString::fromUtf8("宋体"), 9));
    setFixedSize(258, 66);
    FLabel = new QLabel(QStringLiteral("Language:"), this);
    FLabel->setGeometry(8, 12, 60, 16);
    cbLanguage = new QComboBox(this);
    cbLanguage->addItem(QString::fromUtf8("中文"));
    cbLanguage->addItem(QStringLiteral("English"));
    cbLanguage->setCurrentIndex(0);
    cbLanguage->setGeometry(72, 8, 105, 22);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    Button1->setGeometry(184, 8, 66, 24);
    cbRemember = new QCheckBox(QStringLiteral("Never Prompt"), this);
    cbRemember->setGeometry(72, 40, 120, 18);
    connect(Button1, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { Button1Click(); }); });
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmLanguageSetting::SetLocaleSelected(const std::string& ALocale) {
    FLocaleSelected = ALocale;
    cbLanguage->setCurrentIndex(ALocale == "CHS" ? 0 : 1);
}

bool TfrmLanguageSetting::IsRemind() const { return !cbRemember->isChecked(); }

void TfrmLanguageSetting::Button1Click() {
    FLocaleSelected = cbLanguage->currentIndex() == 0 ? "CHS" : "ENU";
    accept();
}

bool shell::ShowLanguageDialog(const std::string& ACurrentLocale, TZrLocaleChoice& AChoice) {
    auto* dlg = new TfrmLanguageSetting;
    dlg->SetLocaleSelected(ACurrentLocale);
    return core::ui::ExecAccepted(dlg, [&] {
        AChoice.Locale = dlg->LocaleSelected();
        AChoice.IsRemind = dlg->IsRemind();
    });
}
