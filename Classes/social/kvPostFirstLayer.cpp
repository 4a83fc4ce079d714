/*
 * Claims the share reward for the player's current SArea after sharing.
 */
#include "social/kvPostFirstLayer.h"

#include "data/kvUserStatus.h"
#include "social/PostcardImage.h"

void kvPostFirstLayer::afterShare() {
    claimPostcardReward(kvUserStatus::Instance()->currentSArea);
}
