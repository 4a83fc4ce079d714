#pragma once

#include <string>
#include <vector>

namespace eng {
class NodeLoaderLibrary;
}

// Checks an authored layout against its contract, a JSON file beside it ("X.ccbi.contract"):
//   { "root": "kvCommonPopupLayer",
//     "members": { "TXT_TITLE_POPUP": "Label", "BTN_YES_POPUP": "MenuItemImage" },
//     "selectors": [ "OK_POPUP" ],
//     "sequences": [ { "name": "OPEN", "flowCritical": true }, "CLOSE" ],
//     "sizes": { "TXT_INPUT_NICKNAME_SNIC": [400, 60] },
//     "autoplay": null,
//     "chains": { "A": "B" } }
// A member kind is the class written in the layout or an engine kind the node belongs to. Autoplay
// and chains must be exactly as listed (none when absent), since a stray one can swallow the end of
// a sequence that code waits for.
class LayoutContract {
public:
    // One message per missing or wrong item; empty when the layout meets its contract. The layout is
    // read in strict mode, under the contract's root name, with the given loaders.
    static std::vector<std::string> check(const std::string& layoutPath, const std::string& contractPath,
                                          eng::NodeLoaderLibrary* library);
    // Every ".ccbi" file under the folder, recursively, sorted.
    static std::vector<std::string> findLayouts(const std::string& folder);
};
