// The registry of component types refuses a second registration of a name or of a type, and keeps the first.
#include "platform/core/registry.h"

#include <gtest/gtest.h>

#include "game/game.h"

namespace {

struct A : eh::Component {
    int speed = 0;
};
struct B : eh::Component {
    int speed = 0;
};

// Registers twice; the first registration declares the field "first", a refused one the field "second".
template <class First, class Second>
eh::Registry twice(const char* firstName, const char* secondName) {
    eh::Registry r;
    r.add<First>(firstName).field("first", &First::speed);
    r.add<Second>(secondName).field("second", &Second::speed);
    return r;
}

void expectFirstKept(const eh::Registry& r, const char* why) {
    const eh::ComponentType* a = r.find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(r.find(typeid(A)), a);
    EXPECT_NE(a->field("first"), nullptr);
    EXPECT_EQ(a->field("second"), nullptr);
    EXPECT_NE(dynamic_cast<A*>(a->create().get()), nullptr);
    EXPECT_FALSE(r.outcome());
    EXPECT_EQ(r.outcome().why(), why);
}

TEST(Registry, RefusesTheSameTypeUnderTheSameName) {
    expectFirstKept(twice<A, A>("A", "A"),
                    "component type \"A\" is already registered; the second registration is refused");
}

TEST(Registry, RefusesAnotherTypeUnderATakenName) {
    eh::Registry r = twice<A, B>("A", "A");
    expectFirstKept(r, "component type \"A\" is already registered; the second registration is refused");
    EXPECT_EQ(r.find(typeid(B)), nullptr);
}

TEST(Registry, RefusesATakenTypeUnderAnotherName) {
    eh::Registry r = twice<A, A>("A", "A2");
    expectFirstKept(r,
                    "component type \"A2\" is the type already registered as \"A\"; the second registration "
                    "is refused");
    EXPECT_EQ(r.find("A2"), nullptr);
}

TEST(Registry, NamesEveryRefusal) {
    eh::Registry r = twice<A, A>("A", "A");
    r.add<B>("A");
    EXPECT_EQ(r.outcome().why(),
              "component type \"A\" is already registered; the second registration is refused\n"
              "component type \"A\" is already registered; the second registration is refused");
}

TEST(Registry, TakesDifferentTypesUnderDifferentNames) {
    eh::Registry r = twice<A, B>("A", "B");
    EXPECT_TRUE(r.outcome());
    EXPECT_NE(r.find("B")->field("second"), nullptr);
}

TEST(Registry, TheGameRegistersEachOfItsTypesOnce) {
    EXPECT_TRUE(gameRegistry().outcome()) << gameRegistry().outcome().why();
}

}  // namespace
