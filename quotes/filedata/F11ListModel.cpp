/*
 * Turns stock ratings into display rows for the long and short term lists. The system list and the
 * ordered user list are built first, from the same rating map, and BuildF11Rows then merges them,
 * asks the lookup for each code and fills one cell per column. The functions keep no state between
 * calls, so the caller holds the lists and passes them in again on each refresh. Cell order has to
 * follow F11Columns, as nothing else ties a cell to its heading.
 */
#include "quotes/filedata/F11ListModel.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

namespace quotes::filedata {

namespace {

// Each kind has its own rank field, so one stock can stand at different places in the two lists.
std::int32_t RankOf(const TZrStockRatingInfo& AInfo, TF11Kind AKind) {
    return AKind == f11Long ? AInfo.LSortId : AInfo.SSortId;
}

const TZrStockRatingInfo* Find(const TRatingInfoMap& ARatings, const std::string& ACode) {
    auto it = ARatings.find(ACode);
    return it == ARatings.end() ? nullptr : &it->second;
}

// Other values give an empty cell instead of none, so the cells after it stay under their
// headings.
TF11Cell MoveMark(std::int32_t AMove) {
    if (AMove == 1)
        return {"↑", "", f11sUp, kF11AlignCenter};
    if (AMove == 255)
        return {"↓", "", f11sDown, kF11AlignCenter};
    return {"", "", f11sItem, kF11AlignCenter};
}

// A missing date shows as a dash, and today's entries stand out in the rise colour.
TF11Cell DateCell(const std::string& AText) {
    if (AText.empty())
        return {"-", "", f11sItem, kF11AlignRight};
    return {AText, "", AText == "今天" ? f11sUp : f11sItem, kF11AlignRight};
}

}  // namespace

// The tables are built once and returned by reference, so callers may keep the reference. Adding
// or moving a column also means changing both branches of BuildF11Rows and the code column
// position used by the report.
const std::vector<TF11Column>& F11Columns(TF11Kind AKind) {
    static const std::vector<TF11Column> longCols = {
        {"", 20, false},  {"排名", 35, false}, {"代码", 60},   {"名称", 65},
        {"综合评价", 65}, {"平均评级", 60},    {"可信度", 55}, {"上榜时间", 62},
    };
    static const std::vector<TF11Column> shortCols = {
        {"", 20, false},
        {"排名", 35, false},
        {"代码", 60},
        {"名称", 65},
        {"综合评价", 65},
        {"20日评级调整度", 65, true, kF11AlignLeft},
        {"10日评级调整度", 65, true, kF11AlignLeft},
        {"5日评级调整度", 65, true, kF11AlignLeft},
        {"平均评级", 60},
        {"上榜时间", 62},
    };
    return AKind == f11Long ? longCols : shortCols;
}

const char* F11Title(TF11Kind AKind) {
    return AKind == f11Long ? "主力机构最看好的中长线股票排名" : "主力机构最看好的短线股票排名";
}

std::vector<std::string> BuildSysStockList(const TRatingInfoMap& ARatings, TF11Kind AKind, int ATop) {
    std::map<std::int32_t, std::vector<std::string>> groups;  // the map keeps each group sorted by code
    for (const auto& [code, info] : ARatings)
        groups[RankOf(info, AKind)].push_back(code);
    std::vector<std::string> list;
    // n is the next rank expected, one more than the number of codes taken. With ranks 1, 2, 2, 4
    // it goes 1, 2, 4 and all four codes are taken. With ranks 1, 2, 2, 3 it reaches 4, finds no
    // such group and stops after three codes. Codes of rank 0 are never reached, since counting
    // starts at 1.
    std::int32_t n = 1;
    while (static_cast<int>(list.size()) < ATop) {
        auto it = groups.find(n);
        if (it == groups.end())
            break;
        for (const auto& code : it->second) {
            // A tie group may cross the limit, so it is checked for each code as well.
            if (static_cast<int>(list.size()) >= ATop)
                break;
            list.push_back(code);
            ++n;
        }
    }
    return list;
}

std::vector<std::string> OrderUserStockList(const TRatingInfoMap& ARatings, TF11Kind AKind,
                                            const std::vector<std::string>& ACodes) {
    std::vector<std::string> list;
    std::vector<std::string> unrated;
    for (const auto& code : ACodes) {
        const TZrStockRatingInfo* info = Find(ARatings, code);
        if (!info) {
            unrated.push_back(code);
            continue;
        }
        const std::int32_t rank = RankOf(*info, AKind);
        // Rank 0 goes to the end of what has been placed so far, and the search below passes over
        // it. For A rank 3, B rank 0, C rank 1 and D rank 5, the list grows A, then A B, then C A
        // B, then C A B D.
        if (rank == 0) {
            list.push_back(code);
            continue;
        }
        // After every code of lower rank and, within the rank, of lower code.
        auto pos = std::find_if(list.begin(), list.end(), [&](const std::string& other) {
            const TZrStockRatingInfo* o = Find(ARatings, other);
            const std::int32_t r = o ? RankOf(*o, AKind) : 0;
            return r != 0 && (r > rank || (r == rank && other > code));
        });
        // When no later code is found, pos is the end and the code is appended. A code given twice
        // stays in the list twice.
        list.insert(pos, code);
    }
    // Unrated codes are held back until here, so no ranked code can land behind them.
    std::sort(unrated.begin(), unrated.end());
    list.insert(list.end(), unrated.begin(), unrated.end());
    return list;
}

int AssessmentStyle(const std::string& AWord) {
    if (platform::text::asciiEqualNoCase(AWord, "一般"))
        return f11sBold;
    if (platform::text::asciiEqualNoCase(AWord, "非常看好") || platform::text::asciiEqualNoCase(AWord, "较看好"))
        return f11sUp;
    if (platform::text::asciiEqualNoCase(AWord, "不看好"))
        return f11sDown;
    return f11sBoldOther;
}

std::string RatingHintText(const std::vector<TZrStockRatingHintInfo>& AHints) {
    std::string text;
    for (const auto& h : AHints) {
        std::u16string category = platform::text::utf8ToUtf16(h.HintInfo);
        // Works on UTF-16 units because the width is counted in characters, not UTF-8 bytes. A
        // two-character category gets four full-width blanks, so the counts line up below each
        // other.
        category.resize(6, u'\u3000');
        text += ";" + platform::text::utf16ToUtf8(category) + std::to_string(h.Count) + "家";
    }
    return text;
}

// Each text starts with a separator, the first one too, and no match gives an empty string, which
// leaves the cell without a note.
std::string RatingNoteText(const std::vector<TZrStockRatingHintMemo>& AMemos, int AType) {
    std::string text;
    for (const auto& m : AMemos)
        if (m.HintType == AType)
            text += ";" + m.Hint;
    return text;
}

std::vector<TF11Row> BuildF11Rows(TF11Kind AKind, const std::vector<std::string>& ASysList,
                                  const std::vector<std::string>& AUserList, const TRatingInfoMap& ARatings,
                                  const TRatingHintMap& AHints, const TRatingMemoMap& AMemos,
                                  const TF11SecurityLookup& ALookup) {
    const std::set<std::string> sys(ASysList.begin(), ASysList.end());
    const std::set<std::string> user(AUserList.begin(), AUserList.end());
    // The flag marks codes that come from the user's list alone. A code in both lists appears
    // once, at its system position, and only its name style shows that the user has it.
    std::vector<std::pair<std::string, bool>> codes;
    for (const auto& c : ASysList)
        codes.emplace_back(c, false);
    for (const auto& c : AUserList)
        if (!sys.contains(c))
            codes.emplace_back(c, true);

    std::vector<TF11Row> rows;
    for (const auto& [code, isUser] : codes) {
        // Without a lookup no code counts as known and the result is empty.
        const std::optional<TF11Security> sec = ALookup ? ALookup(code) : std::nullopt;
        if (!sec)
            continue;
        TF11Row row;
        row.Code = code;
        row.UserRow = isUser;
        const int nameStyle = isUser || user.contains(code) ? f11sUser : f11sItem;
        const TZrStockRatingInfo* info = Find(ARatings, code);
        auto& cells = row.Cells;
        // An unrated stock still gets a full row: five fixed cells, then dashes up to the column
        // count. That is three dashes for the long list's 8 columns and five for the short list's
        // 10, the last one right-aligned like the date it replaces.
        if (!info) {
            cells.push_back({"", "", f11sItem, kF11AlignCenter});
            cells.push_back({"无", "", f11sBoldOther, kF11AlignCenter});
            cells.push_back({sec->StockCode, code, nameStyle, kF11AlignLeft});
            cells.push_back({sec->StockName, "", nameStyle, kF11AlignLeft});
            cells.push_back({"无", "", f11sBoldOther, kF11AlignCenter});
            const std::size_t rest = F11Columns(AKind).size() - cells.size();
            for (std::size_t i = 0; i < rest; ++i)
                cells.push_back({"-", "", f11sItem, i + 1 == rest ? kF11AlignRight : kF11AlignCenter});
            rows.push_back(std::move(row));
            continue;
        }
        const std::int32_t rank = RankOf(*info, AKind);
        cells.push_back(MoveMark(AKind == f11Long ? info->LSort : info->SSort));
        // A user's code can have a rating but no rank in this list.
        if (isUser && rank == 0)
            cells.push_back({"无", "", f11sBoldOther, kF11AlignCenter});
        else
            cells.push_back({std::to_string(rank), "", f11sBold, kF11AlignCenter});
        cells.push_back({sec->StockCode, code, nameStyle, kF11AlignLeft});
        cells.push_back({sec->StockName, "", nameStyle, kF11AlignLeft});
        const std::string& word = AKind == f11Long ? info->LZHPJ : info->SZHPJ;
        cells.push_back({word, "", AssessmentStyle(word), kF11AlignCenter});
        auto hints = AHints.find(code);
        const std::string hintText = hints == AHints.end() ? std::string() : RatingHintText(hints->second);
        if (AKind == f11Long) {
            cells.push_back({info->PJPJStr, hintText, f11sHint, kF11AlignCenter});
            cells.push_back({info->KXDStr, "", f11sItem, kF11AlignCenter});
            cells.push_back(DateCell(info->CXSB));
        } else {
            auto memos = AMemos.find(code);
            // The text is held by reference into the rating entry, so the array must not outlive
            // info.
            struct Change {
                float value;
                const std::string& text;
                int type;
            };
            const Change changes[] = {{info->PJTZD30, info->PJTZD30Str, 236},
                                      {info->PJTZD10, info->PJTZD10Str, 246},
                                      {info->PJTZD5, info->PJTZD5Str, 251}};
            for (const auto& c : changes) {
                // This text marks a missing change and is tested as text, before the number is
                // formatted. Such a cell carries no note, so clicking it opens no hint.
                if (c.text == "-6.0") {
                    cells.push_back({"-", "", f11sItem, kF11AlignLeft});
                    continue;
                }
                const std::string note = memos == AMemos.end() ? std::string() : RatingNoteText(memos->second, c.type);
                cells.push_back({core::format::FormatFixed(c.value, 0), note, f11sHint, kF11AlignLeft});
            }
            cells.push_back({info->PJPJStr, hintText, f11sHint, kF11AlignCenter});
            cells.push_back(DateCell(info->DXSB));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace quotes::filedata
