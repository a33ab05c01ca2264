#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace eh {
namespace {

// Static geometry never meets static geometry, and solid static geometry never meets what scripts move
// (kinematic bodies and the extra colliders of bodies): neither side reacts, and a moving trigger volume
// sweeping through walls and floors would cost the most of every step. Script-moved colliders still meet
// trigger volumes, one another and dynamic bodies.
constexpr int kSolidGroup = 1 << 6;
constexpr int kVolumeGroup = 1 << 7;
constexpr int kMovedGroup = 1 << 8;
constexpr int kBodyGroup = 1 << 9;
constexpr int kQueryGroup = 1 << 10;
// A pair is made only if each side's group is in the other's mask, so a rule has to be changed on
// both sides. Solid and moved leave each other out; moved and volume name each other. All masks
// hold kQueryGroup, without which rays and probes would miss that kind. The groups start at bit 6
// because Bullet's default groups take the bits below.
constexpr int kSolidMask = kBodyGroup | kQueryGroup;
constexpr int kVolumeMask = kBodyGroup | kMovedGroup | kQueryGroup;
constexpr int kMovedMask = kBodyGroup | kMovedGroup | kVolumeGroup | kQueryGroup;
constexpr int kBodyMask = -1;
// Solid colliders closer than this touch.
constexpr float kTouching = 0.01f;
// A contact whose normal is steeper than this (about 45 degrees) is a floor or a ramp, else a side.
constexpr float kFloorNormal = 0.7f;

// Called for the contacts of walking bodies only: they meet walls, jambs, door leaves and furniture side-on
// without friction, so they slide along them, and keep their grip on floors and ramps.
bool slideAlongSides(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                     const btCollisionObjectWrapper*, int, int) {
    // The sign of the normal depends on which of the two bodies Bullet took as B, so only its size
    // counts. A wall has y near 0 and loses its friction, a level floor has 1 or -1 and keeps it.
    if (std::abs(point.m_normalWorldOnB.y()) < kFloorNormal) point.m_combinedFriction = 0.0f;
    return true;
}

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat quat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

Vec3 vec3Of(const std::vector<float>& v) {
    return v.size() == 3 ? Vec3{v[0], v[1], v[2]} : Vec3{0.0f};
}

// The root counts as below itself, so a change on an object also reaches its own colliders.
bool isBelow(const SceneObject& object, const SceneObject& root) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// Bullet's pools of contact manifolds and pair algorithms start at 4096 each (4 MB, every page touched);
// the house never has more than a few dozen pairs at once, and a pool that runs out falls back to the heap.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    // One per collider, kept from load to clear whether or not it is in Bullet's world. `body` is
    // the nearest Rigidbody on the object or above it, null for static geometry. The maps and
    // Bullet's user pointers hold raw pointers to entries, which stay valid because each one is
    // allocated on its own.
    struct Entry {
        Collider* collider;
        Rigidbody* body;
        bool primary;  // simulated as its body's btRigidBody
        // Its position in `entries`. Pairs are stored as these numbers and looked up again when
        // events are sent, so entries must not be reordered or erased singly.
        int index;
        // The order of these three matters: members are destroyed from the last up, so the object
        // goes before the shape it points to, and the shape before the mesh it reads its triangles
        // from.
        std::unique_ptr<btTriangleMesh> mesh;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        bool in_world = false;
        // The object's worldVersion when the two poses last agreed; a different number means that
        // the object has moved since.
        std::uint64_t synced = 0;

        // Valid for a primary entry only: the others hold a plain btCollisionObject, for which
        // this cast would be wrong.
        btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
        bool dynamic() const { return primary && !body->kinematic; }
    };
    using Pair = std::pair<int, int>;

    // Colliders of one body never meet one another: the doctor's volumes sit inside his capsule.
    struct SameBodyFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
                !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
                return false;
            auto* ea = static_cast<const Entry*>(
                static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
            auto* eb = static_cast<const Entry*>(
                static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
            return !ea || !eb || !ea->body || ea->body != eb->body;
        }
    };

