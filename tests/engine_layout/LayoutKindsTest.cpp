/*
 * Reads small layouts that exercise sprites, labels, menus, nine-slice sprites, scroll views and
 * frame tracks, and checks the nodes built from them. The fixture writes a temporary package, with
 * a manifest of image sizes and one real sheet, and registers a recording root in the shared
 * library. Tests pass child JSON to read(), which wraps it in a document, then fetch the nodes by
 * tag and cast them to the expected kind. The engine's singletons and the strict flag are shared
 * between tests, so the fixture sets them up and resets them around each one.
 */
#include "LayoutTestNodes.h"
#include "support/Sandbox.h"
#include "support/TestImages.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/base/Reset.h"
#include "eng/director/Director.h"
#include "eng/layout/AnimationManager.h"
#include "eng/layout/LayoutReader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/Menu.h"
#include "eng/node/MenuItemImage.h"
#include "eng/node/NineSliceSprite.h"
#include "eng/node/Scene.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/texture/ImageInfo.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/TextureCache.h"
#include "eng/time/Clock.h"
#include "eng/ui/ScrollView.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// A package with an image manifest and one atlas, and the shared library with a recording root.
class LayoutKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the real clock, the frame track test, which counts main loops, would depend on how
        // fast the machine runs.
        Clock::useVirtual(1393632000);
        events().clear();
        std::filesystem::create_directories(pkg + "images");
        // Goes before the two calls below, which configure whatever instance getInstance returns
        // at that moment.
        box.installFileUtils();
        FileUtils::getInstance()->setPackageRoot(pkg);
        FileUtils::getInstance()->addPackageSubfolder("images/");
        // These images exist as manifest entries only; no such PNG is written. A sprite made from
        // BG.png therefore gets its 640 x 1136 from here and not from pixels.
        Sandbox::writeFile(pkg + "images.json", R"({"BG.png": [640, 1136], "BTN.png": [120, 48],
            "BTN_ON.png": [120, 48], "BAR.png": [16, 47], "ICON_A.png": [10, 10], "ICON_B.png": [20, 30]})");
        testimages::writePng(pkg + "images/SHEET.png", 64, 64);
        // One frame, f2.png: 16 x 16 pixels taken at x = 8 of the 64 x 64 sheet, neither rotated
        // nor trimmed, since its offset is zero and its source size equals the frame.
        Sandbox::writeFile(pkg + "images/SHEET.plist",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>frames</key><dict><key>f2.png</key><dict><key>frame</key>"
                           "<string>{{8,0},{16,16}}</string><key>offset</key><string>{0,0}</string>"
                           "<key>rotated</key><false/><key>sourceSize</key><string>{16,16}</string></dict>"
                           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                           "<key>textureFileName</key><string>SHEET.png</string></dict></dict></plist>");
        // In strict mode an unknown key or class gives a null root, so a slip in a test's own JSON
        // fails the test instead of being skipped.
        LayoutReader::setStrict(true);
        NodeLoaderLibrary::shared()->registerLoader("RootLayer", RecordingLayerLoader::loader("root"));
    }
    void TearDown() override {
        LayoutReader::setStrict(false);
        // The caches and the manifest refer to this test's package, which the next test replaces
        // with one of its own.
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        ImageInfo::purgeManifest();
        FileUtils::resetInstance();
        resetAll();
    }

    // Wraps the children in a RootLayer document and keeps the reader for diagnostics() and the
    // animation manager. The text in rest is pasted after the root object, so it must bring its
    // own leading comma. A null root is reported here with the first diagnostic but still
    // returned, so callers assert before they use it.
    Node* read(const std::string& children, const std::string& rest = "") {
        reader = LayoutReader::create(NodeLoaderLibrary::shared());
        Node* root = reader->readNodeGraphFromString(
            R"({"layout": 1, "root": {"class": "RootLayer", "children": [)" + children + "]}" + rest + "}");
        EXPECT_NE(root, nullptr) << (reader->getDiagnostics().empty() ? "" : reader->getDiagnostics()[0]);
        return root;
    }
    // Joins the messages so that one find can search them all. Needs a read() first, because
    // reader is null until then.
    std::string diagnostics() const {
        std::string all;
        for (const auto& d : reader->getDiagnostics())
            all += d + "\n";
        return all;
    }

    // Must stay above pkg, whose initializer calls box.root(): members are built in the order they
    // are declared.
    Sandbox box;
    std::string pkg = box.root() + "package/";
    PoolScope pool;
    // Set by read() and not retained, so it must not be used once a main loop has run.
    LayoutReader* reader = nullptr;
};

