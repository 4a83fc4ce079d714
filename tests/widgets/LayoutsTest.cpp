// The widgets' layouts against their contracts, read with the game's loaders.

#include "framework/kvLoaderRegistry.h"

#include "eng/layout/NodeLoaderLibrary.h"

#include "support/LayoutContract.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WidgetLayouts : public ::testing::TestWithParam<const char*> {};

// GetParam() is a bare file name from the list below. The contract lies beside its layout under
// the full name plus a suffix, so LIST_MAIL_MORE.ccbi is held against
// LIST_MAIL_MORE.ccbi.contract.
TEST_P(WidgetLayouts, MeetsItsContract) {
    kvLoaderRegistry::registerAll();
    const std::string layout = std::string(ORV_SOURCE_DIR) + "/Resources/data/" + GetParam();
    // ADD_FAILURE does not end the test, so one run reports each broken rule of a layout.
    for (const auto& failure :
         LayoutContract::check(layout, layout + ".contract", eng::NodeLoaderLibrary::shared()))
        ADD_FAILURE() << GetParam() << ": " << failure;
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetLayouts,
                         ::testing::Values("LIST_KAKAO_MORE.ccbi", "LIST_MAIL_MORE.ccbi",
                                           "POPUP_CARD_DROPMENU.ccbi", "COMMON_TEXT_LAYER.ccbi"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest takes no dot in a parameter's name, so the extension is
                             // cut off: LIST_MAIL_MORE.ccbi becomes LIST_MAIL_MORE.
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