    SameBodyFilter same_body_filter;
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    // Declared after the world and thus destroyed before it, which is why the destructor calls
    // clear: Bullet must have let go of the objects by then.
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const Collider*, Entry*> by_collider;
    std::unordered_map<const Rigidbody*, Entry*> primary_of;
    // The pairs of the latest sub-step, sorted, without duplicates and with the lower index first,
    // as set_difference needs them. Erasing from them keeps that order.
    std::vector<Pair> trigger_pairs;
    std::vector<Pair> contact_pairs;
    // Time handed to step that has not been simulated yet.
    double accumulator = 0.0;

    Impl() {
        world.setGravity({0.0f, -9.81f, 0.0f});
        world.getPairCache()->setOverlapFilterCallback(&same_body_filter);
        // This is a global of Bullet's, shared by all worlds in the process. It is called just for
        // objects that carry the custom material flag, which holdWalks sets.
        gContactAddedCallback = slideAlongSides;
        // Static geometry that scripts move (door leaves) gets its box updated by hand.
        world.setForceUpdateAllAabbs(false);
    }

    // Bullet's transform has no scale, so scale goes into the offset here and into the shape in
    // makeShape. The origin is the collider's center, not the object's position; pullDynamic
    // undoes this offset.
    static btTransform colliderTransform(const Collider& c) {
        const SceneObject& o = c.object();
        Quat r = o.rotation();
        return btTransform(bt(r), bt(o.position() + r * (o.scale() * vec3Of(c.center))));
    }

