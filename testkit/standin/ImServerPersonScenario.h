#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The stand-in's person chats beyond 李静's answers: her typing notices
// before each answer, a week of her conversation with the user for the
// message log, and the stranger "孙悦", who writes once some time after
// the log-on (her details answer IM+1506). Bodies as the test kit's IM
// server writes them.
namespace testkit::standin {

// 孙悦's id follows the user's by this (after the ten strangers and 赵敏).
inline constexpr uint32_t kSunYueOffset = 511;
// After the log-on she writes once.
inline constexpr std::chrono::milliseconds kSunYueAfter{30000};
// 李静's typing notices go this far apart while she "types" her answer.
inline constexpr std::chrono::milliseconds kTypingEvery{500};

// When her notices go, counted from the line she answers: from 0, every
// kTypingEvery, while before the answer's delay.
std::vector<std::chrono::milliseconds> TypingNoticeTimes(std::chrono::milliseconds answerDelay);
// NIMRA+1538: the typing notice (action 1).
std::string TypingNoticeBody();

struct PersonHistoryLine {
    uint32_t from = 0, to = 0;
    std::string stamp;  // "yyyymmdd hhnnss"
    std::string text;   // plain text of the line
};
// Her conversation with the user on each of the seven days before today
// (yyyymmdd), oldest first.
std::vector<PersonHistoryLine> WeekOfPersonHistory(uint32_t user, uint32_t peer, int today);

// 孙悦's line (NIMRA+1517: stamp, chat text, tag 0).
std::string SunYueMessageBody(const std::string& stamp);
// Her details as IM+1506 answers them (the id's).
std::string SunYueDetailBody(uint32_t id);

}  // namespace testkit::standin
