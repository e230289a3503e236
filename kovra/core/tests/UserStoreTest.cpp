#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "core/contracts/ZrExceptions.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraGenericProvider.h"
#include "kovra/core/tests/KovraNimraRig.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "testkit/Hex.h"
#include "testkit/standin/KovraUserStore.h"

using namespace kovra;
using testkit::fromHex;

namespace {

class UserStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pair.start());
        pair.server->setAppHandler([this](const testkit::NimraRequest& r) { return store.answer(r); });
        ASSERT_TRUE(pair.client->Connect(false));
        provider = std::make_unique<TZrKovraCustomDataGenericProvider>(pair.client, 42);
        provider->Generic().Timeout = std::chrono::milliseconds(3000);
        adapter = std::make_unique<TZrKovraCustomDataAdapter>(*provider);
    }
    void TearDown() override {
        adapter.reset();
        provider.reset();
        pair.stop();
    }
    TZrKovraGenericProvider& generic() { return provider->Generic(); }
    std::string lastBody() { return store.received().back().second; }

    testkit::standin::KovraUserStore store;
    kovratest::KovraNimraPair pair;
    std::unique_ptr<TZrKovraCustomDataGenericProvider> provider;
    std::unique_ptr<TZrKovraCustomDataAdapter> adapter;
};

std::unique_ptr<TZrKovraCustomIndicate> indicatorNamed(const char* AName, std::int64_t AParent = 0) {
    auto p = std::make_unique<TZrKovraCustomIndicate>();
    p->SetIndicateName(AName);
    p->SetParentId(AParent);
    p->SetIndicateFreq(TZrKovraFreqType::ftMonthly);
    p->DataList = {{static_cast<std::uint16_t>(EncodeKovraDay(2024, 1, 31)), 1.5}};
    return p;
}

}  // namespace

TEST(UserStoreMessageTest, ARequestCarriesTheStoresHeader) {
    TZrKovraGenericRequestBase r;
    r.FuncID = static_cast<std::int32_t>(TKovraStoreFunc::AddNode);
    r.MakeEmptyRequest();
    EXPECT_EQ(r.CommandTag(), 0x3EF0051Fu);
    EXPECT_EQ(r.CommandVersion(), 16);
    EXPECT_EQ(r.CompressorId(), 1);
    EXPECT_EQ(r.EncoderId(), 0);
    EXPECT_EQ(r.ExtHeaderTag(), 10);
    EXPECT_EQ(r.MessageProp(), msgframe::mpRequest);
    EXPECT_EQ(r.TransmissionMode(), msgframe::tmTransmit);
    EXPECT_EQ(r.MessageBound(), msgframe::mbBus);
    EXPECT_EQ(r.Timeout, 20000);
}

TEST(UserStoreMessageTest, DamagedEntitiesAreReadErrors) {
    // present, 0xFFFF children in 16 bytes; a value of 2^32-1 bytes; cut ids.
    for (const char* hex : {"01 FF FF 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02",
                            "01 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 FF FF FF FF 00",
                            "01 00 00 00 00 00 00 00 00 00 01 00 00"}) {
        msgframe::TMemoryStream s(fromHex(hex));
        msgframe::TStreamSerializer in;
        in.SetBuffer(&s);
        EXPECT_THROW(kovrawire::GetNodeEntity(in), EReadError) << hex;
    }
    msgframe::TMemoryStream absent(fromHex("00"));
    msgframe::TStreamSerializer in;
    in.SetBuffer(&absent);
    EXPECT_EQ(kovrawire::GetNodeEntity(in), nullptr);
}

TEST_F(UserStoreTest, BodiesAreBigEndianAndCarryTheLoginsUser) {
    const std::unique_ptr<TKovraNodeEntity> root = provider->GetRootNode(true);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(testkit::toHex(lastBody()), "00 00 00 00 00 00 00 2A 08 01");
    EXPECT_EQ(root->ParentID, 0);
    // Any nonzero Boolean goes as 1; SetNode and AddNode differ only in the function.
    generic().AddNode(42, 8, root->NodeID, "v");
    const std::string add = lastBody();
    generic().SetNode(42, 8, 999, root->NodeID, "v");
    EXPECT_EQ(lastBody(), add);
    EXPECT_EQ(store.received().back().first, 1314);
    EXPECT_EQ(testkit::toHex(add), "00 00 00 00 00 00 00 2A 08 00 00 00 00 00 00 00 01 00 00 00 01 76");
    // The store takes the user from the login: a body naming another is refused.
    EXPECT_EQ(generic().AddNode(43, 8, root->NodeID, "v"), -1);
    EXPECT_EQ(generic().GetRootNode(43, 8, true), nullptr);
    EXPECT_EQ(store.nodeCount(43), 0u);
}