TEST_F(LayoutKindsTest, SpritesTakeTheirSizeFromTheImageAndAMissingOneStaysEmpty) {
    Node* root = read(R"({"class": "Sprite", "tag": 1, "image": "BG.png"},
        {"class": "Sprite", "tag": 2, "image": "MISSING.png", "position": [5, 5]},
        {"class": "Sprite", "tag": 3, "frame": "f2.png", "sheet": "SHEET.plist", "flip": [true, false],
         "scale": 2, "blend": "additive"},
        {"class": "Sprite", "tag": 4, "frame": "nothing.png", "sheet": "SHEET.plist"})");
    ASSERT_NE(root, nullptr);
    auto* bg = dynamic_cast<Sprite*>(root->getChildByTag(1));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getContentSize(), Size(640, 1136));
    // The layout gives no anchor, so this is the sprite's own default, the centre.
    EXPECT_EQ(bg->getAnchorPoint(), Point(0.5f, 0.5f));

    // Not a failure, even in strict mode: the node is there for the screen to bind.
    auto* missing = dynamic_cast<Sprite*>(root->getChildByTag(2));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(missing->getPosition(), Point(5, 5));
    EXPECT_NE(diagnostics().find("image \"MISSING.png\" is missing"), std::string::npos) << diagnostics();

    auto* framed = dynamic_cast<Sprite*>(root->getChildByTag(3));
    ASSERT_NE(framed, nullptr);
    // Nothing in the test loads the sheet itself: reading the node did, which is why the cache
    // knows f2.png by name.
    EXPECT_TRUE(framed->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("f2.png")));
    EXPECT_EQ(framed->getContentSize(), Size(16, 16));
    // A flip ends up in the sign of the scale: scale 2 with flip [true, false] gives -2 for x and
    // 2 for y.
    EXPECT_EQ(framed->getScaleX(), -2);
    EXPECT_EQ(framed->getScaleY(), 2);
    EXPECT_EQ(framed->getBlendFunc(), BlendFunc::additive());
    // The sheet exists but has no such frame; as with a missing image, the node is built at size
    // zero.
    EXPECT_EQ(root->getChildByTag(4)->getContentSize(), Size(0, 0));
}

TEST_F(LayoutKindsTest, LabelsTakeTheirTextSettings) {
    Node* root = read(R"({"class": "Label", "tag": 1, "text": "Hello", "font": "Bold", "fontSize": 24,
         "dimensions": [480, 0], "hAlign": "center"},
        {"class": "StrokeLabel", "tag": 2, "text": "OK", "font": "Bold", "fontSize": 26,
         "strokeColor": [60, 30, 10], "strokeSize": 2},
        {"class": "BitmapLabel", "tag": 3, "text": "123"})");
    ASSERT_NE(root, nullptr);
    // The layout calls this kind Label, while the class behind it is TextLabel.
    auto* label = dynamic_cast<TextLabel*>(root->getChildByTag(1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getFontName(), "Bold");
    EXPECT_EQ(label->getFontSize(), 24);
    EXPECT_EQ(label->getDimensions(), Size(480, 0));
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::Center);
    // A height of 0 in dimensions leaves the height open: the width stays 480 and the height comes
    // out above zero. Its exact value is not checked, as it depends on the font.
    EXPECT_EQ(label->getContentSize().width, 480);
    EXPECT_GT(label->getContentSize().height, 0);
    auto* stroke = dynamic_cast<StrokeLabel*>(root->getChildByTag(2));
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->getStrokeColor(), Color3B(60, 30, 10));
    EXPECT_EQ(stroke->getString(), "OK");
    auto* bitmap = dynamic_cast<BitmapLabel*>(root->getChildByTag(3));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getString(), "123");

    // An alignment word the reader does not know refuses the whole layout in strict mode; it does
    // not fall back to a default.
    EXPECT_EQ(
        reader->readNodeGraphFromString(R"({"layout": 1, "root": {"class": "Label", "hAlign": "middle"}})"),
        nullptr);
}

TEST_F(LayoutKindsTest, MenuItemsResolveTheirSelectorsOnTheRoot) {
    Node* root = read(R"({"class": "Menu", "tag": 1, "children": [
        {"class": "MenuItemImage", "tag": 2, "member": "BTN_YES", "selector": "onOk",
         "normal": "BTN.png", "selected": "BTN_ON.png", "disabled": {"frame": "f2.png", "sheet": "SHEET.plist"},
         "position": [320, 420]},
        {"class": "MenuItemImage", "tag": 3, "selector": "unknown", "normal": "BTN.png", "enabled": false}]})");
    ASSERT_NE(root, nullptr);
    Node* menu = root->getChildByTag(1);
    ASSERT_NE(dynamic_cast<Menu*>(menu), nullptr);
    EXPECT_EQ(menu->getPosition(), Point(0, 0));
    auto* yes = dynamic_cast<MenuItemImage*>(menu->getChildByTag(2));
    auto* other = dynamic_cast<MenuItemImage*>(menu->getChildByTag(3));
    ASSERT_TRUE(yes && other);
    EXPECT_EQ(yes->getContentSize(), Size(120, 48));
    EXPECT_NE(yes->getDisabledImage(), nullptr);
    EXPECT_FALSE(other->isEnabled());

    // Both searches run over the same event list, so comparing the two iterators compares the
    // moments of the calls.
    auto it = std::find(events().begin(), events().end(), "root selector onOk");
    auto bound = std::find(events().begin(), events().end(), "root member BTN_YES");
    ASSERT_NE(it, events().end());
    EXPECT_LT(it, bound) << "the selector is resolved with the properties, before the member binding";
    events().clear();
    yes->activate();
    // Enabled first, so that the missing event is down to the selector the root does not know and
    // not to a disabled item.
    other->setEnabled(true);
    other->activate();
    EXPECT_EQ(events(), (std::vector<std::string>{"root onOk"}));
}

