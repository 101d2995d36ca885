#include "KeywordMatcher.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace tarabon {

namespace {

constexpr std::uint64_t kQuestionBit = std::uint64_t{1} << FilledKeyRowCount;
constexpr std::uint64_t kYouBit = kQuestionBit << 1;
constexpr std::uint64_t kMeBit = kQuestionBit << 2;
constexpr std::uint32_t kNone = UINT32_MAX;
constexpr unsigned char kLead = 0xD0;  // first byte of А..Я

// From this length on, four parts of the line are scanned side by side: each
// step waits on the table load of the step before, so one stream leaves the
// processor idle most of the time.
constexpr std::size_t kInterleaveFrom = 256;
constexpr std::size_t kStreams = 4;  // as many as ScanInterleaved spells out

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The symbol index of the step at `at`, and how many bytes it takes. Reads
// at[1], so the text must be readable one byte past its end.
struct Step {
    std::size_t index;
    std::size_t length;
};
inline Step StepAt(const unsigned char* at) {
    const bool pair = (at[0] == kLead) & IsContinuation(at[1]);
    return {pair ? 256u + at[1] : at[0], pair ? 2u : 1u};
}

}  // namespace

std::size_t KeywordMatches::FirstRow() const {
    return rows == 0 ? 0 : static_cast<std::size_t>(std::countr_zero(rows)) + 1;
}

KeywordMatcher::KeywordMatcher() : next_(1, 0), output_(1, 0), acceptFrom_(1) {}

void KeywordMatcher::AddPattern(std::string_view pattern, std::uint64_t bit,
                                std::vector<std::vector<std::uint32_t>>& trie,
                                std::vector<std::uint64_t>& output) {
    if (pattern.empty()) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(pattern.data());
    if (IsContinuation(bytes[0]) || bytes[pattern.size() - 1] == kLead)
        throw std::invalid_argument("a keyword must begin and end on whole characters");
    const std::string text(pattern);  // readable one past the end
    std::uint32_t state = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Step step = StepAt(reinterpret_cast<const unsigned char*>(text.data()) + at);
        at += step.length;
        auto& symbol = symbolOf_[step.index];
        if (symbol == 0) {
            symbol = static_cast<std::uint8_t>(symbolCount_++);
            for (auto& row : trie) row.push_back(kNone);
        }
        if (trie[state][symbol] == kNone) {
            trie[state][symbol] = static_cast<std::uint32_t>(trie.size());
            trie.emplace_back(symbolCount_, kNone);
            output.push_back(0);
        }
        state = trie[state][symbol];
    }
    output[state] |= bit;
}

