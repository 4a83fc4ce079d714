#pragma once

class HostInput;

// The shared widgets played on the running screen: the paged list, the sort popup, the damage
// number, the gesture classifier, the gauge and the text view, each reported as the player sees it.
class WidgetDemoRoad {
public:
    explicit WidgetDemoRoad(HostInput& input) : input_(input) {}
    void play();

private:
    void list();
    void sortMenu();
    void number();
    void gestures();
    void gaugeAndText();

    HostInput& input_;
    class kvWidgetDemoLayer* demo_ = nullptr;
};
