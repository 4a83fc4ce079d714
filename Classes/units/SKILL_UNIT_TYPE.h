#pragma once

// The effect kinds of active skills; a skill slot's flags are a union of them, and one of them
// names the kind of a party buff or a monster debuff.
enum SKILL_UNIT_TYPE : unsigned {
    SKILL_UNIT_DAMAGE = 2,
    SKILL_UNIT_DOT = 16,
    SKILL_UNIT_HEAL = 32,
    SKILL_UNIT_ATTRIBUTE = 64,
    SKILL_UNIT_REDUCE_DAMAGE = 128,
    SKILL_UNIT_TURN_DELAY = 256,
    SKILL_UNIT_REDUCE_DEFENSE = 512,
    SKILL_UNIT_CHANGE_BLOCK = 1024,
    SKILL_UNIT_REDUCE_EXPL_TIME = 2048,
    SKILL_UNIT_INCREASE_PUZZLE_TIME = 4096,
    SKILL_UNIT_HEAL_OVER_TIME = 8192,
    SKILL_UNIT_SET_ENEMY_TURN = 16384,
    SKILL_UNIT_CARD_ATTACK_UP = 32768,
    SKILL_UNIT_BY_BLOCK_COUNT = 65536,
};

// Target bits of a skill slot's target word.
enum SKILL_TARGET_BITS : int {
    SKILL_TARGET_ONE = 2,
    SKILL_TARGET_ALL = 4,
    SKILL_TARGET_USER = 8,
    SKILL_TARGET_BLOCK = 16,
    SKILL_TARGET_MON_R = 32,
    SKILL_TARGET_MON_B = 64,
    SKILL_TARGET_MON_G = 128,
    SKILL_TARGET_MON_P = 256,
    SKILL_TARGET_MON_S = 512,
    SKILL_TARGET_MONSTERS = 4 | 32 | 64 | 128 | 256 | 512,
};