void KeywordMatcher::Build(const PhraseTable<KeyRowCount>& keyWords) {
    struct Pattern {
        std::string_view text;
        std::uint64_t bit;
    };
    std::vector<Pattern> patterns;
    for (std::size_t row = 1; row <= FilledKeyRowCount; ++row)
        patterns.push_back({keyWords[row], std::uint64_t{1} << (row - 1)});
    patterns.push_back({"?", kQuestionBit});
    patterns.push_back({" ТЫ ", kYouBit});
    patterns.push_back({" Я ", kMeBit});

    // What no pattern holds is symbol 0, which leads back to the root.
    symbolOf_.fill(0);
    symbolCount_ = 1;
    longestPattern_ = 0;
    std::vector<std::vector<std::uint32_t>> trie(1, std::vector<std::uint32_t>(1, kNone));
    std::vector<std::uint64_t> output(1, 0);
    for (const auto& p : patterns) {
        AddPattern(p.text, p.bit, trie, output);
        longestPattern_ = std::max(longestPattern_, p.text.size());
    }
    const std::size_t states = trie.size();
    if (states * symbolCount_ > UINT16_MAX || symbolCount_ > UINT8_MAX)
        throw std::length_error("keywords too long for the matcher");

    // Breadth first, so a state's failure state is complete before the state.
    std::vector<std::uint32_t> fail(states, 0);
    std::vector<std::uint32_t> queue;
    queue.reserve(states);
    for (auto& child : trie[0]) {
        if (child == kNone) {
            child = 0;
        } else {
            queue.push_back(child);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t state = queue[head];
        output[state] |= output[fail[state]];
        for (std::size_t symbol = 0; symbol < symbolCount_; ++symbol) {
            auto& child = trie[state][symbol];
            const std::uint32_t fallback = trie[fail[state]][symbol];
            if (child == kNone) {
                child = fallback;
            } else {
                fail[child] = fallback;
                queue.push_back(child);
            }
        }
    }

    // States where a pattern ends are numbered last, so a step tells that it
    // reached one by a comparison beside the chain of table loads, not in it.
    std::vector<std::uint32_t> number(states);
    std::uint32_t count = 0;
    for (const bool accepting : {false, true})
        for (std::size_t state = 0; state < states; ++state)
            if ((output[state] != 0) == accepting) number[state] = count++;
    output_.assign(states, 0);
    next_.assign(states * symbolCount_, 0);
    std::uint32_t plain = 0;
    for (std::size_t state = 0; state < states; ++state) {
        if (output[state] == 0) ++plain;
        output_[number[state]] = output[state];
        for (std::size_t symbol = 0; symbol < symbolCount_; ++symbol)
            next_[number[state] * symbolCount_ + symbol] =
                static_cast<Offset>(number[trie[state][symbol]] * symbolCount_);
    }
    acceptFrom_ = plain * static_cast<std::uint32_t>(symbolCount_);
}

KeywordMatches KeywordMatcher::Matches(std::uint64_t found) {
    KeywordMatches matches;
    matches.rows = static_cast<std::uint32_t>(found & (kQuestionBit - 1));
    matches.question = (found & kQuestionBit) != 0;
    matches.aboutYou = (found & kYouBit) != 0;
    matches.aboutMe = (found & kMeBit) != 0;
    return matches;
}

// One walk of the automaton over [at, end); the last step may read one
// byte past `end`.
struct KeywordMatcher::Stream {
    const KeywordMatcher& matcher;
    const unsigned char* at;
    const unsigned char* end;
    std::uint32_t offset = 0;
    std::uint64_t found = 0;

    void Advance() {
        const Step step = StepAt(at);
        at += step.length;
        offset = matcher.next_[offset + matcher.symbolOf_[step.index]];
        if (offset >= matcher.acceptFrom_) [[unlikely]]
            found |= matcher.output_[offset / matcher.symbolCount_];
    }
    std::uint64_t Finish() {
        while (at < end) Advance();
        return found;
    }
};

std::uint64_t KeywordMatcher::ScanInterleaved(const unsigned char* first, std::size_t size) const {
    // Parts that overlap by more than the longest pattern: a part started at
    // the root finds every match that begins inside it (but for its first
    // byte, which may be the second half of a character), so a match that
    // ends in one part and began in the one before is still found.
    const std::size_t stride = (size - longestPattern_ - 1) / kStreams;
    const std::size_t length = size - (kStreams - 1) * stride;
    // Each stream a variable of its own, so the compiler keeps them in
    // registers: through memory, every step would wait for a store.
    Stream s0{*this, first, first + length}, s1{*this, first + stride, first + stride + length},
        s2{*this, first + 2 * stride, first + 2 * stride + length},
        s3{*this, first + 3 * stride, first + size};
    while (s0.at < s0.end && s1.at < s1.end && s2.at < s2.end && s3.at < s3.end) {
        s0.Advance();
        s1.Advance();
        s2.Advance();
        s3.Advance();
    }
    return s0.Finish() | s1.Finish() | s2.Finish() | s3.Finish();
}

KeywordMatches KeywordMatcher::Find(const std::string& phrase) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(phrase.c_str());
    if (phrase.size() >= kInterleaveFrom) return Matches(ScanInterleaved(bytes, phrase.size()));
    return Matches(Stream{*this, bytes, bytes + phrase.size()}.Finish());
}

namespace {
KeywordMatcher& LoadedMatcher() {
    static KeywordMatcher matcher;
    return matcher;
}
}  // namespace

const KeywordMatcher& LoadedKeywords() { return LoadedMatcher(); }

void RebuildLoadedKeywords() { LoadedMatcher().Build(KeyWords); }

}  // namespace tarabon
