#include "TestHarness.h"
#include "util/OdPtrArray.h"
#include "util/OdRet.h"

TEST(OdRet, DefaultsToSuccess)
{
    EXPECT_EQ(OdRet().error, 0);
    EXPECT_TRUE(OdRet::Success().Ok());
    EXPECT_FALSE(OdRet::Failure().Ok());
}

TEST(OdPtrArray, InsertRemoveAndFind)
{
    int a, b, c, d;
    OdPtrArray arr;
    arr.Add(&a);
    arr.Add(&b);
    arr.Add(&a);
    arr.Insert(&c, 1);   // a c b a
    arr.Insert(&d, 4);   // index == count appends: a c b a d
    ASSERT_EQ(arr.GetCount(), 5u);
    EXPECT_EQ(arr.Get(1), &c);
    EXPECT_EQ(arr.Get(4), &d);
    EXPECT_EQ(arr.Get(5), nullptr);
    EXPECT_EQ(arr.Find(&b), 2);

    arr.Remove(&a);      // every occurrence: c b d
    EXPECT_EQ(arr.GetCount(), 3u);
    EXPECT_EQ(arr.Find(&a), -1);

    OdPtrArray drop;
    drop.Add(&b);
    drop.Add(&c);
    arr.RemoveAll(drop); // keeps the order of the rest: d
    ASSERT_EQ(arr.GetCount(), 1u);
    EXPECT_EQ(arr.Get(0), &d);

    EXPECT_EQ(arr.RemoveAt(7), nullptr);
    EXPECT_EQ(arr.RemoveAt(0), &d);
    EXPECT_EQ(arr.GetCount(), 0u);
}
