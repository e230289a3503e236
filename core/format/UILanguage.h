#pragma once

#include "core/format/ZrFormat.h"

// The process-wide interface language that every caption function reads at
// the moment of use, and the date names that go with it.
namespace core::format {

inline constexpr int kLanguageChinese = 2052;
inline constexpr int kLanguageEnglish = 1033;

// Chinese until switched.
int UILanguageID();
bool IsChineseUILanguage();
// Any id other than 2052 counts as English.
void SwitchUILanguage(int AId);
// Month and day names of the current language; the English date separator is '/'.
TFormatSettings UIFormatSettings();

}  // namespace core::format