    void makeShape(Entry& e) {
        Collider& c = *e.collider;
        Vec3 s = glm::abs(c.object().scale());
        auto at_least = [](float v) { return std::max(v, 0.001f); };
        if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
            Vec3 half = glm::abs(vec3Of(box->size)) * s * 0.5f;
            e.shape =
                std::make_unique<btBoxShape>(btVector3(at_least(half.x), at_least(half.y), at_least(half.z)));
        } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
            float r = at_least(capsule->radius * std::max(s.x, s.z));
            e.shape = std::make_unique<btCapsuleShape>(r, std::max(capsule->height * s.y - 2.0f * r, 0.0f));
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
            e.shape = std::make_unique<btSphereShape>(at_least(sphere->radius * std::max({s.x, s.y, s.z})));
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
            std::vector<btVector3> points;
            for (std::size_t i = 0; i + 2 < mesh->points.size(); i += 3)
                points.emplace_back(mesh->points[i] * s.x, mesh->points[i + 1] * s.y,
                                    mesh->points[i + 2] * s.z);
            const auto& tri = mesh->triangles;
            if (!e.body && tri.size() >= 3) {
                e.mesh = std::make_unique<btTriangleMesh>();
                for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
                    auto corner = [&](float f) {
                        std::size_t k = static_cast<std::size_t>(f);
                        return k < points.size() ? points[k] : btVector3(0, 0, 0);
                    };
                    e.mesh->addTriangle(corner(tri[i]), corner(tri[i + 1]), corner(tri[i + 2]));
                }
                e.shape = std::make_unique<btBvhTriangleMeshShape>(e.mesh.get(), true);
            } else if (!points.empty()) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (auto& p : points) hull->addPoint(p, false);
                hull->recalcLocalAabb();
                e.shape = std::move(hull);
            }
        }
        // A mesh without points still takes part, as a speck.
        if (!e.shape) e.shape = std::make_unique<btSphereShape>(0.001f);
    }

    // Of a body's colliders the first in scene order becomes primary: its shape and pose stand for
    // the body in the simulation. The later ones become kinematic objects that pushMoved carries
    // along when their scene object moves. Nothing enters Bullet's world yet.
    void create(Collider& c) {
        auto e = std::make_unique<Entry>();
        e->collider = &c;
        e->body = PhysicsWorld::bodyOf(c);
        e->primary = e->body && !primary_of.count(e->body);
        e->index = static_cast<int>(entries.size());
        makeShape(*e);
        btTransform t = colliderTransform(c);
        if (e->primary) {
            // The zero mass is a placeholder that applyBodyKind replaces below. Without a motion
            // state, poses are read from and written to the body directly.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, e->shape.get());
            info.m_startWorldTransform = t;
            info.m_restitution = 0.0f;
            info.m_friction = 0.6f;
            e->object = std::make_unique<btRigidBody>(info);
            primary_of[e->body] = e.get();
            applyBodyKind(*e);
        } else {
            e->object = std::make_unique<btCollisionObject>();
            e->object->setCollisionShape(e->shape.get());
            e->object->setWorldTransform(t);
            e->object->setCollisionFlags(e->body ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                 : btCollisionObject::CF_STATIC_OBJECT);
        }
        // Keeps Bullet from putting it to sleep; a sleeping body would not notice that the floor
        // or door leaf it rests on was moved by hand.
        e->object->setActivationState(DISABLE_DEACTIVATION);
        // The way back from Bullet to the entry. The pair filter, the reports and the queries all
        // depend on it, so it is set before the object enters the world.
        e->object->setUserPointer(e.get());
        applyTrigger(*e);
        by_collider[&c] = e.get();
        entries.push_back(std::move(e));
    }

    void applyTrigger(Entry& e) {
        // The bit is cleared before it may be set, so the same call also turns a trigger solid
        // again; the other flags stay. Bullet still finds contacts for an object with this flag
        // but does not push anything apart.
        int flags = e.object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (e.collider->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
    }

    // A small item that a turning door or a fall sends fast would pass through a floor between two steps;
    // once it moves more than half its thinnest side in a step, its motion is swept instead.
    static void sweepWhenFast(btRigidBody& rb, const btCollisionShape& shape) {
        btVector3 lo, hi;
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        // A box of 0.3 by 0.1 by 0.2 is swept once it moves more than 0.05 in a sub-step, as a
        // sphere of radius 0.04 that fits inside it.
        const btScalar thinnest = std::min({size.x(), size.y(), size.z()});
        rb.setCcdMotionThreshold(thinnest * 0.5f);
        rb.setCcdSweptSphereRadius(thinnest * 0.4f);
    }

    // Mass, inertia and flags of a body's btRigidBody from its kinematic switch.
    void applyBodyKind(Entry& e) {
        btRigidBody* rb = e.rigid();
        int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (e.body->kinematic) {
            rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb->setMassProps(0.0f, btVector3(0, 0, 0));
        } else {
            rb->setCollisionFlags(flags);
            // Bullet takes a mass of zero for a static body, so a dynamic one gets at least 0.001.
            float mass = std::max(e.body->mass, 0.001f);
            btVector3 inertia(0, 0, 0);
            // An inertia left at zero means to Bullet that no torque can turn the body, which
            // together with the angular factor of 0 below holds it upright.
            if (!e.body->lockRotation) e.shape->calculateLocalInertia(mass, inertia);
            rb->setMassProps(mass, inertia);
            sweepWhenFast(*rb, *e.shape);
        }
        rb->setAngularFactor(e.body->lockRotation ? 0.0f : 1.0f);
        // A change of kind starts from rest: speed from before the switch is not carried over.
        rb->setLinearVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
        rb->updateInertiaTensor();
        // Comes after the mass, because Bullet keeps gravity as a force that depends on it.
        rb->setGravity(world.getGravity());
    }

    void add(Entry& e) {
        if (e.in_world) return;
        // The object may have moved while it was out of the world, so its pose is taken afresh.
        // Calling this for an entry that is already in changes nothing.
        btTransform t = colliderTransform(*e.collider);
        e.object->setWorldTransform(t);
        if (e.primary) e.rigid()->setInterpolationWorldTransform(t);
        enter(e);
        e.in_world = true;
        e.synced = e.collider->object().worldVersion();
    }

    // The order of the tests decides: a trigger on a body counts as moved or dynamic, and just a
    // trigger without a body is a volume. Since the result depends on the kinematic switch and the
    // trigger flag, a change of either has to be followed by entering the world again.
    static std::pair<int, int> filterOf(const Entry& e) {
        if (e.dynamic()) return {kBodyGroup, kBodyMask};
        if (e.body) return {kMovedGroup, kMovedMask};
        if (e.collider->trigger) return {kVolumeGroup, kVolumeMask};
        return {kSolidGroup, kSolidMask};
    }

    // Puts the collision object into Bullet's world with the filter its kind calls for.
    void enter(Entry& e) {
        auto [group, mask] = filterOf(e);
        if (e.primary) {
            world.addRigidBody(e.rigid(), group, mask);
            e.rigid()->setGravity(world.getGravity());
        } else {
            world.addCollisionObject(e.object.get(), group, mask);
        }
    }

    void leave(Entry& e) {
        if (e.primary)
            world.removeRigidBody(e.rigid());
        else
            world.removeCollisionObject(e.object.get());
    }

    // After a switch of kind: the pairs it takes part in change, the reports it is in keep going.
    void refilter(Entry& e) {
        if (!e.in_world) return;
        // Bullet fixes group and mask when an object is added, so they can only change by taking
        // it out and putting it back.
        leave(e);
        enter(e);
    }

    void remove(Entry& e) {
        if (!e.in_world) return;
        leave(e);
        e.in_world = false;
        // Dropping its pairs means that no Exit is sent for them, and that an overlap found after
        // it returns is reported as a new Enter.
        auto involves = [&](const Pair& p) { return p.first == e.index || p.second == e.index; };
        std::erase_if(trigger_pairs, involves);
        std::erase_if(contact_pairs, involves);
    }

    // Scripts moved it: the physics copy follows. A dynamic body is placed and keeps its velocity.
    void pushMoved() {
        for (auto& e : entries) {
            if (!e->in_world) continue;
            std::uint64_t v = e->collider->object().worldVersion();
            if (v == e->synced) continue;
            btTransform t = colliderTransform(*e->collider);
            e->object->setWorldTransform(t);
            // Bullet reads a gap between the two transforms as movement, so both are set and the
            // jump does not turn into speed.
            if (e->primary) e->rigid()->setInterpolationWorldTransform(t);
            // Automatic updates are switched off for objects at rest, so without this a moved door
            // leaf would still be looked for at its old place.
            world.updateSingleAabb(e->object.get());
            e->synced = v;
        }
    }

    // A walking body starts every sub-step at its walk, however many sub-steps the frame has.
    void holdWalks() {
        for (auto& e : entries) {
            if (!e->in_world || !e->dynamic() || !e->body->walking_) continue;
            btRigidBody* rb = e->rigid();
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            // Sideways speed is replaced outright, so a push from a collision does not last into
            // the next sub-step. The vertical part is kept, or gravity could not build up a fall.
            rb->setLinearVelocity({e->body->walk_.x, rb->getLinearVelocity().y(), e->body->walk_.z});
        }
    }

    void pullDynamic() {
        for (auto& e : entries) {
            if (!e->in_world || !e->dynamic()) continue;
            SceneObject& o = e->collider->object();
            const btTransform& t = e->rigid()->getWorldTransform();
            Quat r = quat(t.getRotation());
            o.setRotation(r);
            // The reverse of colliderTransform: with a center of (0, 1, 0), no turn and scale 1, a
            // body at height 1 puts its object at height 0.
            o.setPosition(vec(t.getOrigin()) - r * (o.scale() * vec3Of(e->collider->center)));
            // Read after both setters, so that pushMoved does not mistake the simulation's own
            // move for a script's.
            e->synced = o.worldVersion();
        }
    }

    void report(std::vector<PhysicsEvent>& events) {
        std::vector<Pair> triggers, contacts;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            auto* a = static_cast<Entry*>(m->getBody0()->getUserPointer());
            auto* b = static_cast<Entry*>(m->getBody1()->getUserPointer());
            if (!a || !b || (a->body && a->body == b->body)) continue;
            float nearest = m->getContactPoint(0).getDistance();
            for (int k = 1; k < m->getNumContacts(); ++k)
                nearest = std::min(nearest, m->getContactPoint(k).getDistance());
            Pair p = std::minmax(a->index, b->index);
            if (a->collider->trigger || b->collider->trigger) {
                if (nearest < 0.0f) triggers.push_back(p);
            } else if (nearest <= kTouching) {
                contacts.push_back(p);
            }
        }
        for (auto* list : {&triggers, &contacts}) {
            std::sort(list->begin(), list->end());
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
        auto emit = [&](PhysicsEvent::Kind kind, const std::vector<Pair>& pairs) {
            for (auto [i, j] : pairs) {
                Collider* a = entries[static_cast<std::size_t>(i)]->collider;
                Collider* b = entries[static_cast<std::size_t>(j)]->collider;
                events.push_back({kind, a, b});
                events.push_back({kind, b, a});
            }
        };
        auto difference = [](const std::vector<Pair>& x, const std::vector<Pair>& y) {
            std::vector<Pair> out;
            std::set_difference(x.begin(), x.end(), y.begin(), y.end(), std::back_inserter(out));
            return out;
        };
        emit(PhysicsEvent::Kind::Enter, difference(triggers, trigger_pairs));
        emit(PhysicsEvent::Kind::Stay, triggers);
        emit(PhysicsEvent::Kind::Exit, difference(trigger_pairs, triggers));
        emit(PhysicsEvent::Kind::Contact, difference(contacts, contact_pairs));
        trigger_pairs = std::move(triggers);
        contact_pairs = std::move(contacts);
    }

    void clear() {
        for (auto& e : entries) {
            remove(*e);
            // Writes to the collider, so the scene's components must still exist when this runs.
            // With world_ null their setters just change their own fields.
            e->collider->world_ = nullptr;
        }
        for (auto& [body, entry] : primary_of) const_cast<Rigidbody*>(body)->world_ = nullptr;
        entries.clear();
        by_collider.clear();
        primary_of.clear();
        trigger_pairs.clear();
        contact_pairs.clear();
        accumulator = 0.0;
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    impl_->clear();
}

// The search starts at the collider's own object and goes up, so with nested bodies the nearest
// one wins. Null means static geometry.
Rigidbody* PhysicsWorld::bodyOf(const Collider& collider) {
    for (const SceneObject* o = &collider.object(); o; o = o->parent())
        if (auto* body = o->get<Rigidbody>()) return body;
    return nullptr;
}

// Replaces whatever was loaded before. Inactive objects get their entries too but stay out of
// Bullet's world until activityChanged brings them in. Entries are made nowhere else, so a
// collider that joins the scene later has no part in physics until the next load.
void PhysicsWorld::load(Scene& scene) {
    clear();
    for (auto& object : scene.objects())
        for (auto& c : object->components())
            if (auto* collider = dynamic_cast<Collider*>(c.get())) impl_->create(*collider);
    for (auto& e : impl_->entries) {
        e->collider->world_ = this;
        if (e->primary) e->body->world_ = this;
        if (e->collider->object().activeInHierarchy()) impl_->add(*e);
    }
}

void PhysicsWorld::clear() {
    impl_->clear();
    // Events point to colliders, so they must not outlive the scene they came from.
    events_.clear();
}

void PhysicsWorld::step(double dt) {
    // Events last until the next call and pile up over its sub-steps, so a frame with two
    // sub-steps can hold two Stay events for one pair, and a frame with none holds no events.
    events_.clear();
    Impl& w = *impl_;
    w.accumulator += dt;
    // A frame time a hair short of a whole sub-step still counts as one, so 1/60 s frames step every frame.
    int steps = 0;
    // With room for two sub-steps, a frame of 2.5 kStep runs two and leaves half a kStep for the
    // next frame.
    while (w.accumulator >= kStep - 1e-9 && steps < kMaxSubSteps) {
        w.pushMoved();
        w.holdWalks();
        // The zero makes Bullet take the time as a single step of that length, leaving the
        // splitting into sub-steps to this loop.
        w.world.stepSimulation(static_cast<btScalar>(kStep), 0);
        w.pullDynamic();
        w.report(events_);
        w.accumulator -= kStep;
        ++steps;
    }
    // After a long stall the backlog is cut to one sub-step at most, so the following frames do
    // not race to catch up.
    if (steps == kMaxSubSteps) w.accumulator = std::min(w.accumulator, kStep);
}

void PhysicsWorld::activityChanged(SceneObject& root, bool active) {
    for (auto& e : impl_->entries) {
        SceneObject& o = e->collider->object();
        if (!isBelow(o, root)) continue;
        // Switching off takes out the whole subtree, while switching on has to ask each object,
        // since one below may be off itself or under another that is.
        if (!active)
            impl_->remove(*e);
        else if (o.activeInHierarchy())
            impl_->add(*e);
    }
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 from, Vec3 to, bool triggers) const {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        bool triggers;
        Callback(Vec3 a, Vec3 b, bool t) : ClosestRayResultCallback(bt(a), bt(b)), triggers(t) {
            m_collisionFilterGroup = kQueryGroup;
            // All groups are accepted here; triggers are sorted out by their flag in
            // needsCollision, because those on bodies share a group with solid colliders.
            m_collisionFilterMask = -1;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return ClosestRayResultCallback::needsCollision(proxy) &&
                   (triggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE));
        }
    } callback(from, to, triggers);
    impl_->world.rayTest(bt(from), bt(to), callback);
    // Otherwise the callback holds the nearest hit, as it narrows the ray each time it finds one.
    if (!callback.hasHit()) return std::nullopt;
    auto* e = static_cast<Impl::Entry*>(callback.m_collisionObject->getUserPointer());
    return RayHit{e->collider, vec(callback.m_hitPointWorld), vec(callback.m_hitNormalWorld)};
}

