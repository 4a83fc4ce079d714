/*
 * Looks up a fixed RGB triple with a switch; zero, negative and other unlisted numbers end in
 * white.
 */
#include "framework/AttributeColor.h"

ATTRIBUTE_COLOR GetAttributeColor(int attribute) {
    switch (attribute) {
    case 1:
        return {251, 29, 29};
    case 2:
        return {255, 248, 59};
    case 3:
        return {98, 232, 46};
    case 4:
        return {199, 102, 255};
    case 5:
        return {69, 160, 254};
    default:
        return {255, 255, 255};
    }
}
