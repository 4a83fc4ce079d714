#pragma once

#include <string>

namespace eng {
class Sprite;
} // namespace eng

// A stage's postcard: one picture for ten sub-areas, "post%03d.png".
int postcardNumber(int subArea);
std::string postcardImageName(int number);
// The picture into the sprite; a missing file keeps the layout's picture.
void loadPostcard(eng::Sprite*& sprite, int number);
// The platform's share sheet with the postcard's message, link and picture.
void sharePostcard(int number);
// The share reward request; whatever it answers is not shown.
void claimPostcardReward(int subArea);
