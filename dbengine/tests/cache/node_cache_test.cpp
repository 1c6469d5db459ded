// Which nodes the cache keeps: its choice decides how many nodes a search has to read from the file.

#include <random>
#include <set>

#include "storage/node_cache.h"
#include "testing/test.h"

namespace tamrel::dbengine {
namespace {

constexpr std::size_t kCapacity = 100;

class NodeCacheTest : public ::testing::Test {
protected:
    /// What a read through the cache does: a use, and for a node that was not there, an eviction first.
    bool read(NodeNumber number, int level) {
        CachedNode* node = cache_.find(number);
        const bool hit = node != nullptr;
        if (!hit) {
            while (cache_.size() >= kCapacity) {
                const CachedNode& victim = cache_.victim(kCapacity);
                if (victim.changed) {
                    cache_.takeChanges();  // as they are written
                    ++writes_;
                }
                cache_.drop(victim.number);
            }
            node = &cache_.add(number);
            node->level = level;
        }
        cache_.use(*node);
        return hit;
    }

    bool holds(NodeNumber number) { return cache_.find(number) != nullptr; }

    NodeCache cache_;
    int writes_ = 0;
};

TEST_F(NodeCacheTest, AStreamOfLeavesEvictsNoIndexNodeAndKeepsTheLeavesUsedLast) {
    for (NodeNumber index = 0; index < 90; ++index) read(index, 1);
    for (NodeNumber leaf = 1000; leaf < 6000; ++leaf) read(leaf, 0);
    for (NodeNumber index = 0; index < 90; ++index) EXPECT_TRUE(holds(index)) << index;
    EXPECT_TRUE(holds(5999));
    EXPECT_TRUE(holds(5998));
    EXPECT_FALSE(holds(5000));
}

TEST_F(NodeCacheTest, IndexNodesUsedOftenOutlastThoseUsedOnce) {
    // A small tree whose index nodes every search passes, beside a large one.
    for (int round = 0; round < 20; ++round)
        for (NodeNumber often = 0; often < 40; ++often) read(often, 1);
    for (NodeNumber once = 1000; once < 3000; ++once) read(once, 1);
    for (NodeNumber often = 0; often < 40; ++often) EXPECT_TRUE(holds(often)) << often;
}

TEST_F(NodeCacheTest, AWalkOverMoreIndexNodesThanFitFindsSomeOfThemAgain) {
    // The order of the least used of late would evict each node just before the walk comes back to it.
    constexpr NodeNumber kNodes = 300;
    for (NodeNumber node = 0; node < kNodes; ++node) read(node, 1);
    int hits = 0;
    for (int round = 0; round < 10; ++round)
        for (NodeNumber node = 0; node < kNodes; ++node) hits += read(node, 1);
    EXPECT_GT(hits, 10 * kNodes / 5);
}

TEST_F(NodeCacheTest, WhatATreeNoLongerNeedsMakesRoomInTime) {
    for (int round = 0; round < 50; ++round)
        for (NodeNumber old = 0; old < 90; ++old) read(old, 1);
    // A new set of nodes in use, as often as the old ones were.
    for (int round = 0; round < 200; ++round)
        for (NodeNumber now = 1000; now < 1090; ++now) read(now, 1);
    int held = 0;
    for (NodeNumber now = 1000; now < 1090; ++now) held += holds(now);
    EXPECT_EQ(held, 90);
}

TEST_F(NodeCacheTest, ChangedLeavesWaitForTheirWriteWhileTheyFillLessThanAQuarterOfTheCache) {
    const auto changeLeaves = [&](NodeNumber first, NodeNumber end) {
        for (NodeNumber leaf = first; leaf < end; ++leaf) {
            read(leaf, 0);
            cache_.markChanged(*cache_.find(leaf));
        }
    };
    const auto held = [&](NodeNumber first, NodeNumber end) {
        int count = 0;
        for (NodeNumber number = first; number < end; ++number) count += holds(number);
        return count;
    };
    for (NodeNumber index = 0; index < 60; ++index) read(index, 1);
    changeLeaves(1000, 1020);
    for (NodeNumber leaf = 5000; leaf < 6000; ++leaf) read(leaf, 0);
    EXPECT_EQ(held(1000, 1020), 20);
    EXPECT_EQ(held(0, 60), 60);

    // Once written they are leaves like any other.
    cache_.takeChanges();
    for (NodeNumber leaf = 6000; leaf < 7000; ++leaf) read(leaf, 0);
    EXPECT_EQ(held(1000, 1020), 0);

    // Beyond a quarter they are written, and the index nodes stay.
    EXPECT_EQ(writes_, 0);
    changeLeaves(2000, 2000 + kCapacity / 2);
    EXPECT_GT(writes_, 0);
    EXPECT_EQ(held(0, 60), 60);
}

TEST_F(NodeCacheTest, WhatALongBracketPassedGoesAtOnceButForTheNodesThatAreWorthKeeping) {
    for (NodeNumber index = 0; index < 50; ++index) read(index, 1);
    for (NodeNumber leaf = 1000; leaf < 1010; ++leaf) {
        read(leaf, 0);
        cache_.markChanged(*cache_.find(leaf));
    }
    // No eviction inside the bracket.
    for (NodeNumber leaf = 2000; leaf < 12000; ++leaf) {
        CachedNode& node = cache_.add(leaf);
        node.level = 0;
        cache_.use(node);
    }
    cache_.dropLeaves(kCapacity);
    EXPECT_EQ(cache_.size(), 50 + 10 + kCapacity / 16);
    for (NodeNumber index = 0; index < 50; ++index) EXPECT_TRUE(holds(index)) << index;
    for (NodeNumber leaf = 1000; leaf < 1010; ++leaf) EXPECT_TRUE(holds(leaf)) << leaf;
    EXPECT_TRUE(holds(11999));
    EXPECT_FALSE(holds(11000));
}

TEST_F(NodeCacheTest, RandomUseKeepsEveryVictimOfTheKindThatIsDue) {
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const NodeNumber number = static_cast<NodeNumber>(random() % 400);
        const int level = number < 100 ? 1 : 0;
        read(number, level);
        if (random() % 5 == 0) cache_.markChanged(*cache_.find(number));
        if (random() % 50 == 0) cache_.takeChanges();
        const CachedNode& victim = cache_.victim(kCapacity);
        ASSERT_EQ(cache_.find(victim.number), &victim) << step;
        int unchangedLeaves = 0;
        for (NodeNumber other = 100; other < 400; ++other) {
            const CachedNode* node = cache_.find(other);
            unchangedLeaves += node && !node->changed;
        }
        if (unchangedLeaves > static_cast<int>(kCapacity / 16)) {
            ASSERT_FALSE(victim.changed) << step;
            ASSERT_EQ(victim.level, 0) << step;
        }
    }
}

TEST_F(NodeCacheTest, ADroppedNodeLeavesTheOthersFindable) {
    std::set<NodeNumber> kept;
    for (NodeNumber number = 0; number < 300; number += 3) {
        read(number, number % 2);
        kept.insert(number);
    }
    for (NodeNumber number = 0; number < 300; number += 9) {
        cache_.drop(number);
        kept.erase(number);
    }
    for (NodeNumber number = 0; number < 300; ++number) {
        CachedNode* node = cache_.find(number);
        EXPECT_EQ(node != nullptr, kept.contains(number)) << number;
        if (node) {
            EXPECT_EQ(node->number, number);
        }
    }
    EXPECT_EQ(cache_.size(), kept.size());
}

}  // namespace
}  // namespace tamrel::dbengine
