// Which nodes the cache keeps: its choice decides how many nodes a search has to read from the file.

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
            while (cache_.size() >= kCapacity) cache_.drop(cache_.victim(kCapacity).number);
            node = &cache_.add(number);
            node->level = level;
        }
        cache_.use(*node);
        return hit;
    }

    bool holds(NodeNumber number) { return cache_.find(number) != nullptr; }

    NodeCache cache_;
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
