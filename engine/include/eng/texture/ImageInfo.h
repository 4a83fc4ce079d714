#pragma once

#include "eng/base/Geometry.h"

#include <cstddef>
#include <map>
#include <string>

namespace eng {

// Where image sizes come from without decoding pixels: the IHDR chunk of a PNG file found through the
// search paths, else the manifest "images.json" in the resource root ({"name.png": [w, h], ...}), which
// lets tests run without binary art. Manifest names are paths under the resource root, found like files
// there. An image found in neither is missing.
class ImageInfo {
public:
    struct Found {
        std::string key; // the resolved path of a file, or the manifest name
        int pixelsWide = 0;
        int pixelsHigh = 0;
    };

    // False when the image is missing (or the name may not be looked up).
    static bool find(const std::string& name, Found& out);
    // The file a name stands for now, or "" (a manifest image, a missing one or a name that may
    // not be looked up).
    static std::string resolvedFile(const std::string& name);
    // As find, with the name's file already looked up by resolvedFile.
    static bool findResolved(const std::string& name, const std::string& file, Found& out);
    // Width and height from the first bytes of a PNG; false when they are not a PNG header.
    static bool readPngSize(const unsigned char* bytes, size_t length, int& width, int& height);
    // The manifest entry a name finds (its key and size); false when it finds none.
    static bool manifestEntry(const std::string& name, std::string& key, int& width, int& height);
    // The manifest is read again at the next lookup.
    static void purgeManifest();

private:
    static const std::map<std::string, std::pair<int, int>>& manifest();
};

} // namespace eng
