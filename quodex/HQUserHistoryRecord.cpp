/*
 * Keeps a list of texts in memory, oldest at the front, and moves it to and from a file.
 * SetHistoryPath comes first, since loading and saving answer 0 while the path is empty.
 * AddHistory changes only the memory; the file follows when SaveHistory is called. GetHistory
 * lends pointers into the stored strings, so they hold only until the records next change.
 */
#include "quodex/HQUserHistoryRecord.h"

#include <algorithm>

#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "quodex/CommonUnit.h"
#include "quodex/XmlNodeWrapper.h"

namespace quodex {
namespace {

template <auto Method, auto Fail = 0>
using HistorySlot = platform::com::Slot<HQUserHistoryRecord, Method, Fail>;

const IUserHistoryRecordVtbl kHistoryVtbl = {
    .QueryInterface = &HistorySlot<&HQUserHistoryRecord::QueryInterface, E_FAIL>::call,
    .AddRef = &HistorySlot<&HQUserHistoryRecord::AddRef>::call,
    .Release = &HistorySlot<&HQUserHistoryRecord::Release>::call,
    .LoadHistory = &HistorySlot<&HQUserHistoryRecord::LoadHistory>::call,
    .SaveHistory = &HistorySlot<&HQUserHistoryRecord::SaveHistory>::call,
    .GetHistory = &HistorySlot<&HQUserHistoryRecord::GetHistory>::call,
    .SetHistoryPath = &HistorySlot<&HQUserHistoryRecord::SetHistoryPath>::call,
    .GetHistoryPath = &HistorySlot<&HQUserHistoryRecord::GetHistoryPath>::call,
    .AddHistory = &HistorySlot<&HQUserHistoryRecord::AddHistory>::call,
};

constexpr std::u16string_view kCountKey = u"UserRecordCount=";

}  // namespace

HQUserHistoryRecord::HQUserHistoryRecord() : IUserHistoryRecord{&kHistoryVtbl} {}

HRESULT HQUserHistoryRecord::QueryInterface(const GUID* iid, void** out) {
    return AnswerInterface(iid, out, static_cast<IUserHistoryRecord*>(this), *this,
                           {&IID_UserHistoryRecord, &IID_IUnknown});
}

uint8_t HQUserHistoryRecord::LoadHistory() {
    if (path_.empty())
        return 0;
    // The file is read before the records are cleared, so a failed read keeps the list as it was.
    auto lines = ReadTextLines(std::filesystem::path(Utf8(path_)));
    if (!lines) {
        Log("Could not open file " + Utf8(path_));
        return 0;
    }
    records_.clear();
    auto line = lines->begin();
    if (line != lines->end()) {
        // Only the first line is looked at for "=", and the text before it is not compared with
        // the key. "UserRecordCount=5" has its "=" at index 15, so the number is read from index
        // 16.
        if (const auto eq = line->find(u'='); eq != std::u16string::npos) {
            maxCount_ = LeadingInt(Utf8(line->substr(eq + 1)));
            ++line;
        }
    }
    // The maximum is not applied here: a longer file is kept whole until the next AddHistory trims
    // it.
    records_.assign(line, lines->end());
    return 1;
}

uint8_t HQUserHistoryRecord::SaveHistory() {
    if (path_.empty())
        return 0;
    // The number written is the maximum, not how many records follow: two records under a maximum
    // of 5 still give "UserRecordCount=5".
    std::u16string text(kCountKey);
    text += Utf16(std::to_string(maxCount_));
    text += u"\r\n";
    for (const std::u16string& r : records_) {
        text += r;
        text += u"\r\n";
    }
    try {
        platform::file::writeFileAtomic(std::filesystem::path(Utf8(path_)), {platform::text::utf8ToCp936(Utf8(text))});
        return 1;
    } catch (const std::exception& e) {
        Log(std::string("Could not open file ") + e.what());
        return 0;
    }
}

void HQUserHistoryRecord::GetHistory(const char16_t* const** records, int32_t* count) {
    // Rebuilt on each call, because the pointers of an earlier call may no longer match the
    // records. Either out pointer may be null.
    view_.clear();
    for (const std::u16string& r : records_)
        view_.push_back(r.c_str());
    if (records)
        *records = view_.data();
    if (count)
        *count = static_cast<int32_t>(view_.size());
}

void HQUserHistoryRecord::SetHistoryPath(const char16_t* path) { path_ = path ? path : u""; }

const char16_t* HQUserHistoryRecord::GetHistoryPath() { return path_.c_str(); }

void HQUserHistoryRecord::AddHistory(const char16_t* text) {
    // Copied before anything is erased, as the caller may pass a pointer that GetHistory lent out.
    // A null text is stored as an empty record.
    const std::u16string t = text ? text : u"";
    // Removing the equal text first keeps each text once and may already make room. With a maximum
    // of 3, adding b to a, b, c gives a, c, b; adding d to a, b, c drops a.
    std::erase(records_, t);
    view_.clear();
    // The size is compared as a signed number, so a negative maximum is not taken for a huge one.
    // With a maximum of zero or less the empty test ends the loop, and the new text is still
    // stored alone.
    while (static_cast<int64_t>(records_.size()) >= maxCount_ && !records_.empty())
        records_.erase(records_.begin());
    records_.push_back(t);
}

}  // namespace quodex
