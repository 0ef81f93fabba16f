/*
 * Checks transform arithmetic against positions worked out by hand: parent and child composition,
 * the order of Euler turns, and what changing a parent preserves. Objects are created under a
 * headless engine, which has to exist first.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

// Compares axis by axis with a small tolerance, since turns by 90 degrees in floats leave tiny
// remainders where exact zeros are expected.
void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, ParentPlacementComposesByHand)
{
    test::HeadlessEngine run;
    auto parent = SceneObject::Create("parent");
    auto child = SceneObject::Create("child", &parent->transform());
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0}); // about y: +z turns to +x (left-handed)
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // (0,0,1) scaled to (0,0,2), turned to (2,0,0), moved to (12,0,0).
    ExpectNear(child->transform().Position(), {12, 0, 0});
    ExpectNear(child->transform().Forward(), {1, 0, 0});
    // The same way back: minus the position gives (2,0,0), turned back (0,0,2), halved (0,0,1).
    ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST(Transform, EulerOrderIsZThenXThenY)
{
    // z 90 turns +x to +y; x 90 then turns +y to +z; y 90 then turns +z to +x.
    ExpectNear(EulerDegrees({90, 90, 90}) * Vec3(1, 0, 0), {1, 0, 0});
    ExpectNear(EulerDegrees({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
    ExpectNear(EulerDegrees({90, 0, 0}) * Vec3(0, 1, 0), {0, 0, 1});
    // The x angle of 30 stays clear of 90, where the y and z turns coincide and the three angles
    // could not be recovered uniquely.
    ExpectNear(ToEulerDegrees(EulerDegrees({30, 45, 60})), {30, 45, 60});
}

TEST(Transform, ReparentKeepsWorldPlacementOrLocalOnRequest)
{
    test::HeadlessEngine run;
    auto a = SceneObject::Create("a");
    auto b = SceneObject::Create("b");
    auto c = SceneObject::Create("c");
    a->transform().SetPosition({5, 0, 0});
    b->transform().SetPosition({0, 3, 0});
    c->transform().SetPosition({1, 1, 1});
    c->transform().SetParent(&a->transform());
    ExpectNear(c->transform().Position(), {1, 1, 1});
    // World (1,1,1) less the parent's (5,0,0).
    ExpectNear(c->transform().LocalPosition(), {-4, 1, 1});
    c->transform().SetParent(&b->transform(), false);
    // With false the local (-4,1,1) is kept and the new parent's (0,3,0) is added to it.
    ExpectNear(c->transform().Position(), {-4, 4, 1});
    EXPECT_EQ(a->transform().ChildCount(), 0);
    // c already hangs under b, so this would close a loop.
    EXPECT_THROW(b->transform().SetParent(&c->transform()), std::invalid_argument);
}

} // namespace
} // namespace zb
