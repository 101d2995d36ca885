// The source of the random draws behind the universal answers.
#pragma once

#include <array>
#include <cstdint>
#include <random>

namespace tarabon {

// std::mt19937, word for word, with its words kept in 32 bits and refilled
// by loops the compiler can run many words at a time: a draw costs a few
// nanoseconds, not fifteen.
class MersenneTwister {
public:
    void Seed(std::uint32_t seed);
    void Seed(std::seed_seq& seq);

    std::uint32_t operator()() {
        if (next_ == kWords) Refill();
        std::uint32_t y = words_[next_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        return y ^ (y >> 18);
    }

private:
    static constexpr std::size_t kWords = 624;
    void Refill();

    std::array<std::uint32_t, kWords> words_{};
    std::size_t next_ = kWords;
};

class RandomSource {
public:
    RandomSource();

    void ReseedFromClock();
    void Seed(std::uint32_t seed);

    // A uniform integer from 0 to n - 1; n must be at least 1. The same
    // draws as std::uniform_int_distribution<int>(0, n - 1) on std::mt19937
    // in GCC's library: a 64-bit product, rejecting the few low parts below
    // the threshold.
    int Draw(int n) {
        if (n < 1) Refuse();
        ++draws_;
        const auto range = static_cast<std::uint32_t>(n);
        std::uint64_t product = std::uint64_t{engine_()} * range;
        auto low = static_cast<std::uint32_t>(product);
        if (low < range) {
            const std::uint32_t threshold = (0u - range) % range;
            while (low < threshold) {
                product = std::uint64_t{engine_()} * range;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<int>(product >> 32);
    }

    std::uint64_t DrawCount() const { return draws_; }

private:
    [[noreturn]] static void Refuse();

    MersenneTwister engine_;
    std::uint64_t draws_ = 0;
};

// The program's one random source, re-seeded by the main window on show.
RandomSource& Random();

}  // namespace tarabon
