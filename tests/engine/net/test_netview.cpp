// Network objects made from engine templates on every copy.
#include <gtest/gtest.h>

#include "NetTestUtil.h"
#include "engine/core/World.h"
#include "engine/net/NetView.h"
#include "engine/resources/Templates.h"

using namespace engine;
using namespace engine::net;
using namespace nettest;

namespace {
// Checks that a network object is a real engine object on its owner's side and on the other
// member's, built by the template registered in SetUp. One client spawns and destroys it, and the
// test follows the copy on the second client through NetView and LocalObject. The world is cleared
// before and after each test, so no object carries over.
struct NetViewTest : ::testing::Test {
    ServerProcess server;
    void SetUp() override {
        ASSERT_TRUE(server.Running());
        World::Clear();
        Templates::RegisterBuilder("Test/NetBox", [](Transform* parent) { return Object::Create("NetBox", parent); });
    }
    void TearDown() override { World::Clear(); }
};
}  // namespace

TEST_F(NetViewTest, EveryCopyIsAnEngineObjectFromItsTemplate) {
    // Made without the recording hooks, so that the template hooks set below are the ones that
    // build the objects.
    TestClient a(false), b(false);
    int createdOnB = 0;
    UseTemplatesForNetworkObjects(a.client);
    UseTemplatesForNetworkObjects(b.client, [&](Object& obj, NetObject& net, bool own) {
        // Only the first client spawns, so the second one's callback sees nothing but copies.
        EXPECT_FALSE(own);
        EXPECT_EQ(obj.GetComponent<NetView>()->net().get(), &net);
        ++createdOnB;
    });
    ASSERT_TRUE(ConnectAndWait(a, server.port, {}));
    ASSERT_TRUE(ConnectAndWait(b, server.port, {&a}));
    ASSERT_TRUE(a.client.CreateRoom("views", 3));
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.client.InRoom(); }));
    ASSERT_TRUE(b.client.JoinRoom("views"));
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom() && a.client.Members().size() == 2; }));

    auto box = a.client.Instantiate("Test/NetBox", {4, 5, 6}, Quaternion::Identity());
    ASSERT_TRUE(box);
    Object* mine = LocalObject(*box);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->GetComponent<NetView>()->IsMine());
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.Find(box->Id()) != nullptr; }));
    Object* copy = LocalObject(*b.client.Find(box->Id()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(createdOnB, 1);
    EXPECT_EQ(copy->transform().position(), (Vector3{4, 5, 6}));
    EXPECT_FALSE(copy->GetComponent<NetView>()->IsMine());

    Weak<Object> copyHandle(copy);
    ASSERT_TRUE(a.client.Destroy(*box));
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.Find(box->Id()) == nullptr; }));
    // The handle is read only after pending destroys have been processed.
    World::ProcessDestroys();
    EXPECT_FALSE(copyHandle);

    EXPECT_FALSE(a.client.Instantiate("Test/NoSuchTemplate", {}, {})) << "a template that is missing makes nothing";
}
