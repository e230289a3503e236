/*
 * Exercises the string list through its public calls: text in delimited, comma and line form,
 * streams and files, sorting and lookup, index checks, editing, growth and change events. Each
 * test builds its own lists, so no state passes between tests and their order is free. Lists are
 * filled with Add or the fill helper and compared as plain vectors through items. Refused
 * operations are checked by their message text, which makes the wording part of the contract.
 */
#include "msgframe/uAnsiStrings.h"

#include <gtest/gtest.h>

#include <vector>

#include "msgframe/MemoryStream.h"
#include "platform/text/Text.h"
#include "testkit/Hex.h"
#include "testkit/TempDir.h"

using namespace msgframe;

namespace {

// Copying into a vector lets one comparison cover both count and order, and a failure prints the
// whole list.
std::vector<std::string> items(const TAnsiStrings& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i)
        out.push_back(l.Strings(i));
    return out;
}

void fill(TAnsiStringList& l, std::initializer_list<const char*> texts) {
    for (const char* t : texts)
        l.Add(t);
}

using Items = std::vector<std::string>;

// For comparisons where items that differ only in case may stand in either order.
Items lowered(Items v) {
    for (auto& s : v)
        s = platform::text::asciiLower(s);
    return v;
}

TEST(AnsiStrings, DelimitedTextReading) {
    struct Case {
        Items texts;
        char quote;
        const char* expected;
    };
    // An item is quoted when it holds a blank, a tab, the delimiter or the quote character, and
    // quotes inside it are doubled: d'e becomes 'd''e'. A single empty item has to be written as a
    // pair of quotes, because an empty text stands for an empty list; among several items the
    // commas alone show the empty ones.
    const Case cases[] = {
        {{"a b", "c", "d'e"}, '\'', "'a b',c,'d''e'"},
        {{""}, '"', "\"\""},
        {{}, '"', ""},
        {{"a", "", "b", ""}, '"', "a,,b,"},
        {{"x,y", "tab\there", "say \"hi\"", "中文"}, '"', "\"x,y\",\"tab\there\",\"say \"\"hi\"\"\",中文"},
    };
    for (const Case& c : cases) {
        TAnsiStringList l;
        l.SetQuoteChar(c.quote);
        for (const auto& t : c.texts)
            l.Add(t);
        EXPECT_EQ(l.DelimitedText(), c.expected);
    }
}

TEST(AnsiStrings, DelimitedTextWriting) {
    struct Case {
        const char* text;
        Items expected;
    };
    // Blanks around an item are dropped, but those inside quotes stay. A trailing comma announces
    // one more, empty item, so "a,,b," gives four, while a text of blanks gives none.
    const Case cases[] = {
        {"a,,b,", {"a", "", "b", ""}},
        {"  \"x,y\"  , z", {"x,y", "z"}},
        {"", {}},
        {"   ", {}},
        {"\"\"", {""}},
        {"a b", {"a", "b"}},  // a blank ends an unquoted item
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"\"open", {"open"}},  // an unclosed quote takes the rest
        {",a", {"", "a"}},
        {"中,文", {"中", "文"}},
    };
    for (const Case& c : cases) {
        TAnsiStringList l;
        l.SetDelimitedText(c.text);
        EXPECT_EQ(items(l), c.expected) << c.text;
    }
    // The text ends at its first zero byte.
    TAnsiStringList l;
    // The explicit length 6 carries the zero byte and the ",c" behind it; built from the bare
    // literal, the view would already end at the zero.
    l.SetDelimitedText(std::string_view("a,b\0,c", 6));
    EXPECT_EQ(items(l), (Items{"a", "b"}));
}

