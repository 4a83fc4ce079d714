// The social tests' player environment, built into this test set as well.
#include "../social/SocialEnv.cpp" // NOLINT(bugprone-suspicious-include)