TEST_F(UserStoreTest, AnswersDecodeAsTheOperationsSay) {
    const std::int64_t root = store.rootOf(42, 8, true);
    store.setNextId(std::int64_t{1} << 32);
    const std::int64_t id = generic().AddNode(42, 8, root, "abc");
    EXPECT_EQ(id, std::int64_t{1} << 32);
    EXPECT_TRUE(generic().IsExists(42, 8, id));
    std::string value = "x";
    EXPECT_TRUE(generic().GetNodeValue(42, 8, id, value));
    EXPECT_EQ(value, "xabc");
    EXPECT_TRUE(generic().UpdateNode(42, 8, id, root, ""));
    value.clear();
    EXPECT_TRUE(generic().GetNodeValue(42, 8, id, value));  // a zero-length value
    EXPECT_EQ(value, "");
    EXPECT_FALSE(generic().IsExists(42, 8, id + 1));
    // No root and none made: absent.
    EXPECT_EQ(generic().GetRootNode(42, 3, false), nullptr);
    const auto subs = generic().GetSubNodes(42, 8, root, true, true);
    ASSERT_NE(subs, nullptr);
    ASSERT_EQ(subs->size(), 1u);
    EXPECT_EQ((*subs)[0]->NodeID, std::int64_t{1} << 32);
    EXPECT_TRUE(generic().DeleteNode(42, 8, id, root));
    EXPECT_FALSE(generic().IsExists(42, 8, id));
    // Blobs by key; a key outside code page 936 arrives with "?".
    EXPECT_TRUE(generic().SaveUserData(42, "键\xF0\x9F\x98\x80", "blob"));
    EXPECT_EQ(store.received().back().second.substr(8, 6), fromHex("00 04") + "键?");
    std::string blob;
    EXPECT_TRUE(generic().GetUserData(42, "键?", blob));
    EXPECT_EQ(blob, "blob");
}

TEST_F(UserStoreTest, NoAnswerInTimeGivesTheNotAnsweredResults) {
    generic().Timeout = std::chrono::milliseconds(200);
    store.setSilent(true);
    std::string value;
    EXPECT_FALSE(generic().GetNodeValue(42, 8, 1, value));
    EXPECT_EQ(generic().AddNode(42, 8, 1, "v"), -1);
    EXPECT_EQ(generic().GetRootNode(42, 8, true), nullptr);
    EXPECT_EQ(generic().GetSubNodes(42, 8, 1, true, true), nullptr);
    EXPECT_FALSE(generic().IsExists(42, 8, 1));
    // A damaged answer is a read error, not a list.
    store.setSilent(false);
    store.scriptAnswer(1318, fromHex("FF FF 01"));
    EXPECT_THROW(generic().GetSubNodes(42, 8, 1, true, true), EReadError);
    // Without a link that comes up, the operation fails loudly.
    pair.client->Disconnect();
    pair.server.reset();
    EXPECT_THROW(generic().IsExists(42, 8, 1), Exception);
}

TEST_F(UserStoreTest, TheAdapterKeepsIndicatorsOnTheStore) {
    // A new user: an empty tree owned by 42, and the root is made.
    std::unique_ptr<TZrKovraCustomTree> empty = adapter->GetUserTree(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_EQ(empty->OwnerID, 42);
    EXPECT_EQ(store.nodeCount(42), 1u);

    auto folder = indicatorNamed("F");
    folder->SetIsFolder(true);
    ASSERT_TRUE(adapter->AddNode(*folder));
    EXPECT_EQ(folder->ParentId(), 0);  // under the root, and left at 0
    EXPECT_EQ(folder->IndicateCode(), "UD" + std::to_string(folder->Id()));
    auto a = indicatorNamed("A", folder->Id());
    ASSERT_TRUE(adapter->AddNode(*a));
    auto other = indicatorNamed("G");
    ASSERT_TRUE(adapter->AddNode(*other));
    auto b = indicatorNamed("B", folder->Id());
    ASSERT_TRUE(adapter->AddNode(*b));

    // Depth first, parents before children, each coded by its id.
    std::unique_ptr<TZrKovraCustomTree> tree = adapter->GetUserTree(0);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->Count(), 4);
    const char* order[] = {"F", "A", "B", "G"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tree->Indicates(i)->IndicateName(), order[i]) << i;
    EXPECT_EQ(tree->Indicates(1)->ParentId(), folder->Id());
    EXPECT_EQ(tree->Indicates(1)->IndicateCode(), "UD" + std::to_string(a->Id()));
    ASSERT_EQ(tree->Indicates(1)->DataList.size(), 1u);
    EXPECT_EQ(tree->Indicates(1)->DataList[0].Value, 1.5);
    std::unique_ptr<TZrKovraCustomTree> below = adapter->GetUserTree(folder->Id());
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->Count(), 2);

    a->SetIndicateUnit("万元");
    ASSERT_TRUE(adapter->UpdateNode(*a));
    std::unique_ptr<TZrKovraCustomIndicate> read = adapter->GetIndicator(a->Id());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->IndicateUnit(), "万元");
    EXPECT_TRUE(adapter->IsIndicatorExists(a->Id()));
    ASSERT_TRUE(adapter->DeleteNode(*a));
    EXPECT_FALSE(adapter->IsIndicatorExists(a->Id()));
    EXPECT_EQ(adapter->GetIndicator(a->Id()), nullptr);  // an empty value

    // A refused add keeps the id.
    auto orphan = indicatorNamed("O", 987654);
    orphan->SetId(5);
    EXPECT_FALSE(adapter->AddNode(*orphan));
    EXPECT_EQ(orphan->Id(), 5);
}

TEST_F(UserStoreTest, WithoutTheRootUpdateRaisesAndTheRestSayNo) {
    provider->Generic().Timeout = std::chrono::milliseconds(200);
    store.setSilent(true);
    auto p = indicatorNamed("P");
    p->SetId(7);
    try {
        adapter->UpdateNode(*p);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "GetRootNode Error");
    }
    EXPECT_FALSE(adapter->AddNode(*p));
    EXPECT_EQ(p->Id(), 7);
    EXPECT_EQ(adapter->GetUserTree(0), nullptr);
}
