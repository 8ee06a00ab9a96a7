#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace demo {

// The demo hospital's random numbers. std::mt19937 gives the same sequence everywhere; the standard
// distributions do not, so the few this generator needs are written here.
class Random {
  public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    // A whole number in [low, high].
    int between(int low, int high) {
        const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<int>((static_cast<std::uint64_t>(engine_()) * span) >> 32);
    }
    // An index into a list of n elements.
    std::size_t index(std::size_t n) { return static_cast<std::size_t>(between(0, static_cast<int>(n) - 1)); }
    // True with the given probability in percent.
    bool percent(int p) { return between(0, 99) < p; }
    // A number in [0, 1).
    double unit() { return static_cast<double>(engine_()) / 4294967296.0; }

    template <typename T> const T& pick(const std::vector<T>& list) { return list[index(list.size())]; }

    // An index into a list whose cumulative whole-number weights are given.
    std::size_t weighted(const std::vector<int>& cumulative) {
        const int x = between(0, cumulative.back() - 1);
        return static_cast<std::size_t>(std::upper_bound(cumulative.begin(), cumulative.end(), x) -
                                        cumulative.begin());
    }
    // Cumulative weights for n names whose frequency falls off with their rank, as surnames do
    // (the commonest about 1.4 % of all).
    static std::vector<int> surnameWeights(std::size_t n) {
        std::vector<int> cumulative;
        int total = 0;
        for (std::size_t i = 0; i < n; ++i)
            cumulative.push_back(total += static_cast<int>(100000 / (i + 40)));
        return cumulative;
    }

  private:
    std::mt19937 engine_;
};

} // namespace demo
