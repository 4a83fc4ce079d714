#pragma once

#include "framework/kvCCBLayer.h"

// The evolution screen's own view; so far it holds the card the screen opens with.
class kvEvolutionView : public kvCCBLayer {
public:
    static kvEvolutionView* create();

    // The owned card the evolution screen takes as its base when it opens.
    static void setEvolTargetCard(int cardHandle) { s_targetCard = cardHandle; }
    static int getEvolTargetCard() { return s_targetCard; }

private:
    static int s_targetCard;
};
