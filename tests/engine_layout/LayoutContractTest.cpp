/*
 * Checks a sample layout against contract files and compares the list of failure strings that
 * comes back. An empty list means the layout matches; otherwise the strings describe the
 * mismatches. The shared loader library is purged around each test, so the RootLayer loader
 * registered by one test is gone for the next, which the last test relies on.
 */
#include "support/LayoutContract.h"
#include "LayoutTestNodes.h"

#include "eng/layout/NodeLoaderLibrary.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

const std::string kData = std::string(ORV_SOURCE_DIR) + "/tests/engine_layout/data/";

class LayoutContractTest : public ::testing::Test {
protected:
    void SetUp() override { NodeLoaderLibrary::purgeShared(); }
    void TearDown() override { NodeLoaderLibrary::purgeShared(); }
};

TEST_F(LayoutContractTest, AMatchingLayoutPasses) {
    NodeLoaderLibrary* library = NodeLoaderLibrary::shared();
    library->registerLoader("RootLayer", RecordingLayerLoader::loader("root"));
    EXPECT_EQ(
        LayoutContract::check(kData + "SAMPLE_POPUP.ccbi", kData + "SAMPLE_POPUP.ccbi.contract", library),
        std::vector<std::string>{});
}

TEST_F(LayoutContractTest, EveryMissingOrWrongItemIsReported) {
    NodeLoaderLibrary* library = NodeLoaderLibrary::shared();
    library->registerLoader("RootLayer", RecordingLayerLoader::loader("root"));
    auto failures =
        LayoutContract::check(kData + "SAMPLE_POPUP.ccbi", kData + "SAMPLE_POPUP_WRONG.contract", library);
    std::vector<std::string> expected = {
        "member \"BTN_YES_POPUP\" (Node) is missing",
        "member \"TXT_TITLE_POPUP\" is a Node, expected LayerColor",
        "selector \"OK_POPUP\" is missing",
        "sequence \"END\" is missing",
        "member \"TXT_INPUT_NICKNAME_SNIC\" is 400 x 60, expected 300 x 60",
        "autoplay is \"\", expected \"OPEN\"",
        "unexpected chain \"CLOSE\" -> \"OPEN\"",
    };
    // The whole vector is compared, so the wording and the order of the reports are both fixed
    // here.
    EXPECT_EQ(failures, expected);
}

TEST_F(LayoutContractTest, ARootWithoutItsLoaderFails) {
    auto failures = LayoutContract::check(kData + "SAMPLE_POPUP.ccbi", kData + "SAMPLE_POPUP.ccbi.contract",
                                          NodeLoaderLibrary::shared());
    // An ASSERT, because failures[0] below must not be read from an empty vector.
    ASSERT_FALSE(failures.empty());
    EXPECT_NE(failures[0].find("no loader for class \"RootLayer\""), std::string::npos) << failures[0];
}

} // namespace