TEST(AnsiStrings, CommaTextUsesCommaAndDoubleQuoteOnly) {
    TAnsiStringList l;
    l.SetDelimiter(';');
    l.SetQuoteChar('\'');
    fill(l, {"a b", "c;d"});
    // The semicolon needs no quotes here, since reading CommaText works with comma and double
    // quote whatever the list is set to.
    EXPECT_EQ(l.CommaText(), "\"a b\",c;d");
    EXPECT_EQ(l.DelimitedText(), "'a b';'c;d'");  // restored
    // With the double quote in force, ' is an ordinary character, so the blank splits 'y z' into
    // two items. Unlike the reading side, setting CommaText leaves its delimiter and quote in
    // place.
    l.SetCommaText("x,'y z'");
    EXPECT_EQ(items(l), (Items{"x", "'y", "z'"}));
    EXPECT_EQ(l.Delimiter(), ',');  // stays set
    EXPECT_EQ(l.QuoteChar(), '"');
}

TEST(AnsiStrings, LineText) {
    TAnsiStringList l;
    // CR LF, CR and LF each end a line, and the last line end adds no empty item. Writing puts CR
    // LF after each item, the last included.
    l.SetTextStr("one\r\ntwo\rthree\n");
    EXPECT_EQ(items(l), (Items{"one", "two", "three"}));
    EXPECT_EQ(l.Text(), "one\r\ntwo\r\nthree\r\n");
    l.SetTextStr("a\n\nb");
    EXPECT_EQ(items(l), (Items{"a", "", "b"}));
    l.SetTextStr("");
    EXPECT_EQ(l.Count(), 0);
    l.SetText("p\r\nq");
    auto copy = l.GetText();
    EXPECT_STREQ(copy.get(), "p\r\nq\r\n");
}

TEST(AnsiStrings, StreamsCarryUtf8AndFilesCodePage936) {
    testkit::TempDir dir;
    TAnsiStringList l;
    fill(l, {"价格", "ok"});
    l.SaveToFile(dir / "list.txt");
    // 价格 in code page 936 is BC DB B8 F1.
    EXPECT_EQ(testkit::toHex(dir.read("list.txt")), "BC DB B8 F1 0D 0A 6F 6B 0D 0A");

    TAnsiStringList back;
    // Loading converts back to UTF-8, so the lists compare equal although the file holds other
    // bytes than memory.
    back.LoadFromFile(dir / "list.txt");
    EXPECT_TRUE(back.Equals_(l));
    EXPECT_THROW(back.LoadFromFile(dir / "missing.txt"), EReadError);
    EXPECT_THROW(l.SaveToFile(dir / "no-such-folder" / "list.txt"), EWriteError);
    // The failed load kept the two items it would have replaced.
    EXPECT_EQ(back.Count(), 2);

    TMemoryStream s;
    l.SaveToStream(s);
    EXPECT_EQ(s.Bytes(), "价格\r\nok\r\n");
    // 价格 takes 6 bytes in UTF-8, so offset 6 is the CR and 7 the LF. That lone LF ends an empty
    // first line.
    s.Seek(7);  // from the position on: "\nok\r\n"
    back.LoadFromStream(s);
    EXPECT_EQ(items(back), (Items{"", "ok"}));
}

TEST(AnsiStrings, SortedListFindsAndRefuses) {
    TAnsiStringList l;
    l.SetSorted(true);
    fill(l, {"b", "a"});
    EXPECT_EQ(l.Add("B"), 1);  // dupIgnore: the index of the equal item
    EXPECT_EQ(items(l), (Items{"a", "b"}));
    EXPECT_EQ(l.IndexOf("A"), 0);
    EXPECT_EQ(l.IndexOf("c"), -1);

    l.SetDuplicates(dupError);
    EXPECT_THROW(
        {
            try {
                l.Add("A");
            } catch (const EStringListError& e) {
                EXPECT_STREQ(e.what(), "String list does not allow duplicates");
                // Thrown on, so that EXPECT_THROW still sees the type after the text has been
                // checked.
                throw;
            }
        },
        EStringListError);
    // The list is a, b at this point; two more equal items make four, with the equal run at 1 to
    // 3.
    l.SetDuplicates(dupAccept);
    l.Add("B");
    l.Add("B");
    EXPECT_EQ(l.Count(), 4);
    int index = -1;
    EXPECT_TRUE(l.Find("b", index));
    EXPECT_EQ(index, 1);  // the first of the equal items

    // Each of these would put a text at a position the caller picks, which could break the order
    // that Find relies on.
    for (auto op : std::initializer_list<std::function<void()>>{[&] { l.Insert(0, "x"); }, [&] { l.Put(0, "x"); },
                                                                [&] { l.Move(0, 1); }}) {
        try {
            op();
            ADD_FAILURE() << "not refused";
        } catch (const EStringListError& e) {
            EXPECT_STREQ(e.what(), "Operation not allowed on sorted list");
        }
    }
    EXPECT_EQ(l.Count(), 4);  // Move lost nothing
}

