#include "Harness.h"
#include "game/CardGenerator.h"
#include "rules/Rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace zolu;

namespace {

// Relative weight of each value 1..57 in the generator's acceptance rule.
double Weight(int c, const DrawOptions& o) {
    if (c == 37 || c == 38) return o.disableCardsChanger ? 0.0 : 0.25;
    if (c == 57) return o.disablePlusThree ? 0.0 : 0.5;
    if (c == 44) return 1.0 / 3.0;
    if (c == 39) return 0.5;
    return 1.0;
}

struct Sample {
    std::array<long, 58> seen{};
    long total = 0;
};

Sample Draw(uint64_t seed, const DrawOptions& o, long n) {
    SeededRandom random(seed);
    Sample s;
    for (long i = 0; i < n; ++i) {
        const CardIndex c = DrawCard(random, o);
        if (c < 1 || c > 57) {
            ADD_FAILURE() << "drew " << c;
            return s;
        }
        ++s.seen[c];
        ++s.total;
    }
    return s;
}

} // namespace

namespace zolu {
void PrintTo(const DrawOptions& o, std::ostream* os) {
    *os << (o.disablePlusThree ? "no PlusThree" : "PlusThree") << ", "
        << (o.disableCardsChanger ? "no CardsChanger" : "CardsChanger");
}
} // namespace zolu

class GeneratorWeights : public testing::TestWithParam<DrawOptions> {};

// Chi-square over the 57 values with a bound far in the tail (df <= 56: the
// 99.99th percentile is below 105). Getting one weight wrong - a SuperMerv
// at 1/2 instead of 1/3, a CardsChanger at 1/3 instead of 1/4 - adds several
// hundred over this sample.
TEST_P(GeneratorWeights, FollowTheAcceptanceRule) {
    const DrawOptions o = GetParam();
    double w = 0;
    int categories = 0;
    for (int c = 1; c <= 57; ++c) {
        w += Weight(c, o);
        categories += Weight(c, o) > 0;
    }
    const long n = 600000;
    const Sample s = Draw(20240611, o, n);
    double chi2 = 0;
    for (int c = 1; c <= 57; ++c) {
        const double expected = n * Weight(c, o) / w;
        if (expected == 0) {
            EXPECT_EQ(s.seen[c], 0) << "card " << c << " is switched off";
            continue;
        }
        const double d = s.seen[c] - expected;
        chi2 += d * d / expected;
        // and each value on its own within five standard deviations
        EXPECT_LT(std::abs(d), 5 * std::sqrt(expected)) << "card " << c;
    }
    EXPECT_LT(chi2, 105.0) << "over " << categories << " values";
    if (!o.disableCardsChanger && !o.disablePlusThree) {
        // a number card comes with probability 6/323
        EXPECT_NEAR(static_cast<double>(s.seen[1]) / n, 6.0 / 323.0, 0.0009);
    }
}

INSTANTIATE_TEST_SUITE_P(Generator, GeneratorWeights,
                         testing::Values(DrawOptions{false, false}, DrawOptions{true, false},
                                         DrawOptions{false, true}, DrawOptions{true, true}));

TEST(Generator, TheSameSeedDealsTheSameCards) {
    SeededRandom a(7), b(7), c(8);
    const auto x = DrawCards(a, {}, 200), y = DrawCards(b, {}, 200), z = DrawCards(c, {}, 200);
    EXPECT_EQ(x, y);
    EXPECT_NE(x, z);
}

TEST(Generator, UniformCoversItsRangeExactly) {
    SeededRandom r(3);
    std::array<int, 8> seen{};
    for (int i = 0; i < 8000; ++i) {
        const int v = r.Uniform(0, 7);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 7);
        ++seen[v];
    }
    for (int v : seen)
        EXPECT_NEAR(v, 1000, 150);
    EXPECT_EQ(r.Uniform(5, 5), 5);
}

TEST(Generator, TheTableDrawsWithTheOptionsOfTheMoment) {
    testing_support::Harness h(11);
    TableOptions o;
    o.DisableCardsChanger = true;
    o.DisablePlusThree = true;
    h.table.SetOptions(o);
    for (const CardIndex c : h.table.DrawCards(5000)) {
        ASSERT_NE(c, rules::kBlueCardsChanger);
        ASSERT_NE(c, rules::kRedCardsChanger);
        ASSERT_NE(c, rules::kUltiPlusThree);
    }
    EXPECT_EQ(h.table.DrawCards(500).size(), 99u); // never more than a hand holds
    h.table.SetOptions({});
    int changers = 0;
    for (int i = 0; i < 50; ++i)
        for (const CardIndex c : h.table.DrawCards(99))
            changers += c == 37 || c == 38;
    EXPECT_GT(changers, 0);
}
