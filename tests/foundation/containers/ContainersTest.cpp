/*
 * Pins down how the containers behave at their edges: indexes outside the content, empty and null
 * input, duplicates, copies and ownership. Reads outside the content give a default or a built-in
 * empty element, except in ClassArrayT, whose GetAt gives null. The searches that return an index
 * give -1 on a miss. Each test builds its own containers, so the tests do not depend on each
 * other's order.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/containers/ClassArray.h"
#include "foundation/containers/ClassVector.h"
#include "foundation/containers/ItemStateMap.h"
#include "foundation/containers/KeyCommandMap.h"
#include "foundation/containers/MyDWordArray.h"
#include "foundation/containers/MyRectArray.h"
#include "foundation/containers/MyStringArray.h"
#include "foundation/containers/MyStringPtrArray.h"
#include "foundation/containers/UniArray.h"
#include "foundation/containers/UniMap.h"
#include "foundation/containers/ValueVector.h"

namespace {

CMyDWordArray Numbers(std::initializer_list<DWORD> values)
{
    CMyDWordArray a;
    for (DWORD v : values)
        a.Add(v);
    return a;
}

std::vector<DWORD> Elements(const CMyDWordArray& a) { return a.Vector(); }

} // namespace

TEST(MyDWordArray, ParseListAndToText)
{
    struct Case {
        const char* text;
        std::vector<DWORD> numbers;
    };
    // Empty text holds no number, yet an empty piece beside a comma counts as 0, so "4,,5," gives
    // 4, 0, 5, 0. Blanks before a number and letters after it are skipped, and -1 wraps to
    // 4294967295.
    const Case cases[] = {
        { "", {} },
        { "7", { 7 } },
        { ",3", { 0, 3 } },
        { "1,2,", { 1, 2, 0 } },
        { "4,,5,", { 4, 0, 5, 0 } },
        { " 12x, -1,4294967295", { 12, 4294967295u, 4294967295u } },
    };
    for (const Case& c : cases) {
        // The 99 must be gone afterwards: ParseList replaces the content instead of adding to it.
        CMyDWordArray a = Numbers({ 99 });
        EXPECT_EQ(a.ParseList(c.text), int(c.numbers.size())) << c.text;
        EXPECT_EQ(Elements(a), c.numbers) << c.text;
    }
    EXPECT_EQ(Numbers({ 1, 4294967295u }).ToText(), "1,4294967295");
    EXPECT_EQ(Numbers({}).ToText(), "");
}

TEST(MyDWordArray, FindAndFindSorted)
{
    const CMyDWordArray odd = Numbers({ 1, 3, 5, 7, 9, 11 });
    for (int i = 0; i < odd.GetSize(); ++i)
        EXPECT_EQ(odd.FindSorted(odd[i]), i);
    // 4 falls in a gap, 12 above the last value and 0 below the first, so the search has to end
    // without a hit in the middle and at both ends.
    EXPECT_EQ(odd.FindSorted(4), -1);
    EXPECT_EQ(odd.FindSorted(12), -1);
    EXPECT_EQ(odd.FindSorted(0), -1);
    EXPECT_EQ(Numbers({}).FindSorted(1), -1);
    EXPECT_EQ(Numbers({ 2 }).FindSorted(2), 0);
    EXPECT_EQ(Numbers({ 5, 8, 5 }).Find(5), 0);
    EXPECT_EQ(Numbers({ 5, 8, 5 }).Find(6), -1);
}

TEST(MyDWordArray, SortAndContainsAny)
{
    // 0xFFFFFFFF has to end up last; a signed comparison would put it first, as -1.
    CMyDWordArray a = Numbers({ 9, 0xFFFFFFFFu, 2, 9, 0 });
    a.Sort();
    EXPECT_EQ(Elements(a), (std::vector<DWORD> { 0, 2, 9, 9, 0xFFFFFFFFu }));
    CMyDWordArray big;
    // 7919 shares no factor with 1000, so the products modulo 1000 give each number from 0 to 999
    // once, shuffled. After sorting, the value at i is therefore i.
    for (DWORD i = 0; i < 1000; ++i)
        big.Add((i * 7919u) % 1000u);
    big.Sort();
    for (DWORD i = 0; i < 1000; ++i)
        ASSERT_EQ(big[int(i)], i);
    EXPECT_EQ(big.FindSorted(777), 777);

    EXPECT_TRUE(Numbers({ 1, 2, 3 }).ContainsAny(Numbers({ 9, 3 })));
    EXPECT_FALSE(Numbers({ 1, 2, 3 }).ContainsAny(Numbers({ 4 })));
    EXPECT_FALSE(Numbers({}).ContainsAny(Numbers({ 4 })));
    EXPECT_FALSE(Numbers({ 4 }).ContainsAny(Numbers({})));
}

TEST(MyStringArray, SplitJoinFind)
{
    struct Case {
        const char* text;
        const char* separator;
        std::vector<CString> pieces;
    };
    // Unlike ParseList, Split gives one empty piece for an empty text. An empty separator leaves
    // the text whole, and "=>" is matched as a unit, so the single = in "b=c" stays.
    const Case cases[] = {
        { "a;b", ";", { "a", "b" } },
        { "", ";", { "" } },
        { "a;;b", ";", { "a", "", "b" } },
        { "a;", ";", { "a", "" } },
        { "a;b", "", { "a;b" } },
        { "a=>b=c", "=>", { "a", "b=c" } },
    };
    for (const Case& c : cases) {
        CMyStringArray a;
        a.Add("old");
        EXPECT_EQ(a.Split(c.text, c.separator), int(c.pieces.size()));
        EXPECT_EQ(a.Vector(), c.pieces) << c.text;
    }
    CMyStringArray parts;
    parts.Add("a");
    parts.Add("");
    parts.Add("b");
    // The flag decides whether empty pieces are joined as well; false drops them along with their
    // separator.
    EXPECT_EQ(parts.Join(",", false), "a,b");
    EXPECT_EQ(parts.Join(",", true), "a,,b");
    parts.Add("\xc4rger"); // Ärger
    // 0xC4 and 0xE4 are the capital and small letter in Windows-1252, so ignoring case has to
    // reach beyond ASCII.
    EXPECT_EQ(parts.FindNoCase("\xe4RGER"), 3);
    EXPECT_EQ(parts.FindNoCase("c"), -1);
    EXPECT_EQ(parts.AddFormat("%s=%lu", "x", 7ul), 4);
    EXPECT_EQ(parts[4], "x=7");
}

TEST(UniContainers, ArraySpareAndRemoveValue)
{
    Uni::ArrayT<int> ints;
    ints.Add(5);
    EXPECT_EQ(ints.GetAt(0), 5);
    EXPECT_EQ(ints.GetAt(1), 0);
    ints.ElementAt(7) = 3; // the spare; the content stays
    EXPECT_EQ(ints.GetCount(), 1);
    // The 3 written to the spare must not show up in later reads outside the content.
    EXPECT_EQ(ints.GetAt(-1), 0);

    Uni::StringArray names;
    for (const char* n : { "id", "name", "id", "stamp", "id" })
        names.Add(n);
    EXPECT_EQ(names.Find("stamp"), 3);
    EXPECT_EQ(names.Find("ID"), -1);
    // Removes all three matches, not just the first, and keeps the order of the rest.
    names.RemoveValue("id");
    EXPECT_EQ(names.Vector(), (std::vector<CString> { "name", "stamp" }));
    EXPECT_EQ(names.GetAt(5), "");
}

TEST(UniContainers, MapDefaultsAndKeyOrder)
{
    // The constructor argument is what Get returns for an unknown key; the number map below is
    // made without one and gives 0.
    Uni::MapT<CString, CString> options(CString("-"));
    EXPECT_EQ(options.Get("Komma"), "-");
    options.Set("Waehrung", "EUR");
    options.Set("Komma", ",");
    options.Set("Komma", ".");
    options.Set("\xe4", "x"); // high bytes sort after ASCII
    EXPECT_EQ(options.GetCount(), 3);
    EXPECT_EQ(options.Get("Komma"), ".");
    // Keys come in sorted order, not in the order of Set: Waehrung was set first but stands
    // second.
    EXPECT_EQ(options.GetKeyAt(0), "Komma");
    EXPECT_EQ(options.GetKeyAt(1), "Waehrung");
    EXPECT_EQ(options.GetKeyAt(2), "\xe4");
    EXPECT_EQ(options.GetKeyAt(3), "");
    EXPECT_EQ(options.GetKeyAt(-1), "");

    Uni::MapT<unsigned, unsigned> keys;
    EXPECT_EQ(keys.Get(13), 0u);
    keys.Set(13, 1);
    EXPECT_TRUE(keys.Has(13));
}

namespace {

// Test element that reports its destruction through a counter owned by the test, which must
// outlive it. A null pointer means the element is not counted.
struct Named {
    Named() = default;
    explicit Named(const char* n, int* deaths = nullptr) : name(n), deaths(deaths) {}
    // Leaves deaths at null, so that destroying a copy does not count as the death of an original.
    Named(const Named& other) : name(other.name) {}
    Named& operator=(const Named& other)
    {
        name = other.name;
        return *this;
    }
    ~Named()
    {
        if (deaths)
            ++*deaths;
    }
    const CString& GetKey() const { return name; }
    CString name;
    int* deaths = nullptr;
};

} // namespace

TEST(ClassVector, OwnsElementsAndGivesBuiltInOutside)
{
    int deaths = 0;
    {
        ClassVector<Named> v;
        v.Emplace("a", &deaths);
        v.Add(std::make_unique<Named>("b", &deaths));
        // Null is refused and takes no slot, so the count stays at 2.
        EXPECT_EQ(v.Add(nullptr), -1);
        EXPECT_EQ(v.GetCount(), 2);
        EXPECT_EQ(v[1].name, "b");
        v[5].name = "written into the built-in element";
        EXPECT_EQ(v[-1].name, "");
        EXPECT_EQ(v.GetCount(), 2);
        v.RemoveAt(0);
        EXPECT_EQ(deaths, 1);
        // Detach hands the element to the caller, so nothing is destroyed here. At the end of the
        // block kept destroys b, then v destroys c, which together with a makes 3.
        std::unique_ptr<Named> kept = v.Detach(0);
        EXPECT_EQ(kept->name, "b");
        EXPECT_EQ(deaths, 1);
        v.Emplace("c", &deaths);
    }
    EXPECT_EQ(deaths, 3);
}

TEST(ClassVector, CopiesDeepAndFindsLastKey)
{
    KeyVector<CString, Named> tables;
    tables.Emplace("cash");
    tables.Emplace("users");
    tables.Emplace("cash");
    // With a key present twice the later element wins, so this is 2 and not 0.
    EXPECT_EQ(tables.IndexOfKey("cash"), 2);
    EXPECT_EQ(tables.IndexOfKey("Cash"), -1);
    EXPECT_EQ(tables.FindByKey("none").name, "");
    KeyVector<CString, Named> copy(tables);
    copy[0].name = "changed";
    EXPECT_EQ(tables[0].name, "cash");
    EXPECT_EQ(copy.GetCount(), 3);

    ClassVector<Named> moved(std::move(copy));
    EXPECT_EQ(moved.GetCount(), 3);
    EXPECT_EQ(copy.GetAt(0).name, ""); // the moved-from vector still answers
}

TEST(ClassArray, NullOutsideAndDeleteItems)
{
    Uni::ClassArrayT<Named> rows;
    for (const char* n : { "a", "b", "c", "d" })
        rows.Emplace(n);
    EXPECT_EQ(rows.GetAt(4), nullptr);
    // The second argument is an end index, not a count: elements 1 and 2 go and 3 stays, leaving a
    // and d.
    rows.DeleteItems(1, 3);
    ASSERT_EQ(rows.GetCount(), 2);
    EXPECT_EQ(rows.GetAt(1)->name, "d");
    rows.RemoveAll();
    EXPECT_TRUE(rows.IsEmpty());
    ValueVector<std::u16string> words;
    EXPECT_EQ(words.GetAt(0), u"");

    Uni::ClassArrayIdT<Named> tiles;
    Named tile("a");
    EXPECT_EQ(tiles.AddCopy(tile), 0);
    // The first element is a copy of its own, so this change reaches only the one added next.
    tile.name = "changed after the copy";
    EXPECT_EQ(tiles.AddCopy(tile), 1);
    EXPECT_EQ(tiles[0].name, "a");
    EXPECT_EQ(tiles[2].name, "") << "outside: the built-in empty element";
}

TEST(SmallLists, RectHitTestAndAppend)
{
    CMyRectArray rects;
    EXPECT_EQ(rects.Add({ 0, 0, 10, 10 }), 0);
    EXPECT_EQ(rects.Add({ 5, 5, 20, 20 }), 1);
    EXPECT_EQ(rects.HitTest(0, 0), 0);
    // (9, 9) lies in both rectangles; the lower index is returned.
    EXPECT_EQ(rects.HitTest(9, 9), 0);
    EXPECT_EQ(rects.HitTest(10, 10), 1); // right and bottom edges lie outside
    EXPECT_EQ(rects.HitTest(20, 5), -1);
    CMyRectArray more;
    more.Append(rects);
    more.Append(rects);
    EXPECT_EQ(more.GetCount(), 4);
    EXPECT_EQ(more.GetAt(9).right, 0);
    more.RemoveAll();
    EXPECT_EQ(more.HitTest(1, 1), -1);

    CMyStringPtrArray texts;
    EXPECT_EQ(texts.Add("x"), 0);
    // A null text is stored as an entry that reads as empty, so it takes index 1.
    EXPECT_EQ(texts.Add(nullptr), 1);
    EXPECT_EQ(texts.GetAt(1), "");
    EXPECT_EQ(texts.GetAt(2), "");
}

TEST(SmallLists, StatesAndKeyCommands)
{
    ItemStateMap states;
    states.SetState(100, 2);
    states.SetState(7, 1);
    // Setting a known id again replaces its state, so two entries remain and index 2 below is
    // outside.
    states.SetState(100, 1);
    EXPECT_EQ(states.GetState(100), 1);
    EXPECT_EQ(states.GetState(5), 0);
    EXPECT_EQ(states.GetStateAt(2), 0);

    KeyCommandMap keys;
    EXPECT_EQ(keys.GetCommand(46), 0); // a miss must not stay cached
    keys.Set(46, 32771);
    keys.Set(13, 32772);
    EXPECT_EQ(keys.GetCommand(46), 32771);
    EXPECT_EQ(keys.GetCommand(13), 32772);
    EXPECT_EQ(keys.GetCommandAt(2), 0);
    EXPECT_EQ(keys.GetCommandAt(-1), 0);
}
