#include "RandomSource.h"

#include <chrono>
#include <stdexcept>

namespace tarabon {

namespace {
constexpr std::size_t kShift = 397;
constexpr std::uint32_t kUpper = 0x80000000u, kLower = 0x7FFFFFFFu, kMatrix = 0x9908B0DFu;

inline std::uint32_t Twisted(std::uint32_t word, std::uint32_t next, std::uint32_t far) {
    const std::uint32_t y = (word & kUpper) | (next & kLower);
    return far ^ (y >> 1) ^ ((y & 1u) * kMatrix);
}
}  // namespace

void MersenneTwister::Seed(std::uint32_t seed) {
    words_[0] = seed;
    for (std::size_t i = 1; i < kWords; ++i)
        words_[i] = 1812433253u * (words_[i - 1] ^ (words_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    next_ = kWords;
}

void MersenneTwister::Seed(std::seed_seq& seq) {
    seq.generate(words_.begin(), words_.end());
    // As the standard engine does: a state of nothing but zeros would stay so.
    bool zero = (words_[0] & kUpper) == 0;
    for (std::size_t i = 1; zero && i < kWords; ++i) zero = words_[i] == 0;
    if (zero) words_[0] = kUpper;
    next_ = kWords;
}

// Three loops, none of which reads a word it writes in the same few steps.
void MersenneTwister::Refill() {
    std::size_t i = 0;
    for (; i < kWords - kShift; ++i) words_[i] = Twisted(words_[i], words_[i + 1], words_[i + kShift]);
    for (; i < kWords - 1; ++i) words_[i] = Twisted(words_[i], words_[i + 1], words_[i + kShift - kWords]);
    words_[kWords - 1] = Twisted(words_[kWords - 1], words_[0], words_[kShift - 1]);
    next_ = 0;
}

RandomSource::RandomSource() { engine_.Seed(std::mt19937::default_seed); }

void RandomSource::ReseedFromClock() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Fold the whole tick count in, so that two starts within the same
    // second still get different seeds.
    std::seed_seq seq{static_cast<std::uint32_t>(ticks),
                      static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32)};
    engine_.Seed(seq);
}

void RandomSource::Seed(std::uint32_t seed) { engine_.Seed(seed); }

void RandomSource::Refuse() { throw std::invalid_argument("random draw needs a range of at least one"); }

RandomSource& Random() {
    static RandomSource source;
    return source;
}

}  // namespace tarabon
