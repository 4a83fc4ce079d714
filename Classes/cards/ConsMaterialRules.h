#pragma once

#include <array>
#include <vector>

class kvUserCardData;

// What one material gives a target: level x base experience x the factor ("CONS_TYPE_EXP_BONUS"
// when the target shares the material's attribute, else "CONS_TYPE_EXP_NORMAL"), in 32-bit float,
// multiplied in that order. Without a target (0) the normal factor applies.
float calcConsMaterialExp(int targetHandle, int materialLevel, const int* materialAttr, const float* baseExp);
// The carousel filter of the consolidation screen: cards that can still gain something.
bool isConsFilterCard(kvUserCardData* card);
// The recommendation order against the module's recommendation target: the target's attribute
// first, then the larger gain. A gain that is not a finite number counts as 0.
bool _compareByExp(kvUserCardData* a, kvUserCardData* b);

// The consolidation rules that need no screen; every value is read fresh from the owned cards,
// the card records and the configuration.
class ConsMaterialRules {
public:
    static constexpr int kMaterials = 5;

    // Type 8 at any level; otherwise at the maximum level with the skill at its maximum or no
    // active skill. A handle not owned is not at its maximum.
    static bool isMaximum(int handle);
    // The material shares the target's skill-level-up group (above 0); never the target itself.
    static bool isSkillLevelMaterial(int targetHandle, int handle);
    // "CONS_DEFAULT_VALUE" x target level x filled slots; 0 without a target or a material.
    static int cost(int targetHandle, int filledSlots);
    // Experience the target still needs to its maximum level (float; below 0 when over).
    static float needToMaximum(int targetHandle);
    // A tenth of need, truncated toward zero, at most 500.
    static float margin(float need);
    // Kept as candidates: type 7 without evolution and outside 201 to 205, or neither type 7 nor
    // 8 with rarity 1 or 2.
    static bool isCandidate(int handle);
    // Up to five materials in slot order (0 for the rest): candidates in the recommendation order
    // (stable, so equal ones keep the card manager's order), deck cards and the target skipped,
    // each taken while the sum stays within need + margin or overshoots by at most a quarter of
    // its own gain.
    static std::array<int, kMaterials> recommend(int targetHandle);
    // The target _compareByExp reads; 0 outside a recommendation.
    static int recommendTarget();
};
