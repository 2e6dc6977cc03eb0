// The auto-completion source as an IEnumString: what Next, Skip, Reset and Clone hand out over
// "a", "b" and "c", the interface queries, the pointer errors, and who deletes which enumerator:
// the owned one survives its last Release, a clone goes at its own (the address sanitizer
// reports a clone that stays), and a binding holds one reference to the bound object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/controls/input/CountedUnknown.h"
#include "ui/controls/input/AutoComplete.h"

namespace {

// Drives an AutoComplete built on the stack and filled with three strings through its COM
// interface, and checks its fields beside the results. The position is the state that the calls
// share: Next and Skip move it forward and hold it at the end, Reset puts it back to 0, and a
// clone begins with a copy of it. Reference counts decide the lifetime of clones only, so the
// tests release each clone down to 0 before they end.
void Fill(AutoComplete& source)
{
    for (const wchar_t* text : {L"a", L"b", L"c"}) source.m_strings.Add(text);
}

// Next(count) as a list of strings, the task memory freed as a caller does.
struct Fetched {
    HRESULT result;
    std::vector<std::wstring> strings;
};

// The local array bounds count: a call may ask for at most 8 strings. The source's position stays
// moved afterwards, so the next call goes on where this one ended.
Fetched Next(IEnumString& source, ULONG count)
{
    LPOLESTR strings[8] = {};
    ULONG fetched = 99;
    Fetched out{source.Next(count, strings, &fetched), {}};
    for (ULONG i = 0; i < fetched && i < 8; ++i) {
        out.strings.emplace_back(strings[i]);
        CoTaskMemFree(strings[i]);
    }
    return out;
}

using Strings = std::vector<std::wstring>;

TEST(AutoCompleteTest, NextSkipResetAndCloneWalkTheStrings)
{
    AutoComplete source;
    Fill(source);

    Fetched f = Next(source, 0);
    EXPECT_EQ(f.result, S_OK) << "a count of 0 counts as 1";
    EXPECT_EQ(f.strings, Strings{L"a"});
    // The position is 1 here, so of the five strings asked for only b and c are left; S_FALSE
    // comes together with those two, not instead of them.
    f = Next(source, 5);
    EXPECT_EQ(f.result, S_FALSE) << "the list ended first";
    EXPECT_EQ(f.strings, (Strings{L"b", L"c"}));
    f = Next(source, 1);
    EXPECT_EQ(f.result, S_FALSE);
    EXPECT_TRUE(f.strings.empty()) << "nothing at the end";
    EXPECT_EQ(source.Skip(1), S_FALSE) << "nothing to skip at the end";

    EXPECT_EQ(source.Reset(), S_OK);
    EXPECT_EQ(source.Skip(2), S_OK);
    EXPECT_EQ(Next(source, 2).strings, Strings{L"c"});
    EXPECT_EQ(source.Reset(), S_OK);
    // From 0, seven steps over three strings stop at 3 and not at 7.
    EXPECT_EQ(source.Skip(7), S_FALSE);
    EXPECT_EQ(source.m_position, 3u) << "held at the end";

    source.Reset();
    IEnumString* clone = nullptr;
    ASSERT_EQ(source.Clone(&clone), S_OK);
    ASSERT_NE(clone, nullptr);
    f = Next(*clone, 1);
    EXPECT_EQ(f.result, S_OK);
    EXPECT_EQ(f.strings, Strings{L"a"});
    // Changed after the cloning: if the two shared one list, the clone's second string would read
    // x.
    source.m_strings.SetAt(1, L"x");
    EXPECT_EQ(Next(*clone, 1).strings, Strings{L"b"}) << "the clone has strings of its own";
    EXPECT_EQ(source.m_position, 0u) << "and a position of its own";

    source.Skip(2);
    IEnumString* atC = nullptr;
    ASSERT_EQ(source.Clone(&atC), S_OK);
    EXPECT_EQ(Next(*atC, 3).strings, Strings{L"c"}) << "a clone starts where its source stands";
    EXPECT_EQ(clone->Release(), 0u);
    EXPECT_EQ(atC->Release(), 0u);
}

TEST(AutoCompleteTest, QueriesAndPointerErrors)
{
    AutoComplete source;
    Fill(source);
    struct Case {
        const char* name;
        IID iid;
        HRESULT result;
    };
    const IID other{0x00000102, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    const Case cases[] = {
        {"IUnknown", IID_IUnknown, S_OK},
        {"IEnumString", IID_IEnumString, S_OK},
        {"another interface", other, E_NOINTERFACE},
    };
    ULONG references = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a non-null address, so the null found after a refused query must have been
        // written by the source.
        void* result = &references;
        EXPECT_EQ(source.QueryInterface(c.iid, &result), c.result);
        if (c.result == S_OK) {
            EXPECT_EQ(result, static_cast<IEnumString*>(&source));
            ++references;
        } else {
            EXPECT_EQ(result, nullptr);
        }
        // The references are not given back, so the count ends at 2; the source still goes with
        // its scope.
        EXPECT_EQ(source.m_refCount.load(), references) << "a reference with each interface handed out";
    }
    EXPECT_EQ(source.QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(source.Clone(nullptr), E_POINTER);
    ULONG fetched = 7;
    EXPECT_EQ(source.Next(1, nullptr, &fetched), E_POINTER);
    EXPECT_EQ(source.m_position, 0u);

    LPOLESTR one = nullptr;
    EXPECT_EQ(source.Next(1, &one, nullptr), S_OK) << "fetched may be left out";
    EXPECT_STREQ(one, L"a");
    CoTaskMemFree(one);
}

TEST(AutoCompleteTest, TheOwnedEnumeratorOutlivesItsCountAndACloneGoesAtItsLastRelease)
{
    // Stands outside the block because the source gives up its reference when it is destroyed, and
    // the count is read after that.
    uitest::CountedUnknown bound;
    {
        AutoComplete source;
        Fill(source);
        // The owned source starts at 0, so this pair brings it back to 0. A deletion at that point
        // would free a stack object.
        EXPECT_EQ(source.AddRef(), 1u);
        EXPECT_EQ(source.Release(), 0u);
        EXPECT_EQ(Next(source, 1).strings, Strings{L"a"}) << "still there: its owner deletes it";

        source.Bind(&bound);
        EXPECT_TRUE(source.m_bound);
        EXPECT_EQ(bound.count, 1u) << "the binding holds one reference";
        source.Bind(&bound);
        EXPECT_EQ(bound.count, 1u) << "binding again gives up the earlier reference";

        IEnumString* clone = nullptr;
        ASSERT_EQ(source.Clone(&clone), S_OK);
        // Clone hands the enumerator out with the caller's reference already counted: 1, where the
        // source itself starts at 0.
        EXPECT_EQ(static_cast<AutoComplete*>(clone)->m_refCount.load(), 1u);
        EXPECT_FALSE(static_cast<AutoComplete*>(clone)->m_bound) << "a clone is not bound";
        uitest::CountedUnknown cloneBinding;
        static_cast<AutoComplete*>(clone)->Bind(&cloneBinding);
        EXPECT_EQ(clone->AddRef(), 2u);
        EXPECT_EQ(clone->Release(), 1u);
        EXPECT_EQ(cloneBinding.count, 1u);
        // The last use of clone, as the pointer is dead afterwards. cloneBinding lives on the
        // stack and does not delete itself, so its count can still be read.
        EXPECT_EQ(clone->Release(), 0u);
        EXPECT_EQ(cloneBinding.count, 0u) << "the clone was deleted, giving up its binding";
    }
    EXPECT_EQ(bound.count, 0u) << "the source's end unbinds it";
}

} // namespace
