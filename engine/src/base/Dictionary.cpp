/*
 * Maps string keys to reference-counted objects and holds one reference for each stored value. New
 * dictionaries go to the current autorelease pool. Removal detaches the entry before releasing it,
 * so a destructor that looks back finds it gone.
 */
#include "eng/base/Dictionary.h"

namespace eng {

Dictionary* Dictionary::create() {
    auto* d = new Dictionary();
    d->autorelease();
    return d;
}

Dictionary::~Dictionary() {
    removeAllObjects();
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    // Null means removal, so stored values are never null and a null lookup result means the key
    // is absent.
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    object->retain(); // before releasing the old one: they may be the same object
    // An existing key is left untouched by try_emplace, which keeps the old value reachable for
    // its release below.
    auto [it, inserted] = items_.try_emplace(key, object);
    if (!inserted) {
        Ref* old = it->second;
        it->second = object;
        old->release();
    }
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : it->second;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = items_.find(key);
    if (it == items_.end())
        return;
    Ref* old = it->second;
    items_.erase(it);
    old->release();
}

void Dictionary::removeAllObjects() {
    std::map<std::string, Ref*> old;
    old.swap(items_);
    for (auto& [key, object] : old)
        object->release();
}

// The map is ordered, so keys come out sorted.
std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(items_.size());
    for (const auto& [key, object] : items_)
        keys.push_back(key);
    return keys;
}

} // namespace eng