TEST_F(LayoutKindsTest, NineSliceSpritesTakeBorderWidths) {
    Node* root = read(R"({"class": "NineSliceSprite", "tag": 1, "image": "BAR.png", "rect": [0, 0, 16, 47],
         "insets": [3, 10, 3, 10], "size": [16, 200]},
        {"class": "NineSliceSprite", "tag": 2, "image": "NONE.png", "size": [10, 10]})");
    ASSERT_NE(root, nullptr);
    auto* bar = dynamic_cast<NineSliceSprite*>(root->getChildByTag(1));
    ASSERT_NE(bar, nullptr);
    // The file gives border widths, while the cap insets are the inner rectangle. For the 16 x 47
    // image, widths of 3 and 10 on either side give x = 3, y = 10, width 16 - 3 - 3 = 10 and
    // height 47 - 10 - 10 = 27.
    EXPECT_EQ(bar->getCapInsets(), Rect(3, 10, 10, 27));
    EXPECT_EQ(bar->getContentSize(), Size(16, 200));
    auto* none = dynamic_cast<NineSliceSprite*>(root->getChildByTag(2));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getTexture(), nullptr);
}

TEST_F(LayoutKindsTest, ScrollViewsTakeTheirFirstChildAsContainer) {
    Node* root = read(R"({"class": "ScrollView", "tag": 1, "member": "SCV_NOTICE", "viewSize": [600, 400],
         "size": [600, 1200], "direction": "vertical", "bounce": false, "clip": true, "children": [
           {"class": "Layer", "tag": 2},
           {"class": "Node", "tag": 3}]},
        {"class": "ScrollView", "tag": 4, "viewSize": [100, 100], "children": [
           {"class": "Layer", "tag": 5, "size": [100, 300]}]})");
    ASSERT_NE(root, nullptr);
    auto* view = dynamic_cast<ScrollView*>(root->getChildByTag(1));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), Size(600, 400));
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_EQ(view->getContainer()->getTag(), 2);
    // viewSize is the visible window and size the content behind it. The container has no size of
    // its own here, so the content size is the one given on the view.
    EXPECT_EQ(view->getContentSize(), Size(600, 1200));
    // The second child is moved into the container, so it is looked up there and not on the view.
    EXPECT_EQ(view->getContainer()->getChildByTag(3)->getTag(), 3);
    EXPECT_EQ(view->getDirection(), ScrollView::Direction::Vertical);
    EXPECT_FALSE(view->isBounceable());
    EXPECT_TRUE(view->isClippingToBounds());

    // A container with a size of its own keeps it.
    auto* other = dynamic_cast<ScrollView*>(root->getChildByTag(4));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getContainer()->getTag(), 5);
    EXPECT_EQ(other->getContentSize(), Size(100, 300));
}

TEST_F(LayoutKindsTest, FrameTracksSwapTheImageAndOtherSequencesRestoreIt) {
    Scene* scene = Scene::create();
    Director::instance()->runWithScene(scene);
    Node* root = read(R"({"class": "Sprite", "tag": 1, "image": "ICON_A.png",
        "timelines": {"S": {"frame": [[0.1, "ICON_B.png"], [0.2, {"frame": "f2.png", "sheet": "SHEET.plist"}]]}}})",
                      R"(, "sequences": [{"name": "S", "length": 0.3}, {"name": "T", "length": 0.1}])");
    ASSERT_NE(root, nullptr);
    AnimationManager* manager = reader->getAnimationManager(); // the reader goes with the frame's pool
    scene->addChild(root);
    Director::instance()->mainLoop();
    auto* sprite = dynamic_cast<Sprite*>(root->getChildByTag(1));
    manager->runAnimationsForSequenceNamed("S");
    // The first key is at 0.1 s, so starting S leaves the image from the file in place.
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    // Six frames pass the key at 0.1 s but not yet the one at 0.2 s; the next six pass that one
    // too.
    for (int i = 0; i < 6; ++i)
        Director::instance()->mainLoop();
    EXPECT_EQ(sprite->getContentSize(), Size(20, 30));
    for (int i = 0; i < 6; ++i)
        Director::instance()->mainLoop();
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    // T has no track for this sprite. Starting it puts the file's own image back at once, without
    // another frame, so what S left behind does not stay.
    manager->runAnimationsForSequenceNamed("T");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
}

} // namespace
