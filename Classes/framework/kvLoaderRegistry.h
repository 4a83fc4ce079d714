#pragma once

#include "eng/layout/NodeLoader.h"

#include <cstddef>

// The game's layout loaders: one per class, registered under the custom class names the layout
// files carry.
class kvLoaderRegistry {
public:
    // Registers every loader with the shared registry, once.
    static void registerAll();

    struct Row {
        const char* name;
        eng::NodeLoader* (*makeLoader)();
    };
    static const Row* rows();
    static size_t rowCount();
};
