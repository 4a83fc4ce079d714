/*
 * Checks the node tree while a director runs it: space conversions, the order of the enter, exit
 * and cleanup hooks, the drawing order, and the cascade of opacity and colour. Probe nodes write
 * their hooks and draws into one shared journal. A test clears it, does one thing or steps a
 * frame, and compares the whole list, so a clear in the wrong place changes what is compared. A
 * scene handed to the director enters only in the next step, which is why tests step before they
 * look at live behaviour.
 */
#include "Probe.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
// Allows an error of 0.001, since rotations and chained float transforms rarely land on exact
// values.
void expectNear(const Point& a, const Point& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

// Journals its draw, so that the visit order shows.
class DrawProbe : public Node {
public:
    static DrawProbe* create(std::string name) {
        auto* n = new DrawProbe();
        n->name = std::move(name);
        n->autorelease();
        return n;
    }
    void draw() override { journal().push_back(name); }
    std::string name;
};
} // namespace

TEST(Nodes, TransformsAndSpaceConversions) {
    AppHarness h;
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    child->setPosition(10, 0);
    parent->addChild(child);

    expectNear(child->getAnchorPointInPoints(), Point(10, 5), "anchor in points");
    const Rect box = child->boundingBox();
    // In the parent's space the box starts at the position less the anchor in points: (10, 0) -
    // (10, 5) = (0, -5).
    expectNear(box.origin, Point(0, -5), "bounding box origin");
    EXPECT_EQ(box.size, Size(20, 10));
    // The parent doubles and then shifts: (0, -5) becomes (0, -10) and lands at (100, 190). The AR
    // variants measure from the anchor instead of the corner, so their origin is (10, 0), which
    // lands at (120, 200).
    expectNear(child->convertToWorldSpace(Point(0, 0)), Point(100, 190), "corner to world");
    expectNear(child->convertToWorldSpaceAR(Point(0, 0)), Point(120, 200), "anchor to world");
    expectNear(child->convertToNodeSpace(Point(120, 200)), Point(10, 5), "world to node");
    expectNear(child->convertToNodeSpaceAR(Point(120, 200)), Point(0, 0), "world to node AR");

    // Rotation is clockwise in degrees; a scale of -1 flips.
    child->setRotation(90);
    // A clockwise quarter turn takes (10, 0) to (0, -10), which the parent doubles to (0, -20),
    // below the anchor at (120, 200).
    expectNear(child->convertToWorldSpaceAR(Point(10, 0)), Point(120, 180), "rotated");
    child->setRotation(0);
    child->setScaleX(-1);
    // Flipped and doubled, the offset of 10 becomes -20 from the anchor's 120.
    expectNear(child->convertToWorldSpaceAR(Point(10, 0)), Point(100, 200), "flipped");

    // A layer positions by its corner: it ignores its anchor.
    Layer* layer = Layer::create();
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    layer->setContentSize(Size(100, 100));
    layer->setPosition(5, 5);
    expectNear(layer->convertToWorldSpace(Point(0, 0)), Point(5, 5), "layer corner");
}

TEST(Nodes, AddingToARunningParentEntersAtOnceParentFirstThenChildrenInZOrder) {
    AppHarness h;
    Scene* scene = Scene::create();
    Director::instance()->runWithScene(scene);
    h.step();
    ProbeNode* parent = ProbeNode::create("p");
    // The children go in out of z order, and two share z 0, so the expected list shows both the
    // sorting and that equals keep the order in which they were added.
    parent->addChild(ProbeNode::create("z2"), 2);
    parent->addChild(ProbeNode::create("zm1"), -1);
    parent->addChild(ProbeNode::create("z0a"), 0);
    parent->addChild(ProbeNode::create("z0b"), 0);
    journal().clear();
    scene->addChild(parent);
    // The hooks run in two passes over the subtree: the first enterDone comes only after the last
    // child has entered. Both passes happen inside addChild, because the scene finished entering
    // in the step above.
    EXPECT_EQ(journal(), (std::vector<std::string>{"p.enter", "zm1.enter", "z0a.enter", "z0b.enter",
                                                   "z2.enter", "p.enterDone", "zm1.enterDone",
                                                   "z0a.enterDone", "z0b.enterDone", "z2.enterDone"}));
    EXPECT_TRUE(parent->isRunning());

    ProbeNode* loose = ProbeNode::create("loose");
    journal().clear();
    loose->addChild(ProbeNode::create("inner"));
    EXPECT_TRUE(journal().empty()) << "a parent off stage enters nothing";
}

TEST(Nodes, RemovalWithAndWithoutCleanup) {
    AppHarness h;
    Scene* scene = Scene::create();
    Director::instance()->runWithScene(scene);
    h.step();
    ProbeNode* a = ProbeNode::create("a");
    a->addChild(ProbeNode::create("a1"));
    scene->addChild(a, 0, 5);
    EXPECT_EQ(scene->getChildByTag(5), a);
    // An action that does not end by itself, so the number of running actions can drop only
    // through the cleanup.
    a->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    journal().clear();
    // Holds the node after the tree has let go of it; the test still reads it and adds it a second
    // time.
    RefPtr<Node> keep(a);
    scene->removeChild(a, false);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.exitStart", "a1.exitStart", "a.exit", "a1.exit"}));
    EXPECT_EQ(a->numberOfRunningActions(), 1u) << "kept, paused";
    EXPECT_EQ(a->getParent(), nullptr);
    // No tag is passed here, yet the removal by tag below finds the node: it still carries the 5
    // from its first adding.
    scene->addChild(a);
    journal().clear();
    scene->removeChildByTag(5, true);
    // The cleanup pass starts once the whole subtree has exited, and it is what drops the
    // repeating action.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.exitStart", "a1.exitStart", "a.exit", "a1.exit",
                                                   "a.cleanup", "a1.cleanup"}));
    EXPECT_EQ(a->numberOfRunningActions(), 0u);

    // A child that already has a parent is refused rather than shared.
    Node* other = Node::create();
    Node* child = Node::create();
    other->addChild(child);
    scene->addChild(child);
    EXPECT_EQ(child->getParent(), other);
}

