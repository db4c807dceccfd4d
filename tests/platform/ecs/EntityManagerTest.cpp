/*
 * Exercises the entity store through its public calls: entities are created with components, moved
 * in storage as components are added, removed or changed, then found again by handle, by query or
 * by buffer. Each test builds its own EntityManager, so no state passes from one to the next. The
 * command buffer test records changes first, and they reach the manager only at Playback. The
 * check that recurs is that a live handle still finds its own values after such moves.
 */
#include "platform/ecs/EntityManager.h"

#include <gtest/gtest.h>

#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/Disabled.h"
#include "platform/ecs/EntityCommandBuffer.h"

namespace shoal::ecs {
namespace {

struct Position {
    float x = 0;
};
struct Tag {};
// Tests name a shared value by building an equal one: a fresh Set{42} filters for the entities
// that were given another Set{42}.
struct Set {
    static constexpr bool kShared = true;
    int value = 0;
    bool operator==(const Set&) const = default;
};

TEST(EntityManager, HandlesStayStableAndDeadHandlesNeverMatchAgain) {
    EntityManager em;
    const Entity a = em.CreateEntity(Position{1});
    const Entity b = em.CreateEntity(Position{2});
    em.DestroyEntity(a);
    em.DestroyEntity(a);                            // twice: harmless
    const Entity c = em.CreateEntity(Position{3});  // reuses a's slot
    // The slot number alone cannot tell a from c, so the checks below prove that a handle carries
    // more than its Index.
    EXPECT_EQ(c.Index, a.Index);
    EXPECT_FALSE(em.Exists(a));
    EXPECT_EQ(em.TryGetComponent<Position>(a), nullptr);
    EXPECT_EQ(em.GetComponent<Position>(b).x, 2);  // moved within its chunk, still found
    EXPECT_EQ(em.GetComponent<Position>(c).x, 3);
    EXPECT_EQ(em.EntityCount(), 2);
}

TEST(EntityManager, SharedValuesGroupEntitiesAndFilterQueries) {
    EntityManager em;
    em.CreateEntity(Position{1}, Set{42});
    const Entity moved = em.CreateEntity(Position{2}, Set{0});
    em.CreateEntity(Position{3}, Set{7});
    // This entity leaves the value 0 and joins 42, which then has two entities while 0 has none.
    em.SetComponent(moved, Set{42});

    const auto unique = em.UniqueSharedValues<Set>();
    ASSERT_EQ(unique.size(), 3u);  // default first, then values in use
    // No entity holds 0 any more; it is listed because it is the default Set{}.
    EXPECT_EQ(unique[0].value, 0);
    EXPECT_EQ(unique[1].value, 42);
    EXPECT_EQ(unique[2].value, 7);

    auto q = em.Query<Position, Set>();
    q.SetSharedFilter(Set{42});
    EXPECT_EQ(q.Count(), 2);
    q.SetSharedFilter(Set{99});  // never seen: matches nothing
    EXPECT_EQ(q.Count(), 0);
    q.ResetFilter();
    EXPECT_EQ(q.Count(), 3);
}

TEST(EntityManager, TagsWithoutAndDisabledShapeQueries) {
    EntityManager em;
    const Entity tagged = em.CreateEntity(Position{1}, Tag{});
    em.CreateEntity(Position{2});
    EXPECT_EQ((em.Query<Position, Tag>().Count()), 1);
    EXPECT_EQ(em.Query<Position>().Without<Tag>().Count(), 1);
    // Disabled hides an entity from queries that do not name it; a query that asks for Disabled
    // still finds it.
    em.AddComponent(tagged, Disabled{});
    EXPECT_EQ((em.Query<Position, Tag>().Count()), 0);
    EXPECT_EQ((em.Query<Position, Disabled>().Count()), 1);
    em.RemoveComponent<Disabled>(tagged);
    EXPECT_EQ((em.Query<Position, Tag>().Count()), 1);
    EXPECT_EQ(em.GetComponent<Position>(tagged).x, 1);  // value survived the moves
}

TEST(EntityManager, BufferKeepsEightInlineThenSpills) {
    EntityManager em;
    const Entity e = em.CreateEntity(Position{});
    auto& buffer = em.AddBuffer<float>(e);
    for (int i = 0; i < 8; ++i) buffer.Add(static_cast<float>(i));
    EXPECT_TRUE(buffer.IsInline());
    buffer.Add(8);
    EXPECT_FALSE(buffer.IsInline());
    em.AddComponent(e, Tag{});  // moving the entity keeps the list
    // The list is looked up again after the move instead of through the earlier reference, which
    // pointed at the old place.
    const auto* moved = em.TryGetBuffer<float>(e);
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->Length(), 9);
    EXPECT_EQ((*moved)[8], 8);
}

TEST(EntityCommandBuffer, PlaysBackBySortKeyAndIgnoresGoneEntities) {
    EntityManager em;
    const Entity a = em.CreateEntity(Position{1});
    const Entity b = em.CreateEntity(Position{2});
    CommandBufferSystem barrier;
    auto& commands = barrier.CreateCommandBuffer();
    // Recorded out of order: the add (key 1) must land before the destroy (key 2).
    commands.DestroyEntity(2, a);
    commands.AddComponent(1, a, Tag{});
    commands.DestroyEntity(3, a);  // eaten and faded out in one frame
    // b already has a Position, so this add replaces 2 with 5.
    commands.AddComponent(4, b, Position{5});
    auto& second = barrier.CreateCommandBuffer();
    // Whichever buffer plays first, some command now aims at an entity that is already gone, and
    // playback must pass over it.
    second.DestroyEntity(0, a);
    barrier.Playback(em);
    EXPECT_FALSE(em.Exists(a));
    EXPECT_EQ(em.GetComponent<Position>(b).x, 5);
    EXPECT_EQ(barrier.PendingBuffers(), 0u);
}

TEST(EntityManager, InstantiateCopiesComponentsAndSharedValues) {
    EntityManager em;
    const Entity prefab = em.CreateEntity(Position{4}, Set{3}, Tag{});
    const Entity copy = em.Instantiate(prefab);
    EXPECT_EQ(em.GetComponent<Position>(copy).x, 4);
    EXPECT_TRUE(em.HasComponent<Tag>(copy));
    EXPECT_EQ(em.TryGetSharedComponent<Set>(copy)->value, 3);
    EXPECT_TRUE(em.Instantiate(Entity{}).IsNull());
}

}  // namespace
}  // namespace shoal::ecs