std::vector<Collider*> PhysicsWorld::overlapCapsule(Vec3 center, float radius, float height,
                                                    bool triggers) const {
    btCapsuleShape shape(radius, std::max(height - 2.0f * radius, 0.0f));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        bool triggers;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return ContactResultCallback::needsCollision(proxy) &&
                   (triggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            if (cp.getDistance() >= 0.0f) return 0;
            const btCollisionObject* other =
                a->getCollisionObject()->getUserPointer() ? a->getCollisionObject() : b->getCollisionObject();
            auto* e = static_cast<Impl::Entry*>(other->getUserPointer());
            if (e && std::find(found.begin(), found.end(), e->collider) == found.end())
                found.push_back(e->collider);
            return 0;
        }
    } callback;
    callback.triggers = triggers;
    callback.m_collisionFilterGroup = kQueryGroup;
    callback.m_collisionFilterMask = -1;
    impl_->world.contactTest(&probe, callback);
    return callback.found;
}

void PhysicsWorld::triggerChanged(Collider& collider) {
    auto it = impl_->by_collider.find(&collider);
    if (it == impl_->by_collider.end()) return;
    Impl::Entry& e = *it->second;
    impl_->applyTrigger(e);
    // A script may set the same value every frame; only a real change moves it between groups.
    const btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
    // An entry outside the world has no proxy and needs no more than the flag, as its filter is
    // worked out when it enters. A wall that becomes a trigger goes from solid to volume here; a
    // collider on a body keeps its group.
    if (proxy && proxy->m_collisionFilterGroup != Impl::filterOf(e).first) impl_->refilter(e);
}

