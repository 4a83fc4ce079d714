/*
 * Checks how an image name becomes a size, how textures are cached under the resolved name and how
 * atlases add named frames on top. A lookup goes from the search path to the PNG header and then
 * to the manifest, and the key it yields lets different names share one texture. Both caches are
 * singletons that keep their contents until purged or destroyed, so the fixture builds a package
 * folder before each test and tears the shared state down afterwards. The purge tests depend on
 * who holds a reference at that moment.
 */
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Ref.h"
#include "eng/director/Director.h"
#include "eng/storage/FileUtils.h"
#include "eng/texture/ImageInfo.h"
#include "eng/texture/SpriteFrame.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/Texture2D.h"
#include "eng/texture/TextureCache.h"
#include "support/Sandbox.h"
#include "support/TestImages.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// A package root with an "images/" sub-folder on the search path and a manifest.
struct ImageFixture : ::testing::Test {
    Sandbox box;
    // Must stay below box, because members are initialised in order and this one reads its root.
    std::string pkg = box.root() + "package/";
    // Open for the whole test. Members are destroyed after TearDown has run, so it closes once the
    // caches are gone.
    PoolScope pool;

    void SetUp() override {
        std::filesystem::create_directories(pkg + "images");
        // Has to come before the getInstance calls below, which configure the instance it
        // installs.
        box.installFileUtils();
        FileUtils::getInstance()->setPackageRoot(pkg);
        FileUtils::getInstance()->addPackageSubfolder("images/");
        // A real file whose size differs from its manifest entry of 1×1, so a test can see which
        // source was used.
        testimages::writePng(pkg + "images/BTN.png", 120, 48);
        Sandbox::writeFile(
            pkg + "images.json",
            R"({"ICON.png": [64, 32], "BTN.png": [1, 1], "bad.png": "x", "images/FX.png": [32, 16]})");
    }
    // Clears what outlives a test object. Without it, the next test would find textures, frames
    // and a parsed manifest from a folder that is no longer its own.
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        ImageInfo::purgeManifest();
        FileUtils::resetInstance();
    }
};

} // namespace

TEST_F(ImageFixture, SizesComeFromThePngHeaderThenTheManifest) {
    struct Case {
        const char* name;
        bool found;
        int w, h;
    };
    const std::vector<Case> cases = {
        {"BTN.png", true, 120, 48}, // the file wins over its manifest entry
        {"ICON.png", true, 64, 32}, // manifest only
        {"FX.png", true, 32, 16},   // an entry under "images/", found like a file there
        {"images/FX.png", true, 32, 16},
        {"data/FX.png", false, 0, 0},
        {"bad.png", false, 0, 0}, // malformed manifest entry
        {"NONE.png", false, 0, 0},
        {"../package/images/BTN.png", false, 0, 0}, // names from data stay inside the roots
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new result for each case, so a size left by an earlier hit cannot hide a miss.
        ImageInfo::Found f;
        ASSERT_EQ(ImageInfo::find(c.name, f), c.found);
        if (c.found) {
            EXPECT_EQ(std::make_pair(f.pixelsWide, f.pixelsHigh), std::make_pair(c.w, c.h));
        }
    }
    ImageInfo::Found f;
    ASSERT_TRUE(ImageInfo::find("BTN.png", f));
    // A file is keyed by its full path, and an image known from the manifest alone by the name of
    // its entry. The texture cache relies on this to recognise one image under two names.
    EXPECT_EQ(f.key, pkg + "images/BTN.png");
    ASSERT_TRUE(ImageInfo::find("FX.png", f));
    EXPECT_EQ(f.key, "images/FX.png");
}

