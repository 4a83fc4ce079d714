#pragma once

#include "eng/base/Ref.h"

#include <map>
#include <string>

namespace eng {

class NodeLoader;

// Loaders by class name. The shared library is filled with the engine's kind loaders on first use;
// the game adds its own classes. Lookups are exact (case-sensitive).
class NodeLoaderLibrary : public Ref {
public:
    static NodeLoaderLibrary* shared();
    // Drops the shared library (the next shared() builds a fresh one); for tests.
    static void purgeShared();
    // A library holding only the engine's kind loaders.
    static NodeLoaderLibrary* create();
    // A library with no loaders at all.
    static NodeLoaderLibrary* createEmpty();
    ~NodeLoaderLibrary() override;

    // Retains the loader. A name already registered keeps its first loader (answers false).
    bool registerLoader(const std::string& name, NodeLoader* loader);
    void unregisterLoader(const std::string& name);
    NodeLoader* getLoader(const std::string& name) const;
    size_t size() const { return loaders_.size(); }

    void registerDefaultLoaders();

private:
    NodeLoaderLibrary() = default;
    std::map<std::string, NodeLoader*> loaders_;
};

} // namespace eng