void PhysicsWorld::kinematicChanged(Rigidbody& body) {
    auto it = impl_->primary_of.find(&body);
    // A body without colliders has no entry, and its switch stays a plain field.
    if (it == impl_->primary_of.end()) return;
    Impl::Entry& e = *it->second;
    bool was = e.in_world;
    // Bullet wants a body out of the world while it changes between kinematic and dynamic.
    if (was) impl_->world.removeRigidBody(e.rigid());
    impl_->applyBodyKind(e);
    if (was) {
        btTransform t = Impl::colliderTransform(*e.collider);
        e.rigid()->setWorldTransform(t);
        e.rigid()->setInterpolationWorldTransform(t);
        impl_->enter(e);
        e.synced = e.collider->object().worldVersion();
    }
}

// A body without colliders has nothing that is simulated and reports zero.
Vec3 PhysicsWorld::velocity(const Rigidbody& body) const {
    auto it = impl_->primary_of.find(&body);
    return it == impl_->primary_of.end() ? Vec3{0.0f} : vec(it->second->rigid()->getLinearVelocity());
}

void PhysicsWorld::setVelocity(Rigidbody& body, Vec3 v) {
    auto it = impl_->primary_of.find(&body);
    // A kinematic body goes where scripts place it, so a speed given to it is not passed on to
    // Bullet.
    if (it == impl_->primary_of.end() || body.kinematic) return;
    it->second->rigid()->setLinearVelocity(bt(v));
    it->second->rigid()->activate(true);
}

void Collider::setTrigger(bool on) {
    // Set before the call, since triggerChanged reads the new value from the collider.
    trigger = on;
    if (world_) world_->triggerChanged(*this);
}

void Rigidbody::setKinematic(bool on) {
    // Setting the same value again must stop here: going on would reset the body's velocity to
    // zero.
    if (kinematic == on) return;
    kinematic = on;
    if (world_) world_->kinematicChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    return world_ ? world_->velocity(*this) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    if (world_) world_->setVelocity(*this, v);
}

}  // namespace eh
