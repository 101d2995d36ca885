#include "RandomSource.h"

#include <chrono>
#include <stdexcept>

namespace tarabon {

RandomSource::RandomSource() : engine_(std::mt19937::default_seed) {}

void RandomSource::ReseedFromClock() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Fold the whole tick count in, so that two starts within the same
    // second still get different seeds.
    std::seed_seq seq{static_cast<std::uint32_t>(ticks),
                      static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32)};
    engine_.seed(seq);
}

void RandomSource::Seed(std::uint32_t seed) { engine_.seed(seed); }

int RandomSource::Draw(int n) {
    if (n < 1) throw std::invalid_argument("random draw needs a range of at least one");
    ++draws_;
    std::uniform_int_distribution<int> range(0, n - 1);
    return range(engine_);
}

RandomSource& Random() {
    static RandomSource source;
    return source;
}

}  // namespace tarabon
