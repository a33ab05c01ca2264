// What each component type declares: how to make one, its fields, its configured references and its
// class-level variables. The scene loader, the scene check and the scenario runner all read it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/outcome.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/value.h"

namespace eh {

struct FieldInfo {
    std::string name;
    FieldKind kind;
    bool configurable;  // scene data may set it; otherwise it is state a scenario may only inspect or set
    std::function<Value(const Component&)> get;
    std::function<void(Component&, const Value&)> set;
    FieldLimits limits;
};

struct RefInfo {
    std::string name;
    std::type_index target;  // SceneObject for a plain object, else the component type
    // Points the reference at the object (or its component of the declared kind); false if it has none.
    std::function<bool(Component&, SceneObject*)> bind;
    std::function<bool(const Component&)> isSet;
};

struct ClassVarInfo {
    std::string name;
    FieldKind kind;
    std::function<Value()> get;
    std::function<void(const Value&)> set;
    std::function<void()> reset;  // back to its process-start value
};

// A rule the scene check holds a field's value to: whether the value is sound, and why not.
struct FieldCheck {
    std::string field;
    std::function<Outcome(const Component&)> holds;
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<RefInfo> refs;
    std::vector<ClassVarInfo> classVars;
    std::vector<FieldCheck> checks;

    const FieldInfo* field(std::string_view n) const;
    const RefInfo* ref(std::string_view n) const;
    const ClassVarInfo* classVar(std::string_view n) const;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // Members may belong to a base class of T.
    template <class V, class B>
    TypeBuilder& field(std::string name, V B::*member, FieldLimits limits = {}) {
        return addField(std::move(name), member, true, limits);
    }
    template <class V, class B>
    TypeBuilder& state(std::string name, V B::*member) {
        return addField(std::move(name), member, false, {});
    }
    template <class R, class B>
    TypeBuilder& ref(std::string name, Ref<R> B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        std::string label = type_.name + "." + name;
        auto bind = [member, label](Component& c, SceneObject* o) {
            R* target = nullptr;
            if constexpr (std::is_same_v<R, SceneObject>)
                target = o;
            else
                target = o ? o->get<R>() : nullptr;
            (static_cast<T&>(c).*member).bind(target, label);
            return o == nullptr || target != nullptr;
        };
        auto isSet = [member](const Component& c) { return bool(static_cast<const T&>(c).*member); };
        type_.refs.push_back({std::move(name), typeid(R), bind, isSet});
        return *this;
    }
    // What the scene check says of a field's value.
    TypeBuilder& check(std::string field, std::function<Outcome(const T&)> holds) {
        type_.checks.push_back({std::move(field), [holds = std::move(holds)](const Component& c) {
                                    return holds(static_cast<const T&>(c));
                                }});
        return *this;
    }
    template <class V>
    TypeBuilder& classVar(std::string name, V* variable, V initial) {
        type_.classVars.push_back({std::move(name), kindOf<V>(), [variable] { return toValue(*variable); },
                                   [variable](const Value& v) { *variable = fromValue<V>(v); },
                                   [variable, initial] { *variable = initial; }});
        return *this;
    }

  private:
    template <class V, class B>
    TypeBuilder& addField(std::string name, V B::*member, bool configurable, FieldLimits limits) {
        static_assert(std::is_base_of_v<B, T>);
        type_.fields.push_back(
            {std::move(name), kindOf<V>(), configurable,
             [member](const Component& c) { return toValue(static_cast<const T&>(c).*member); },
             [member](Component& c, const Value& v) { static_cast<T&>(c).*member = fromValue<V>(v); },
             limits});
        return *this;
    }
    ComponentType& type_;
};

class Registry {
  public:
    // Refuses a name or a type that is already registered, and keeps the first: the builder then fills a
    // declaration that nothing finds, and outcome() says why.
    template <class T>
    TypeBuilder<T> add(std::string name) {
        auto type = std::make_unique<ComponentType>(
            ComponentType{name, typeid(T), [] { return std::make_unique<T>(); }, {}, {}, {}, {}});
        ComponentType& declared = *type;
        if (Outcome admitted = admits(name, typeid(T)); !admitted) {
            refusals_.push_back(admitted.why());
            refused_.push_back(std::move(type));
        } else {
            by_type_.emplace(typeid(T), type.get());
            by_name_.emplace(std::move(name), std::move(type));
        }
        return TypeBuilder<T>(declared);
    }
    // Whether every registration was taken; else each refusal, one a line.
    Outcome outcome() const;
    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    // The display name of a reference's target kind: "object" or the component's name.
    std::string kindName(std::type_index target) const;
    const std::map<std::string, std::unique_ptr<ComponentType>, std::less<>>& types() const {
        return by_name_;
    }
    // Puts every class-level variable back to its process-start value.
    void resetClassVariables() const;

  private:
    // Whether a registration of this name and type is taken, and why not.
    Outcome admits(const std::string& name, std::type_index type) const;

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> by_name_;
    std::map<std::type_index, const ComponentType*> by_type_;
    std::vector<std::unique_ptr<ComponentType>> refused_;
    std::vector<std::string> refusals_;
};

}  // namespace eh
