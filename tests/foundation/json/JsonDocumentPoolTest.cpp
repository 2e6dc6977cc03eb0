// Large documents read from text lie in a pool of their own (JsonDocumentPool.h). What callers copy
// or move out of one stays valid after the document goes, and what they change or put inside it is
// kept and freed with it. The sanitizer builds take the pool's chunks from the heap, so that a part
// used after its document went, or one that is never freed, is reported.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "foundation/json/JsonDocumentPool.h"
#include "foundation/json/JsonValue.h"
#include "foundation/json/XJsonValue.h"

namespace {

template <class Model>
class PooledDocument : public ::testing::Test {};
using Models = ::testing::Types<JsonValue, XJsonValue>;
TYPED_TEST_SUITE(PooledDocument, Models);

// Texts longer than a node holds, so that they lie in blocks of their own.
std::string Row(int id)
{
    return "{\"id\":" + std::to_string(id) + ",\"a member name longer than a node holds\":\"row " + std::to_string(id)
        + " with a text longer than a node holds\",\"tags\":[1,\"a tag longer than thirty-two bytes\",{\"x\":null}]}";
}

std::string LargeDocument()
{
    std::string text = "{\"rows\":[";
    for (int id = 0; id < 200; ++id)
        text += (id ? "," : "") + Row(id);
    return text + "]}";
}

template <class Model>
std::string TextOf(const std::string& json)
{
    Model value;
    EXPECT_TRUE(value.Parse(json.c_str()));
    return value.ToText().str();
}

TYPED_TEST(PooledDocument, WhatLeavesTheDocumentOutlivesIt)
{
    using Model = TypeParam;
    const std::string text = LargeDocument();
    ASSERT_GE(text.size(), JsonDocumentPool::kSmallestText);
    Model copied, moved, movedInto;
    std::unique_ptr<Model> detached, constructed;
    CString name, value;
    {
        Model document;
        ASSERT_TRUE(document.Parse(text.c_str()));
        Model& rows = document.Get("rows");
        ASSERT_NE(rows.At(1).PoolOf(), nullptr) << "the document is read into a pool";
        copied = rows.At(1);
        moved = std::move(rows.At(2));
        movedInto.SetString("was", "here");
        movedInto = std::move(rows.At(3));
        name = rows.At(4).At(1).GetName();
        value = rows.At(4).At(1).GetString();
        detached = rows.GetChildren()->Detach(5);
        constructed = std::make_unique<Model>(std::move(rows.At(6)));
        EXPECT_EQ(rows.At(5).Get("id").GetNumber(), 6);
    }
    EXPECT_EQ(copied.ToText().str(), TextOf<Model>(Row(1)));
    EXPECT_EQ(moved.ToText().str(), TextOf<Model>(Row(2)));
    EXPECT_EQ(movedInto.ToText().str(), TextOf<Model>(Row(3)));
    EXPECT_EQ(name, "a member name longer than a node holds");
    EXPECT_EQ(value, "row 4 with a text longer than a node holds");
    ASSERT_TRUE(detached);
    EXPECT_EQ(detached->ToText().str(), TextOf<Model>(Row(5)));
    EXPECT_EQ(constructed->ToText().str(), TextOf<Model>(Row(7)));
}

// Parts larger than a quarter of a chunk get chunks of their own.
TYPED_TEST(PooledDocument, KeepsPartsLargerThanAChunk)
{
    const std::string longText(JsonDocumentPool::kChunk + 17, 'x');
    std::string text = "{\"text\":\"" + longText + "\",\"list\":[0";
    for (int i = 1; i < 40000; ++i)
        text += "," + std::to_string(i);
    text += "]}";
    TypeParam document;
    ASSERT_TRUE(document.Parse(text.c_str()));
    EXPECT_EQ(document.Get("text").GetString().str(), longText);
    EXPECT_EQ(document.Get("list").GetChildren()->GetCount(), 40000);
    EXPECT_EQ(document.Get("list").At(39999).GetNumber(), 39999);
    EXPECT_EQ(document.ToText().str(), text);
}

// A document read on a worker, a name asked for there, is read and freed on another thread.
TYPED_TEST(PooledDocument, PassesBetweenThreads)
{
    const std::string text = LargeDocument();
    std::unique_ptr<TypeParam> document;
    std::thread([&] {
        document = std::make_unique<TypeParam>();
        ASSERT_TRUE(document->Parse(text.c_str()));
        EXPECT_EQ(document->Get("rows").At(7).At(1).GetName(), "a member name longer than a node holds");
    }).join();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->ToText().str(), TextOf<TypeParam>(text));
    document.reset();
}

// The same changes on a pooled document and on a copy of it outside any pool give the same text;
// the pooled one frees what it was given when it goes.
TYPED_TEST(PooledDocument, ChangesInsideTheDocumentAreKeptAndFreedWithIt)
{
    using Model = TypeParam;
    Model pooled;
    ASSERT_TRUE(pooled.Parse(LargeDocument().c_str()));
    Model plain;
    plain.Assign(pooled);
    ASSERT_EQ(plain.Get("rows").At(0).PoolOf(), nullptr);
    Model outside;
    ASSERT_TRUE(outside.Parse(Row(99).c_str()));

    const auto change = [&](Model& document) {
        Model& rows = document.Get("rows");
        Model& row = rows.At(0);
        row.SetName("a new name for the first row, longer than a node holds");
        row.SetString("added", "an added text longer than thirty-two bytes");
        row.Get("tags").Assign(outside);
        row.Get("id") = outside.Get("tags");
        Model loose;
        ASSERT_TRUE(loose.Parse("[\"a loose text longer than thirty-two bytes\"]"));
        rows.At(1) = std::move(loose);
        ASSERT_TRUE(rows.At(2).Parse("{\"read again\":[\"into a node of the document, a long text\"]}"));
        rows.At(3) = rows.At(4);
        rows.At(4).Assign(rows.At(4).Get("tags"));
        rows.GetChildren()->RemoveAt(5);
        rows.GetChildren()->Add(std::make_unique<Model>(outside));
        rows.At(6).GetChildren()->At(99).SetName("the list's built-in element");
        rows.At(7).At(1).GetString();
        rows.At(7).At(1).SetName("named again after its CString was made");
    };
    change(pooled);
    change(plain);
    EXPECT_EQ(pooled.ToText(), plain.ToText());
    pooled = Model();
    EXPECT_EQ(plain.Get("rows").At(0).Get("added").GetString(), "an added text longer than thirty-two bytes");
}

TEST(PooledDocument, XJsonValueChangesInsideTheDocument)
{
    XJsonValue pooled;
    ASSERT_TRUE(pooled.Parse(LargeDocument().c_str()));
    XJsonValue plain;
    plain.Assign(pooled);
    const auto change = [](XJsonValue& document) {
        XJsonValue& rows = document.Get("rows");
        rows.At(0).Get("tags").Append(rows.At(1));
        rows.At(0).Get("tags").AppendInt(5);
        rows.At(1).SetText("a text that replaces a whole row, longer than a node holds");
        rows.At(2).MakeContainer(JsonType::Array);
        rows.At(3).Merge(rows.At(4));
        XJsonValue::NameList names;
        names.Add("tags");
        rows.At(4).RemoveMembers(names);
        rows.At(5).GetChildren()->CopyFrom(*rows.At(6).GetChildren());
    };
    change(pooled);
    change(plain);
    EXPECT_EQ(pooled.ToText(), plain.ToText());
}

} // namespace
