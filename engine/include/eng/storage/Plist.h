#pragma once

#include <string>

namespace eng {

class Dictionary;

// XML property lists of dictionaries, arrays, strings, integers, reals and booleans.
// Read values become String, Integer (Double when outside the int range), Double, Bool, Array
// and Dictionary objects; <date> and <data> are kept as their text.
class Plist {
public:
    // Autoreleased, null when the file is missing, malformed or its root is not a dictionary.
    // Relative names are found through the file utilities' search order.
    static Dictionary* readDictionary(const std::string& path);
    // The same from bytes in memory.
    static Dictionary* parseDictionary(const std::string& bytes);
    // Writes atomically (relative paths inside the writable folder); false when the file could not
    // be written or the tree holds something a property list cannot carry.
    static bool writeDictionary(Dictionary* dict, const std::string& path);
    // The XML text, or "" when the tree cannot be written.
    static std::string serialize(Dictionary* dict);
};

} // namespace eng