TEST(AnsiStrings, SortingAndCaseSensitivity) {
    TAnsiStringList l;
    fill(l, {"c", "a", "b", "B", "A"});
    l.SetSorted(true);
    // Compared in lower case, because without case sensitivity the order of "a" and "A" is not
    // fixed.
    EXPECT_EQ(lowered(items(l)), (Items{"a", "a", "b", "b", "c"}));
    int changes = 0;
    l.SetOnChange([&](TAnsiStrings*) { ++changes; });
    l.Sort();  // already sorted: nothing happens
    EXPECT_EQ(changes, 0);
    // Capitals have the lower byte values, hence A, B before a, b, c. "a" now stands at 2, and "C"
    // no longer matches "c".
    l.SetCaseSensitive(true);  // re-sorts under byte order
    EXPECT_EQ(items(l), (Items{"A", "B", "a", "b", "c"}));
    int index = -1;
    EXPECT_TRUE(l.Find("a", index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(l.IndexOf("C"), -1);
}

TEST(AnsiStrings, CustomSortOrdersAnUnsortedList) {
    TAnsiStringList l;
    fill(l, {"x10", "x9", "x100", "x1"});
    // The comparison gets indexes, not texts, and must read the items from the list as they stand
    // at that moment.
    l.CustomSort([](TAnsiStringList* list, int i, int j) {
        return static_cast<int>(list->Strings(i).size()) - static_cast<int>(list->Strings(j).size());
    });
    // x9 and x1 tie at length 2, so this line also pins how the sort treats ties; another
    // algorithm could put x9 first.
    EXPECT_EQ(items(l)[0], "x1");
    EXPECT_EQ(items(l)[3], "x100");
    // A comparison that is no order at all still stays inside the list.
    for (int n = 2; n < 40; ++n) {
        TAnsiStringList m;
        for (int i = 0; i < n; ++i)
            m.Add(std::to_string(i));
        // A scan that relies on the comparison to stop it would run off one end here; -1 and 1 try
        // both directions.
        m.CustomSort([](TAnsiStringList*, int, int) { return -1; });
        m.CustomSort([](TAnsiStringList*, int, int) { return 1; });
        EXPECT_EQ(m.Count(), n);
    }
}

TEST(AnsiStrings, IndexesAreChecked) {
    TAnsiStringList l;
    fill(l, {"a", "b", "c"});
    struct Case {
        std::function<void()> op;
        const char* message;
    };
    // With three items, 0 to 2 are valid, and Insert also takes 3, which appends. When both
    // indexes are bad, as in Exchange(7, 9), the first one is reported.
    const Case cases[] = {
        {[&] { l.Get(3); }, "List index out of bounds (3)"},
        {[&] { l.Get(-1); }, "List index out of bounds (-1)"},
        {[&] { l.Delete(3); }, "List index out of bounds (3)"},
        {[&] { l.Insert(4, "x"); }, "List index out of bounds (4)"},
        {[&] { l.Put(3, "x"); }, "List index out of bounds (3)"},
        {[&] { l.PutObject(5, nullptr); }, "List index out of bounds (5)"},
        {[&] { l.Exchange(7, 9); }, "List index out of bounds (7)"},
        {[&] { l.Exchange(0, 9); }, "List index out of bounds (9)"},
        {[&] { l.Move(0, 3); }, "List index out of bounds (3)"},
        {[&] { l.Move(8, 0); }, "List index out of bounds (8)"},
    };
    for (const Case& c : cases) {
        try {
            c.op();
            ADD_FAILURE() << c.message << " not raised";
        } catch (const EStringListError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(items(l), (Items{"a", "b", "c"}));
}

TEST(AnsiStrings, EditingOperations) {
    int dummy1 = 0, dummy2 = 0;
    TAnsiStringList l;
    fill(l, {"a", "b", "c"});
    l.Move(0, 2);
    EXPECT_EQ(items(l), (Items{"b", "c", "a"}));
    // The object is tied to "b", and Exchange has to carry it along with the text to index 3.
    l.PutObject(0, &dummy1);
    l.AddObject("d", &dummy2);
    l.Exchange(0, 3);
    EXPECT_EQ(items(l), (Items{"d", "c", "a", "b"}));
    EXPECT_EQ(l.Objects(3), &dummy1);
    EXPECT_EQ(l.IndexOfObject(&dummy2), 0);
    l.Insert(1, "KEY=1");
    l.Append("key");
    // The list is now d, KEY=1, c, a, b, key. IndexOfName matches the part before the separator
    // and finds 1, while IndexOf compares whole texts and finds 5. With ':' as separator no item
    // has a name any more.
    EXPECT_EQ(l.IndexOfName("key"), 1);
    EXPECT_EQ(l.IndexOf("KEY"), 5);
    l.SetNameValueSeparator(':');
    EXPECT_EQ(l.IndexOfName("key"), -1);

    TAnsiStringList copy;
    copy.SetDelimiter(';');
    copy.Add("old");
    l.SetDelimiter('|');
    copy.Assign(l);
    EXPECT_TRUE(copy.Equals_(l));
    EXPECT_EQ(copy.Delimiter(), '|');
    EXPECT_EQ(copy.NameValueSeparator(), ':');
    // Adding a list to itself must stop at the original count; a loop up to the growing count
    // would not end.
    copy.AddStrings(copy);
    EXPECT_EQ(copy.Count(), 2 * l.Count());

    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Capacity(), 0);
}

TEST(AnsiStrings, CapacityGrowsByTheRule) {
    TAnsiStringList l;
    std::vector<int> capacities;
    for (int i = 0; i < 100; ++i) {
        l.Add("x");
        if (capacities.empty() || capacities.back() != l.Capacity())
            capacities.push_back(l.Capacity());
    }
    // +4 up to 8, +16 up to 64, then a quarter.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
    l.SetCapacity(3);  // below the count: ignored
    EXPECT_EQ(l.Count(), 100);
}

TEST(AnsiStrings, ChangeEventsFireOutsideUpdates) {
    TAnsiStringList l;
    std::string log;
    // A "?" in the log would show that the event named another list as its sender.
    l.SetOnChanging([&](TAnsiStrings* s) { log += s == &l ? "<" : "?"; });
    l.SetOnChange([&](TAnsiStrings*) { log += ">"; });
    l.Add("a");
    EXPECT_EQ(log, "<>");
    log.clear();
    l.SetDelimitedText("x,y,z");  // one update: one pair
    EXPECT_EQ(log, "<>");
    log.clear();
    // Only the outermost BeginUpdate and EndUpdate raise events, so the inner pair leaves the log
    // at "<".
    l.BeginUpdate();
    l.Add("w");
    l.BeginUpdate();
    l.Delete(0);
    l.EndUpdate();
    EXPECT_EQ(log, "<");
    l.EndUpdate();
    EXPECT_EQ(log, "<>");
    log.clear();
    try {
        l.Get(99);
    } catch (const EStringListError&) {}
    EXPECT_EQ(log, "");
}

}  // namespace
