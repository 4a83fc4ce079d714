// Every layout file shipped under Resources/ is read strictly and checked against the contract beside
// it (see tests/support/LayoutContract.h). Game classes are looked up in the shared loader library.

#include "support/LayoutContract.h"

#include "framework/kvLoaderRegistry.h"

#include "eng/layout/NodeLoaderLibrary.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

const std::string kResources = std::string(ORV_SOURCE_DIR) + "/Resources";

class AuthoredLayouts : public ::testing::TestWithParam<std::string> {};

TEST_P(AuthoredLayouts, MeetsItsContract) {
    const std::string& layout = GetParam();
    const std::string contract = layout + ".contract";
    ASSERT_TRUE(std::filesystem::exists(contract)) << layout << " has no contract";
    kvLoaderRegistry::registerAll();
    for (const auto& failure : LayoutContract::check(layout, contract, eng::NodeLoaderLibrary::shared()))
        ADD_FAILURE() << layout << ": " << failure;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Resources, AuthoredLayouts,
                         ::testing::ValuesIn(LayoutContract::findLayouts(kResources)), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AuthoredLayouts);

} // namespace
