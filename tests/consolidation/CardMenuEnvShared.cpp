// The card menu tests' signed-in player on the virtual clock, built into this program as well.
#include "cardmenu/CardMenuEnv.cpp"
