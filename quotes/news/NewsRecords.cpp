#include "quotes/news/NewsRecords.h"

#include "msgframe/MemoryStream.h"
#include "msgframe/uSerialize.h"
#include "platform/text/Text.h"

namespace quotes::news {

namespace {

// The system keeps news texts in code page 936; what it cannot hold is lost.
std::string throughAnsi(std::string_view AText) {
    return platform::text::cp936ToUtf8(platform::text::utf8ToCp936(AText));
}

}  // namespace

std::string MapIndexType(std::string_view AIndex) {
    switch (platform::text::parseInt32(AIndex).value_or(0)) {
        case 0:
            return "论坛";
        case 1:
            return "新闻";
        case 2:
            return "博客";
        case 3:
            return "文化财经";
        case 4:
            return "经济通新闻";
        case 5:
            return "研究报告";
        case 6:
            return "英文新闻";
        case 7:
            return "视频新闻";
        default:
            return "新闻";
    }
}

void FillNewsField(TGPScrollNewsItem& AItem, std::uint16_t AId, std::string_view AValue) {
    switch (static_cast<TNewsField>(AId)) {
        case TNewsField::Title:
            AItem.Title = throughAnsi(AValue);
            break;
        case TNewsField::NewsDate:
            AItem.NewsDate = throughAnsi(AValue);
            break;
        case TNewsField::URL:
            AItem.URL = throughAnsi(AValue);
            break;
        case TNewsField::IndexType:
            AItem.Column = MapIndexType(throughAnsi(AValue));
            break;
        case TNewsField::Source:
            AItem.Source = throughAnsi(AValue);
            break;
        default:
            break;
    }
}

std::optional<TGPScrollNewsItem> ReadNewsRecord(msgframe::TMemoryStream& AStream) {
    msgframe::TStreamSerializer reader;
    reader.SetBuffer(&AStream);
    std::uint16_t fields = 0;
    if (!reader.StreamToWord(fields))
        return std::nullopt;
    TGPScrollNewsItem item;
    for (std::uint16_t f = 0; f < fields; ++f) {
        std::uint16_t id = 0, count = 0;
        if (!reader.StreamToWord(id) || !reader.StreamToWord(count))
            return std::nullopt;
        std::string joined;
        for (std::uint16_t v = 0; v < count; ++v) {
            std::string value;
            if (!reader.StreamToAnsiString(value))
                return std::nullopt;
            if (v > 0)
                joined += ',';
            joined += value;
        }
        FillNewsField(item, id, joined);
    }
    return item;
}

TGPScrollNewsList ReadNewsAnswer(msgframe::TMemoryStream& AStream) {
    msgframe::TStreamSerializer reader;
    reader.SetBuffer(&AStream);
    TGPScrollNewsList items;
    std::uint16_t count = 0;
    if (!reader.StreamToWord(count))
        return items;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::optional<TGPScrollNewsItem> item = ReadNewsRecord(AStream);
        // A record is cut short only by the end of the body, so nothing
        // readable follows it.
        if (!item)
            break;
        items.push_back(std::move(*item));
    }
    return items;
}

std::string NewsQueryText(std::string_view AQueryName) {
    std::string text = "calltype=C#&name=";
    text += AQueryName;
    text += "&pagesize=10&sort=publishdate asc";
    return throughAnsi(text);
}

}  // namespace quotes::news
