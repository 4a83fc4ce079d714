#include "framework/LayoutBinding.h"

#include "eng/node/Node.h"
#include "eng/node/Sprite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Layout files spell member names in any case; a missing name never matches.
TEST(LayoutBinding, NamesMatchInAnyCaseAndBindByKind) {
    const struct {
        const char* name;
        const char* member;
        bool same;
    } rows[] = {
        {"TXT_NAME", "txt_name", true}, {"TXT_NAME", "TXT_NAME", true}, {"TXT_NAME", "TXT_NAME2", false},
        {nullptr, "TXT_NAME", false},   {"TXT_NAME", nullptr, false},   {"", "", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LayoutBinding::sameName(row.name, row.member), row.same)
            << (row.name ? row.name : "null") << " / " << (row.member ? row.member : "null");

    eng::RefPtr<eng::Node> node(eng::Node::create());
    eng::Node* asNode = nullptr;
    eng::Sprite* asSprite = reinterpret_cast<eng::Sprite*>(1);
    EXPECT_TRUE(LayoutBinding::bind("slot3", std::string("SLOT") + "3", node.get(), asNode));
    EXPECT_EQ(asNode, node.get());
    // The name is the member's, the node of another kind: bound as null.
    EXPECT_TRUE(LayoutBinding::bind("slot3", "SLOT3", node.get(), asSprite));
    EXPECT_EQ(asSprite, nullptr);
    EXPECT_FALSE(LayoutBinding::bind(nullptr, "SLOT3", node.get(), asNode));
}

} // namespace
