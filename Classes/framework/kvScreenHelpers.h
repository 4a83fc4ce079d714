#pragma once

#include "eng/base/Color.h"

#include <string>

namespace eng {
class Node;
class Sprite;
class StrokeLabel;
} // namespace eng

// Replaces label in its parent by a new stroked label with the same look showing text; label
// then points to the new one, which is also returned.
eng::StrokeLabel* setLabelWithStrokeText(eng::StrokeLabel*& label, const std::string& text);

// Replaces sprite in its parent by a new sprite from a sprite frame (byFrame) or an image file,
// at the same position. False, with nothing changed, when the new sprite cannot be made.
bool _ExchangeSprite(eng::Sprite*& sprite, const std::string& name, bool byFrame);
// A file name read from downloaded data that may be opened: relative, without a ".." part, a
// backslash or a NUL.
bool isPlainImageName(const std::string& name);

// Every sprite of the tree, depth first in child order, gets the opacity and then the colour.
void setSpriteColorRecursively(eng::Node* node, const eng::Color3B& color, unsigned char opacity);
