#pragma once

// The tutorial as the screens consult it: the current hero's tutorial state (its number and
// completion from the server, the local skip flag) and the local guidance step counter
// "TutorialStep". Each screen writes the step it owns; nothing here moves the tutorial number.
class kvTutorialProgress {
public:
    // The current hero's tutorial runs (false without a hero).
    static bool isRunning();
    // The hero's tutorial number; 2 (over) without a hero.
    static int number();
    // 1 to 5 for the numbers -3 to 1, else 0.
    static int animationNumber();
    static bool isSkipped();

    // "TutorialStep", 0 when absent.
    static int step();
    // Stores and flushes it.
    static void setStep(int value);

    // The page set of the battle introduction before a stage started during the tutorial
    // (animation number + 1), or 0 when none is shown (the tutorial is over or was skipped).
    static int battleIntroductionPages();
};
