#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pinyin initials of Chinese texts, as smart input matches them.

// The initials of AText: ASCII letters, digits, "*", "-" and "_" pass, every
// Chinese character gives its lower-case initial or "?", everything else is
// dropped. With AUseCache a value of the pinyin cache is returned when it has
// one (nothing is added to the cache here).
std::string TextToPinYinInitials(const std::string& AText, bool AUseCache);

struct TOneHardWord {
    std::uint16_t Value = 0;  // GB code, high byte first
    char PYLetter = 0;
};

// Load CHardWord.config / CMultiPronouce.config from the etc folder's Base
// folder, or the built-in defaults when the file is absent. Called once at
// start-up, before initials are computed (until then the defaults apply).
void InitHardWords();
void InitMultiPronounce();

const std::vector<TOneHardWord>& HardWords();

namespace core {

// The initial of a two-byte GB code (high byte first), '?' when unknown.
char PinYinInitialOfCode(std::uint16_t ACode);

// The phrases whose characters have more than one reading, with a phrase of
// the wanted readings; applied before the initials are taken.
struct TZrMultiPronounce {
    std::vector<std::string> MultiPronouncePatterns;
    std::vector<std::string> MultiPronounceReplacements;
};

// The same as the Init functions from given file contents (code page 936 bytes).
std::vector<TOneHardWord> ParseHardWords(const std::string& ACp936Text);
TZrMultiPronounce ParseMultiPronounce(const std::string& ACp936Text);

const TZrMultiPronounce& MultiPronounce();
std::vector<TOneHardWord> DefaultHardWords();
TZrMultiPronounce DefaultMultiPronounce();

}  // namespace core
