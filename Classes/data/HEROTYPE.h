#pragma once

// The two heroes the player can play.
enum HEROTYPE : int {
    HEROTYPE_DAZO = 0,
    HEROTYPE_ZIVEDU = 1,
};
