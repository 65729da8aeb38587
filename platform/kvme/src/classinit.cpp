/*
 * Runs the register and remove functions of class initialisers, group by group. Initialisers enter
 * a common list when built and leave it when destroyed. The start-up of a group claims those that
 * have no group yet, so a module must start its group before another group's start-up can claim
 * its initialisers. Removal and the test queries walk the same list by the group name kept in each
 * initialiser.
 */
#include "kvmeclass.h"
#include "kvmeobject.h"
#include "kvmesim.h"

#include <algorithm>
#include <vector>

namespace {

// Made by the first initialiser built, so it outlives every one of them.
std::vector<KvMeClassInitializer*>& initializers() {
    static std::vector<KvMeClassInitializer*> all;
    return all;
}

std::string nameOf(KvMeClassInitializer::NameFcn fn) {
    const char* n = fn ? fn() : nullptr;
    return n ? n : "";
}

} // namespace

KvMeClassInitializer::KvMeClassInitializer(RegisterFcn rxInit, RemoveFcn remove, NameFcn className,
                                           NameFcn parentName)
    : mRegister(rxInit), mRemove(remove), mClassName(className), mParentName(parentName) {
    initializers().push_back(this);
}

KvMeClassInitializer::~KvMeClassInitializer() {
    auto& all = initializers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

int initKvMeClasses(const char* group) {
    if (!group || !*group)
        return 0;
    // Called ahead of the register functions, so that KvMeObject and its parents are registered
    // before a class that derives from it.
    KvMeObject::desc();
    int run = 0;
    // A register function may build initialisers of its own: walk a copy.
    const std::vector<KvMeClassInitializer*> all = initializers();
    for (KvMeClassInitializer* init : all) {
        // The claim is permanent: a later start-up of another group skips this initialiser, and
        // another start-up of the same group runs it again.
        if (init->mGroup.empty())
            init->mGroup = group;
        if (init->mGroup != group)
            continue;
        if (init->mRegister)
            init->mRegister();
        ++run;
    }
    return run;
}

int removeKvMeClasses(const char* group) {
    if (!group || !*group)
        return 0;
    int run = 0;
    const std::vector<KvMeClassInitializer*> all = initializers();
    // Reverse order of building, so a class goes before the ones registered ahead of it, which may
    // be its parents.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)->group() != std::string(group))
            continue;
        if ((*it)->removeFcn())
            (*it)->removeFcn()();
        ++run;
    }
    return run;
}

namespace kvmesim {

std::vector<std::pair<std::string, std::string>> classGroup(const char* group) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const KvMeClassInitializer* init : initializers())
        if (group && init->group() == std::string(group))
            out.emplace_back(nameOf(init->classNameFcn()), nameOf(init->parentNameFcn()));
    return out;
}

int ungroupedInitializers() {
    const auto& all = initializers();
    return static_cast<int>(std::count_if(
        all.begin(), all.end(), [](const KvMeClassInitializer* i) { return *i->group() == '\0'; }));
}

} // namespace kvmesim
