#pragma once

#include <map>
#include <optional>
#include <string>

// The tutorial review list's map from a tutorial scene-type name to the scene it opens and the
// parameter it gives, filled once per process by the list. A review opens the scene with the
// parameter negated (scene 48 reads the page set from its absolute value).
class kvTutorialReviewMap {
public:
    struct Target {
        int scene;
        int parameter;
    };

    // Fills the eight entries when the map is empty.
    static void fillOnce();
    static const std::map<std::string, Target>& entries();
    // What a review row of that name opens (parameter negated); none for a name not in the map.
    static std::optional<Target> reviewOf(const std::string& name);

private:
    static std::map<std::string, Target>& map();
};