TEST(Nodes, VisitDrawsBelowZeroThenItselfThenTheRestAndSkipsHiddenSubtrees) {
    AppHarness h;
    Scene* scene = Scene::create();
    DrawProbe* root = DrawProbe::create("root");
    scene->addChild(root);
    root->addChild(DrawProbe::create("z1"), 1);
    root->addChild(DrawProbe::create("zm2"), -2);
    root->addChild(DrawProbe::create("z1b"), 1);
    DrawProbe* hidden = DrawProbe::create("hidden");
    hidden->addChild(DrawProbe::create("under hidden"));
    hidden->setVisible(false);
    root->addChild(hidden, 0);
    DrawProbe* moved = DrawProbe::create("moved");
    root->addChild(moved, 3);
    // Moves the child from last to first: at -5 it now comes ahead of the one at -2, and both are
    // drawn before the root itself.
    root->reorderChild(moved, -5);
    Director::instance()->runWithScene(scene);
    journal().clear();
    // One step both brings the scene in and draws it, so each visible node appears once already in
    // this frame.
    h.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"moved", "zm2", "root", "z1", "z1b"}));
    journal().clear();
    h.step();
    EXPECT_EQ(journal().size(), 5u) << "every frame visits";
}

// Nodes that draw nothing and did not change are left out of a frame's walk; a child added, shown or
// reordered under them brings the walk back.
TEST(Nodes, TheWalkComesBackToAnUnchangedSubtreeOnceAChildIsAddedShownOrReordered) {
    AppHarness h;
    Scene* scene = Scene::create();
    Node* outer = Node::create();
    Node* inner = Node::create();
    Node* shelf = Node::create();
    scene->addChild(outer);
    outer->addChild(inner);
    inner->addChild(shelf);
    shelf->setVisible(false);
    Director::instance()->runWithScene(scene);
    // The first frame brings the scene in; the second finds nothing changed, so the walk may leave
    // these nodes out from then on.
    h.step(2);

    journal().clear();
    inner->addChild(DrawProbe::create("added"));
    h.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"added"}));

    // The new child lies under a hidden node, so it must not draw yet, but it must be found once
    // the shelf is shown.
    shelf->addChild(DrawProbe::create("shelved"));
    journal().clear();
    h.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"added"})) << "still hidden";
    shelf->setVisible(true);
    journal().clear();
    h.step();
    // The shelf was added to inner before the other probe and has the same z, so its child draws
    // first.
    EXPECT_EQ(journal(), (std::vector<std::string>{"shelved", "added"}));

    Node* plain = Node::create();
    Node* late = Node::create();
    plain->addChild(Node::create(), 1);
    plain->addChild(late, 2);
    inner->addChild(plain);
    h.step(2);
    // None of the nodes under plain draws, so the journal cannot show whether the walk came by.
    // The order of the child list can: it is sorted during the walk, which moves the child now at
    // 0 ahead of its sibling at 1.
    plain->reorderChild(late, 0);
    h.step();
    EXPECT_EQ(plain->getChildren().front(), late) << "sorted by the walk";
}

TEST(Nodes, UserObjectIsRetained) {
    AppHarness h;
    RefPtr<Node> node(Node::create());
    Recorder* r = Recorder::create();
    node->setUserObject(r);
    // The step drains the pool and with it the reference that create() left there. The single
    // reference counted below is the node's own.
    h.step();
    EXPECT_EQ(node->getUserObject(), r);
    EXPECT_EQ(r->retainCount(), 1u);
    node->setUserObject(nullptr);
}

TEST(Nodes, OpacityAndColourCascadeOnlyThroughRGBANodesThatTurnItOn) {
    AppHarness h;
    // The layer takes its opacity from the fourth component of the colour, here 0, and its colour
    // from the other three.
    LayerColor* layer = LayerColor::create(Color4B(0, 255, 0, 0), 10, 10);
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_EQ(layer->getColor(), Color3B(0, 255, 0));
    EXPECT_NE(dynamic_cast<RGBAProtocol*>(layer), nullptr);
    EXPECT_EQ(dynamic_cast<RGBAProtocol*>(Node::create()), nullptr)
        << "a plain node has no opacity of its own";

    LayerRGBA* parent = LayerRGBA::create();
    NodeRGBA* child = NodeRGBA::create();
    NodeRGBA* grandchild = NodeRGBA::create();
    child->addChild(grandchild);
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255) << "no cascade by default";
    // Turning the cascade on passes down the opacity set earlier; it need not be set again.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child itself does not cascade";
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // The displayed opacity is the node's own times the parent's displayed one: 128 * 128 / 255 =
    // 64.25, cut to 64. The grandchild's own 255 then leaves the 64 as it is.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    NodeRGBA* late = NodeRGBA::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64) << "a child added later takes the cascade";

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    // The cascade changes only what is displayed; the node's own colour stays white.
    EXPECT_EQ(child->getColor(), Color3B(255, 255, 255));
}
