#pragma once

#include <string>

namespace eng {
class Node;
class Sprite;
class SpriteFrame;
} // namespace eng

// Card pictures named by downloaded data: a name is used only when it stays inside the resource
// folders, and a member sprite is exchanged only for a sprite that could be made.
class kvCardImage {
public:
    // Relative, no ".." piece, no leading "/" or "\", no backslash, no NUL.
    static bool isPlainName(const std::string& name);
    // Null for an unsafe name or a file that cannot be read.
    static eng::Sprite* fromFile(const std::string& name);
    // Null for an unsafe name or a frame the atlas (loaded first when given) does not hold.
    static eng::SpriteFrame* frame(const std::string& name, const char* atlas);
    // Null for an unsafe name or a frame the atlas (loaded first when given) does not hold.
    static eng::Sprite* fromFrame(const std::string& name, const char* atlas);
    // fresh takes old's position and anchor, old leaves its parent, fresh joins that parent at z and
    // becomes the member. Without a fresh sprite (or a placed member) nothing changes; false then.
    static bool exchange(eng::Sprite*& member, eng::Sprite* fresh, int z);
};
