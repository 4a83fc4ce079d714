/*
 * Forwards to lrand48, whose state the whole process shares.
 */
#include "data/GameRandom.h"

#include <cstdlib>

long GameRandom::next() {
    return ::lrand48();
}
