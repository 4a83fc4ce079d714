#pragma once

#include <map>
#include <string>
#include <vector>

namespace eng {

class SpriteFrame;

// Sprite frames by name across every loaded atlas. An atlas is a property list: "frames" maps each
// frame name to {"frame": "{{x,y},{w,h}}", "offset": "{x,y}", "rotated": bool, "sourceSize": "{w,h}"},
// and "metadata"."textureFileName" names its image (beside the atlas; else the atlas name with ".png").
// A later atlas that defines a name replaces the earlier frame of that name.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // False when the atlas or its image is missing or malformed (nothing is added then). Loading an
    // atlas whose frames are all still cached does nothing.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with an image file named by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no loaded atlas defines the name.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool isAtlasLoaded(const std::string& plist) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that this atlas defined and that no later atlas replaced.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops every frame that only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t count() const { return frames_.size(); }

private:
    struct Entry {
        SpriteFrame* frame;
        std::string file; // the atlas that defined it ("" when added directly)
    };

    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    bool load(const std::string& plist, const std::string* textureFile);
    void put(const std::string& name, SpriteFrame* frame, const std::string& file);

    std::map<std::string, Entry> frames_;
    std::map<std::string, std::vector<std::string>> files_; // atlas -> the names it defined
};

} // namespace eng