TEST_F(ImageFixture, BrokenFilesFallBackOrGoMissing) {
    const std::string png = testimages::makePng(10, 20);
    int w = 0, h = 0;
    ASSERT_TRUE(ImageInfo::readPngSize(reinterpret_cast<const unsigned char*>(png.data()), png.size(), w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(10, 20));

    // A PNG has 8 bytes of signature, then 4 of length, 4 of type, 4 of width and 4 of height. The
    // size needs 24 bytes, so 20 end before the height.
    Sandbox::writeFile(pkg + "images/TRUNC.png", png.substr(0, 20));        // cut inside IHDR
    Sandbox::writeFile(pkg + "images/ICON.png", "GIF89a not a png at all"); // falls back to the manifest
    std::string zero = png;
    // Width is the big-endian number in bytes 16 to 19. A zero is treated as unreadable, and there
    // is no manifest entry to fall back on.
    zero[16] = zero[17] = zero[18] = zero[19] = 0; // width 0
    Sandbox::writeFile(pkg + "images/ZERO.png", zero);
    ImageInfo::Found f;
    EXPECT_FALSE(ImageInfo::find("TRUNC.png", f));
    EXPECT_FALSE(ImageInfo::find("ZERO.png", f));
    ASSERT_TRUE(ImageInfo::find("ICON.png", f));
    EXPECT_EQ(f.pixelsWide, 64);

    // A manifest that is not JSON leaves only the files.
    Sandbox::writeFile(pkg + "images.json", "{\"ICON.png\": [64, ");
    // The parsed manifest is kept in memory, so the rewritten file would go unnoticed without
    // this.
    ImageInfo::purgeManifest();
    // The file of that name is still not a PNG, and now the manifest cannot help either.
    EXPECT_FALSE(ImageInfo::find("ICON.png", f));
    EXPECT_TRUE(ImageInfo::find("BTN.png", f));
}

TEST_F(ImageFixture, TextureCacheKeysByResolvedPathAndPurgesWhatNothingHolds) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* btn = cache->addImage("BTN.png");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->getContentSize(), Size(120, 48));
    EXPECT_EQ(cache->addImage(pkg + "images/BTN.png"), btn); // another name of the same file
    EXPECT_EQ(cache->textureForKey("BTN.png"), btn);
    Texture2D* fx = cache->addImage("FX.png");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(cache->addImage("images/FX.png"), fx);
    EXPECT_EQ(cache->textureForKey("FX.png"), fx);
    EXPECT_EQ(cache->addImage("NONE.png"), nullptr);
    Texture2D* icon = cache->addImage("ICON.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPixelsWide(), 64);

    // The 2×2 transparent image of the gauges; short data is refused.
    Texture2D* alpha = cache->addImageFromData("cc_2x2_alpha_image", std::vector<std::uint8_t>(16, 0), 2, 2);
    ASSERT_NE(alpha, nullptr);
    // A key already present returns its texture without looking at the data, which is why an empty
    // vector passes here.
    EXPECT_EQ(cache->addImageFromData("cc_2x2_alpha_image", {}, 2, 2), alpha);
    EXPECT_EQ(cache->addImageFromData("short", std::vector<std::uint8_t>(15, 0), 2, 2), nullptr);

    Texture2D* notFound = cache->getNotFoundTexture();
    EXPECT_EQ(notFound->getContentSize(), Size(8, 8));

    // Something else holds the icon: the purge keeps it and drops the others.
    RefPtr<Texture2D> held(icon);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_EQ(cache->textureForKey("ICON.png"), icon);
    // The placeholder survives the purge and is not part of the count, which is 1 for the icon
    // alone.
    EXPECT_EQ(cache->getNotFoundTexture(), notFound);

    // The director's purge runs the same drop.
    Texture2D* again = cache->addImage("BTN.png");
    ASSERT_NE(again, nullptr);
    Director::instance()->purgeCachedData();
    EXPECT_EQ(cache->textureForKey("BTN.png"), nullptr);
    EXPECT_EQ(cache->count(), 1u);

    // Removal by key ignores other holders, unlike the purge: the cache lets go and the texture
    // lives on through held.
    cache->removeTextureForKey("ICON.png");
    EXPECT_EQ(cache->count(), 0u);
    EXPECT_EQ(held->getPixelsWide(), 64); // still alive for its holder
    cache->reloadAllTextures();
    // A reload is counted even when the cache is empty.
    EXPECT_EQ(cache->reloadCount(), 1);
}

