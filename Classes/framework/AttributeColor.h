#pragma once

// An opaque colour of one of the five attributes.
struct ATTRIBUTE_COLOR {
    unsigned char r;
    unsigned char g;
    unsigned char b;
    bool operator==(const ATTRIBUTE_COLOR&) const = default;
};

// The colour of an attribute 1 to 5; white for any other value.
ATTRIBUTE_COLOR GetAttributeColor(int attribute);
