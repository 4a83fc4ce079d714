#pragma once

#include <string>
#include <utility>

class HostInput;

// The two review lists from the extras screen: the story review list with the rows the hero's
// progress unlocks, one story replayed through the story update scene (its files fetched from a
// content server on loopback) and the player back to the list; then the tutorial review list with
// one card screen paged to its end and back to the list; then back to the extras screen. What the
// player sees and hears is printed on the virtual clock; the server's port never is.
class ReviewRoad {
public:
    ReviewRoad(HostInput& input, std::string deviceFolder)
        : input_(input), device_(std::move(deviceFolder)) {}
    // False when a screen did not come.
    bool play();

private:
    bool storyReview();
    bool tutorialReview();

    HostInput& input_;
    std::string device_;
};
