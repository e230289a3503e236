#pragma once

#include <string>

#include <QDialog>

#include "shell/uConfiguration.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The start-up language dialog: a language list ("中文", "English") and a
// "Never Prompt" check box.
class TfrmLanguageSetting : public QDialog {
public:
    explicit TfrmLanguageSetting(QWidget* AParent = nullptr);

    // Selects "中文" for "CHS" and "English" for any other code.
    void SetLocaleSelected(const std::string& ALocale);
    // The chosen code once OK was pressed: "CHS" or "ENU".
    const std::string& LocaleSelected() const { return FLocaleSelected; }
    // False when "Never Prompt" is ticked.
    bool IsRemind() const;

    void Button1Click();

    QComboBox* cbLanguage = nullptr;
    QCheckBox* cbRemember = nullptr;
    QPushButton* Button1 = nullptr;

private:
    QLabel* FLabel = nullptr;
    std::string FLocaleSelected = "CHS";
};

namespace shell {

// The dialog as the configuration's SelectLocale asks it (modal).
bool ShowLanguageDialog(const std::string& ACurrentLocale, TZrLocaleChoice& AChoice);

}  // namespace shell
