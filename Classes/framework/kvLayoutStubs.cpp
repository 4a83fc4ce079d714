#include "framework/kvLayoutStubs.h"
