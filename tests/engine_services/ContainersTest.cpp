/*
 * Checks boxed values, Array and Dictionary, above all who owns an object and when it dies. An
 * object from create() lives until the enclosing PoolScope ends, unless something else has
 * retained it; arrays and dictionaries retain what they hold. The lifetime tests read
 * Ref::liveCount() before making objects of their own and compare against that number, so objects
 * that already exist elsewhere don't disturb the result.
 */
#include "eng/base/Array.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Bool.h"
#include "eng/base/Dictionary.h"
#include "eng/base/Double.h"
#include "eng/base/Float.h"
#include "eng/base/Integer.h"
#include "eng/base/String.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
// The elements must be Integers, since the result of the cast is used unchecked.
std::vector<int> values(const Array* a) {
    std::vector<int> v;
    for (Ref* r : *a)
        v.push_back(dynamic_cast<Integer*>(r)->getValue());
    return v;
}
} // namespace

TEST(Values, BoxedValuesDieAtTheDrainUnlessRetained) {
    const long before = Ref::liveCount();
    Integer* kept = nullptr;
    {
        PoolScope scope;
        kept = Integer::create(7);
        kept->retain();
        Bool::create(false);
        Float::create(1.5f);
        Double::create(2.25);
        String::create("x");
        // This counts objects, not references, so the extra retain on kept adds nothing.
        EXPECT_EQ(Ref::liveCount(), before + 5);
    }
    EXPECT_EQ(Ref::liveCount(), before + 1);
    EXPECT_EQ(kept->getValue(), 7);
    kept->release();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(Values, TypeTestTellsABooleanFromOtherObjects) {
    PoolScope scope;
    Ref* b = Bool::create(false);
    Ref* i = Integer::create(0);
    EXPECT_NE(dynamic_cast<Bool*>(b), nullptr);
    EXPECT_EQ(dynamic_cast<Bool*>(i), nullptr);
}

TEST(Values, StringReadings) {
    PoolScope scope;
    // The number is read from the start of the text and the rest is ignored, so "42abc" gives 42
    // and "1.5" gives the int 1. An int that is too large stops at INT_MAX. The boolean also
    // accepts a word: "TRUE" is true although its number is 0.
    struct Case {
        const char* text;
        int i;
        double d;
        bool b;
    } cases[] = {{"42abc", 42, 42, true},
                 {"-3", -3, -3, true},
                 {"", 0, 0, false},
                 {"TRUE", 0, 0, true},
                 {"1.5", 1, 1.5, true},
                 {"abc", 0, 0, false},
                 {"99999999999", INT_MAX, 99999999999.0, true}};
    for (const auto& c : cases) {
        String* s = String::create(c.text);
        EXPECT_EQ(s->intValue(), c.i) << c.text;
        EXPECT_DOUBLE_EQ(s->doubleValue(), c.d) << c.text;
        EXPECT_EQ(s->boolValue(), c.b) << c.text;
    }
}

TEST(ArrayTest, KeepsOrderThroughInsertAndRemove) {
    PoolScope scope;
    Array* a = Array::createWithCapacity(10);
    EXPECT_GE(a->capacity(), 10u);
    Integer* items[5];
    for (int i = 0; i < 5; ++i) {
        items[i] = Integer::create(i);
        a->addObject(items[i]);
    }
    a->insertObject(Integer::create(9), 2);
    a->insertObject(Integer::create(8), 100); // past the end appends
    EXPECT_EQ(values(a), (std::vector<int>{0, 1, 9, 2, 3, 4, 8}));
    a->removeObject(items[3]);
    a->removeObjectAtIndex(0);
    a->removeObjectAtIndex(100);         // ignored
    // The array does hold an Integer of value 1, but removal compares objects, not values, so this
    // new one matches nothing.
    a->removeObject(Integer::create(1)); // not in the array: ignored
    EXPECT_EQ(values(a), (std::vector<int>{1, 9, 2, 4, 8}));
    EXPECT_EQ(a->indexOfObject(items[2]), 2u);
    EXPECT_EQ(a->indexOfObject(items[0]), Array::npos);
    EXPECT_TRUE(a->containsObject(items[4]));
    EXPECT_EQ(dynamic_cast<Integer*>(a->lastObject())->getValue(), 8);
    EXPECT_EQ(a->objectAtIndex(5), nullptr);
    a->addObject(nullptr);
    EXPECT_EQ(a->count(), 5u);
    a->removeAllObjects();
    EXPECT_EQ(a->count(), 0u);
    EXPECT_EQ(a->lastObject(), nullptr);
}

TEST(ArrayTest, RetainsElementsUntilRemovedOrDestroyed) {
    const long before = Ref::liveCount();
    Array* a = nullptr;
    Integer* x = nullptr;
    {
        PoolScope scope;
        a = Array::create();
        a->retain();
        x = Integer::create(1);
        a->addObject(x);
        a->addObject(Integer::create(2));
    }
    EXPECT_EQ(x->retainCount(), 1u); // only the array holds it now
    a->removeObjectAtIndex(0);       // frees it
    // What is left is the array and the Integer 2; x must not be used from here on.
    EXPECT_EQ(Ref::liveCount(), before + 2);
    a->release();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(DictionaryTest, SetReplaceRemove) {
    const long before = Ref::liveCount();
    {
        PoolScope scope;
        Dictionary* d = Dictionary::create();
        String* s = String::create("a");
        d->setObject(s, "k");
        d->setObject(s, "k"); // same object again: still alive, counted once
        // One reference belongs to the pool and one to the dictionary. A second set that didn't
        // give up the first reference would make it 3.
        EXPECT_EQ(s->retainCount(), 2u);
        d->setObject(Integer::create(3), "b");
        EXPECT_EQ(d->objectForKey("k"), s);
        EXPECT_EQ(d->objectForKey("none"), nullptr);
        // The keys come back sorted, not in the order of insertion, which was k and then b.
        EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"b", "k"}));
        d->setObject(Integer::create(4), "k");
        EXPECT_EQ(s->retainCount(), 1u);
        // Setting null removes the key, so only k is left to count.
        d->setObject(nullptr, "b");
        d->removeObjectForKey("absent");
        EXPECT_EQ(d->count(), 1u);
    }
    EXPECT_EQ(Ref::liveCount(), before);
}
