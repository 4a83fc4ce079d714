/*
 * Checks the factors the battle formulas give for block runs, chains, combos and attribute pairs
 * against the fixture database. Each test has its own data sandbox, and the shared formula object
 * is enabled, fetched and finally deleted around it, so none passes to the next test.
 */
#include "data/kvSqlite3Mgr.h"
#include "support/GameDataSandbox.h"
#include "units/BattleFormulaUtil.h"

#include <gtest/gtest.h>

namespace {

struct FormulaTest : ::testing::Test {
    GameDataSandbox sandbox;
    BattleFormulaUtil* f = nullptr;
    void SetUp() override {
        BattleFormulaUtil::EnableCreateInstance();
        f = BattleFormulaUtil::sharedInstance();
    }
    void TearDown() override { BattleFormulaUtil::DeleteInstance(); }
};

// Fixture values: threshold 3, normal 0.25, under 0.3, multipliers 1, 1.2, 1.5, 2.0.
TEST_F(FormulaTest, RunScoreFactor) {
    // A run of 5 in chain 1 gives (1 + 2 × 0.25) × 1.2 = 1.8. Runs of 2 ignore the chain, and
    // chains past 3 stay at 2.0.
    struct Case {
        int n, chain;
        float expected;
    } cases[] = {
        {2, 0, 2 * 0.3f}, {2, 3, 2 * 0.3f}, {3, 0, 1.0f},         {4, 0, 1.25f}, {5, 1, 1.5f * 1.2f},
        {3, 2, 1.5f},     {3, 3, 2.0f},     {4, 9, 1.25f * 2.0f}, {3, -1, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(f->CalCuBlockScoreFactor(c.n, c.chain), c.expected) << c.n << "," << c.chain;
}

TEST_F(FormulaTest, ComboAndAttributeFactors) {
    EXPECT_FLOAT_EQ(f->CalcuComboScoreFactor(0), 1.0f);
    EXPECT_FLOAT_EQ(f->CalcuComboScoreFactor(2), 1.0f);
    // Each combo from the third adds 0.1, so 7 gives 1.5.
    EXPECT_FLOAT_EQ(f->CalcuComboScoreFactor(3), 1.1f);
    EXPECT_FLOAT_EQ(f->CalcuComboScoreFactor(7), 1.5f);
    const float A = 2.0f, D = 0.5f, N = 1.0f;
    // Rows attack, columns defend: 1 doubles against 2, and 2 halves against 1.
    const float wheel[5][5] = {
        {N, A, N, N, D}, {D, N, A, N, N}, {N, D, N, A, N}, {N, N, D, N, A}, {A, N, N, D, N}};
    for (int a = 1; a <= 5; ++a)
        for (int t = 1; t <= 5; ++t)
            EXPECT_FLOAT_EQ(f->CalcuCardTypeFactor(a, t), wheel[a - 1][t - 1]) << a << "->" << t;
    EXPECT_FLOAT_EQ(f->damageConversionValue(), 0.25f);
}

} // namespace
