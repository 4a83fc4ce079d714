#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

// Objects handed to the pool are released once when the pool is drained. The director drains the
// outermost pool at the end of every frame; code that runs outside a frame opens a PoolScope.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every object added so far; objects autoreleased while draining stay for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

    // The innermost pool; a process-wide outermost pool always exists.
    static AutoreleasePool& current();

private:
    std::vector<Ref*> objects_;
};

// Opens a nested pool for the lifetime of the scope and drains it at the end.
class PoolScope {
public:
    PoolScope() = default;
    PoolScope(const PoolScope&) = delete;
    PoolScope& operator=(const PoolScope&) = delete;

private:
    AutoreleasePool pool_;
};

} // namespace eng
