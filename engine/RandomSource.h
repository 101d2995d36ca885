// The source of the random draws behind the universal answers.
#pragma once

#include <cstdint>
#include <random>

namespace tarabon {

class RandomSource {
public:
    RandomSource();

    void ReseedFromClock();
    void Seed(std::uint32_t seed);

    // A uniform integer from 0 to n - 1; n must be at least 1.
    int Draw(int n);

    std::uint64_t DrawCount() const { return draws_; }

private:
    std::mt19937 engine_;
    std::uint64_t draws_ = 0;
};

// The program's one random source, re-seeded by the main window on show.
RandomSource& Random();

}  // namespace tarabon
