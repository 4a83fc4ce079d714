#pragma once

// The board's sound effects, played through the engine's audio.
class BoardSound {
public:
    enum Effect {
        MatchBlock = 9,
        SpinBrick = 17,
        SelectBlock = 26,
        BlockCharge = 28,
        ChainInvoke = 29,
        BlockRefresh = 45,
        Ok = 47,
        MatchMake = 59
    };
    static unsigned int play(Effect effect);
    static void stop(unsigned int soundId);
    static const char* file(Effect effect);
};