namespace {

// Builds an atlas description from name and rectangle pairs. Offset, rotation and source size are
// the same for each frame, so tests can check them as constants. Text goes in unescaped, so names
// must not contain XML characters.
std::string atlas(const std::string& texture,
                  const std::vector<std::pair<std::string, std::string>>& frames) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const auto& [name, rect] : frames) {
        s += "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
             "</string><key>offset</key><string>{1,-2}</string><key>rotated</key><true/>"
             "<key>sourceSize</key><string>{40,50}</string></dict>";
    }
    s += "</dict>";
    // An empty texture name leaves the metadata out, which makes the loader derive the image from
    // the atlas name.
    if (!texture.empty())
        s += "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</"
             "key><string>" +
             texture + "</string></dict>";
    return s + "</dict></plist>";
}

} // namespace

TEST_F(ImageFixture, AtlasesLoadFramesAndLaterAtlasesReplaceNames) {
    testimages::writePng(pkg + "images/ATLAS_A.png", 256, 256);
    // The last rectangle has one pair where two are needed. That frame is skipped and the rest of
    // the atlas still loads.
    Sandbox::writeFile(pkg + "images/A.plist", atlas("ATLAS_A.png", {{"one.png", "{{2,4},{30,40}}"},
                                                                     {"two.png", "{{40,0},{10,10}}"},
                                                                     {"broken.png", "{{1,2}}"}}));
    // No metadata: the image of the same base name.
    testimages::writePng(pkg + "images/B.png", 64, 64);
    Sandbox::writeFile(pkg + "images/B.plist", atlas("", {{"two.png", "{{0,0},{20,20}}"}}));
    // Well formed, but its image exists neither as a file nor in the manifest.
    Sandbox::writeFile(pkg + "images/C.plist", atlas("MISSING.png", {{"three.png", "{{0,0},{1,1}}"}}));
    Sandbox::writeFile(pkg + "images/D.plist", "<plist><dict><key>frames</key>");

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("A.plist"));
    SpriteFrame* one = cache->spriteFrameByName("one.png");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getRect(), Rect(2, 4, 30, 40));
    EXPECT_EQ(one->getOffset(), Point(1, -2));
    EXPECT_TRUE(one->isRotated());
    EXPECT_EQ(one->getOriginalSize(), Size(40, 50));
    EXPECT_EQ(one->getTexture()->getPixelsWide(), 256);
    EXPECT_EQ(cache->spriteFrameByName("broken.png"), nullptr);

    ASSERT_TRUE(cache->addSpriteFramesWithFile("B.plist"));
    SpriteFrame* two = cache->spriteFrameByName("two.png");
    ASSERT_NE(two, nullptr);
    // Width 64 is that of B.png, so the later atlas has taken over the name from the 256 wide one.
    EXPECT_EQ(two->getTexture()->getPixelsWide(), 64);

    // Missing image or malformed atlas: nothing is added.
    EXPECT_FALSE(cache->addSpriteFramesWithFile("C.plist"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("D.plist"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("NONE.plist"));
    EXPECT_EQ(cache->spriteFrameByName("three.png"), nullptr);

    // Removing A keeps the frame B replaced.
    cache->removeSpriteFramesFromFile("A.plist");
    EXPECT_EQ(cache->spriteFrameByName("one.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("two.png"), two);

    // The purge keeps frames that something holds.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("A.plist"));
    RefPtr<SpriteFrame> held(cache->spriteFrameByName("one.png"));
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_EQ(cache->spriteFrameByName("one.png"), held.get());
    // Empties the cache whatever is held; held keeps its own frame alive.
    cache->removeSpriteFrames();
    EXPECT_EQ(cache->count(), 0u);
}
