/*
 * Tests SList as a first-in-first-out queue of text entries, each added with a 16-bit number that
 * SendToIndex returns as text. Removing an entry moves the later entries up, and an out-of-range
 * index changes nothing and yields empty text. An empty queue still reports one blank slot whose
 * number reads -1.
 */
#include "net/SList.h"

#include <gtest/gtest.h>

using zolu::SList;

TEST(SList, IsFirstInFirstOut) {
    SList q;
    q.Add("a", 1);
    q.Add("b", 2);
    q.Add("c", 3);
    EXPECT_EQ(q.List(0), "a");
    EXPECT_EQ(q.SendToIndex(0), "1");
    q.Remove(0);
    q.Remove(0);
    EXPECT_EQ(q.List(0), "c");
    EXPECT_EQ(q.SendToIndex(0), "3");
    EXPECT_EQ(q.List(1), "");
    EXPECT_EQ(q.SlotCount(), 1u);
}

TEST(SList, EmptyQueueIsOneBlankSlot) {
    SList q;
    q.Remove(0);
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.SlotCount(), 1u);
    EXPECT_EQ(q.SendToIndex(0), "-1");
    EXPECT_EQ(q.List(0), "");
    q.Add("x", 0);
    q.Remove(0);
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.SendToIndex(0), "-1");
}

TEST(SList, RemovingAMiddleEntryMovesTheRestUp) {
    SList q;
    for (int i = 0; i < 5; ++i)
        q.Add(std::string(1, char('a' + i)), int16_t(i));
    q.Remove(2);
    ASSERT_EQ(q.SlotCount(), 4u);
    const char* expected[] = {"a", "b", "d", "e"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q.List(i), expected[i]);
        EXPECT_EQ(q.SendToIndex(i), std::to_string(i < 2 ? i : i + 1));
    }
}

TEST(SList, OutOfRangeIndicesChangeAndYieldNothing) {
    SList q;
    q.Add("a", 4);
    for (int bad : {-1, 1, 100}) {
        q.Remove(bad);
        EXPECT_EQ(q.List(bad), "");
        EXPECT_EQ(q.SendToIndex(bad), "");
    }
    EXPECT_EQ(q.List(0), "a");
}

TEST(SList, ResetEmptiesAndCountsPerSeat) {
    SList q;
    q.Add("a", 1);
    q.Add("b", 2);
    q.Add("c", 1);
    // PendingFor counts the entries added with one number: 1 was used twice.
    EXPECT_EQ(q.PendingFor(1), 2u);
    EXPECT_EQ(q.PendingFor(2), 1u);
    q.Reset();
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.PendingFor(1), 0u);
}
