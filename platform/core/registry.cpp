#include "platform/core/registry.h"

namespace eh {
namespace {

template <class Info>
const Info* byName(const std::vector<Info>& list, std::string_view name) {
    for (auto& i : list)
        if (i.name == name) return &i;
    return nullptr;
}

}  // namespace

const FieldInfo* ComponentType::field(std::string_view n) const {
    return byName(fields, n);
}
const RefInfo* ComponentType::ref(std::string_view n) const {
    return byName(refs, n);
}
const ClassVarInfo* ComponentType::classVar(std::string_view n) const {
    return byName(classVars, n);
}

const ComponentType* Registry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
}

const ComponentType* Registry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

std::string Registry::kindName(std::type_index target) const {
    if (target == typeid(SceneObject)) return "object";
    auto* t = find(target);
    return t ? t->name : "component";
}

Outcome Registry::admits(const std::string& name, std::type_index type) const {
    if (find(name))
        return Outcome::failed("component type \"" + name +
                               "\" is already registered; the second registration is refused");
    if (const ComponentType* first = find(type))
        return Outcome::failed("component type \"" + name + "\" is the type already registered as \"" +
                               first->name + "\"; the second registration is refused");
    return Outcome::ok();
}

Outcome Registry::outcome() const {
    if (refusals_.empty()) return Outcome::ok();
    std::string why;
    for (const std::string& refusal : refusals_) why += (why.empty() ? "" : "\n") + refusal;
    return Outcome::failed(why);
}

// Can be const because each reset writes to a variable outside the registry, through the pointer
// given to classVar.
void Registry::resetClassVariables() const {
    for (auto& [name, type] : by_name_)
        for (auto& v : type->classVars) v.reset();
}

}  // namespace eh
