#pragma once

#include "eng/director/Application.h"

#include <functional>

namespace eng {
class View;
}

// The game's application object: its start hook prepares files, the screen fit, sound and the
// first scene; the other hooks follow the activity to the background and back and react to a
// low-memory warning.
class kvAppDelegate : public eng::Application {
public:
    // Wires the platform's routes into the engine and the framework singletons.
    kvAppDelegate();

    // The engine's drawing surface of the game.
    static eng::View* sharedView();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidReceiveMemoryWarning() override;

    // Saves the stage record of a running battle that is not saved yet.
    static void lowMemoryTask();

    // Stand-ins for the player state's current stage and the stage record manager's save; an
    // empty member uses the real one.
    struct BattleSaveHooks {
        std::function<int()> currentStageId;   // 0 when there is none
        std::function<void(int)> saveAreaInfo; // saves the stage record of the stage id
    };
    static void setBattleSaveHooks(BattleSaveHooks hooks);

    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 1136.0f;
};
