#pragma once

#include "support/PlayerEnv.h"
