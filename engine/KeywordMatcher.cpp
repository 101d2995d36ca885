#include "KeywordMatcher.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tarabon {

namespace {

constexpr std::uint64_t kQuestionBit = std::uint64_t{1} << FilledKeyRowCount;
constexpr std::uint64_t kYouBit = kQuestionBit << 1;
constexpr std::uint64_t kMeBit = kQuestionBit << 2;
constexpr std::uint64_t kLineEndBit = kQuestionBit << 3;  // the state an LF leads to
constexpr std::uint32_t kNone = UINT32_MAX;
constexpr unsigned kLeadLow = 0xD0;     // first byte of А..Я and а..п; 0xD1 of р..я and ё
constexpr std::size_t kLetters = 256;   // where the symbols' indices of letters begin
constexpr unsigned kLetterStep = 0x80;  // a step's entry from here on: a letter, its symbol added

// From this length on, four parts of the line are scanned side by side: each
// step waits on the table load of the step before, so one stream leaves the
// processor idle most of the time.
constexpr std::size_t kInterleaveFrom = 256;
constexpr std::size_t kStreams = 4;  // as many as ScanInterleaved spells out

bool IsContinuation(unsigned byte) { return (byte & 0xC0) == 0x80; }

// A step over a line, as a lead byte (0xD0 or 0xD1) and a continuation byte
// make one letter: where its symbol is looked up. The step's first two bytes
// are taken as one number, the first byte high, so that one comparison tells
// a letter and one subtraction places it. а..п (D0 B0..BF) and р..я
// (D1 80..8F) are looked up where their capitals are, so the lookup raises
// them.
inline unsigned Pair(unsigned first, unsigned second) { return (first << 8) | second; }
inline bool IsLetter(unsigned pair) { return (pair & 0xFEC0u) == ((kLeadLow << 8) | 0x80u); }
// kLetters + 256 * (first - 0xD0) + (second - 0x80).
inline unsigned LetterIndex(unsigned pair) {
    return pair - ((kLeadLow << 8) | 0x80u) + static_cast<unsigned>(kLetters);
}

}  // namespace

// Where nothing is built, every step leads back to the root and no state
// ends a pattern.
KeywordMatcher::KeywordMatcher() : stepOf_(std::size_t{1} << 16, 0), next_(1, 0) {
    next_[0] = reinterpret_cast<Row>(next_.data());
    acceptFrom_ = reinterpret_cast<Row>(next_.data() + 1);
}

// A pattern is stepped as written, a letter capital or small. A small letter
// in a pattern gets a symbol the line never shows, since the line's small
// letters are looked up as capitals.
void KeywordMatcher::AddPattern(std::string_view pattern, std::uint64_t bit,
                                std::vector<std::vector<std::uint32_t>>& trie,
                                std::vector<std::uint64_t>& output) {
    if (pattern.empty()) return;
    const auto byte = [&](std::size_t at) {
        return at < pattern.size() ? static_cast<unsigned char>(pattern[at]) : 0u;
    };
    if (IsContinuation(byte(0)) || (byte(pattern.size() - 1) & 0xFEu) == kLeadLow)
        throw std::invalid_argument("a keyword must begin and end on whole characters");
    std::uint32_t state = 0;
    for (std::size_t at = 0; at < pattern.size();) {
        const unsigned pair = Pair(byte(at), byte(at + 1));
        const bool letter = IsLetter(pair);
        auto& symbol = symbolOf_[letter ? LetterIndex(pair) : byte(at)];
        at += letter ? 2 : 1;
        if (symbol == 0) {
            if (symbolCount_ > UINT8_MAX) throw std::length_error("keywords too varied for the matcher");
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
    // Built apart and taken whole, so a refused table leaves this one as it was.
    KeywordMatcher built;
    built.BuildFrom(keyWords);
    *this = std::move(built);
}

void KeywordMatcher::BuildFrom(const PhraseTable<KeyRowCount>& keyWords) {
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
    std::vector<std::vector<std::uint32_t>> trie(1, std::vector<std::uint32_t>(1, kNone));
    std::vector<std::uint64_t> output(1, 0);
    for (const auto& p : patterns) {
        AddPattern(p.text, p.bit, trie, output);
        longestPattern_ = std::max(longestPattern_, p.text.size());
    }
    // The line's small letters are looked up where their capitals are:
    // а..п (D0 B0..BF) at А..П (D0 90..9F), р..я (D1 80..8F) at Р..Я (D0 A0..AF).
    for (std::size_t low = 0x30; low < 0x40; ++low)
        symbolOf_[kLetters + low] = symbolOf_[kLetters + low - 0x20];
    for (std::size_t low = 0; low < 0x10; ++low)
        symbolOf_[kLetters + 0x100 + low] = symbolOf_[kLetters + 0x20 + low];

    std::size_t states = trie.size();
    // Parts must overlap by more than the longest pattern, and be worth it.
    interleaveFrom_ = std::max(kInterleaveFrom, 2 * kStreams * (longestPattern_ + 1));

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

    // The LF: from every state to one of its own, which ends a line and
    // goes on as the root does. It is no pattern's, so it breaks every match.
    if (symbolOf_['\n'] != 0) throw std::invalid_argument("a keyword must not hold a line end");
    if (symbolCount_ > UINT8_MAX) throw std::length_error("keywords too varied for the matcher");
    const std::size_t lineFeed = symbolCount_++;
    symbolOf_['\n'] = static_cast<std::uint8_t>(lineFeed);
    const auto lineEnd = static_cast<std::uint32_t>(trie.size());
    for (auto& row : trie) row.push_back(lineEnd);
    trie.push_back(trie[0]);
    output.push_back(kLineEndBit);

    states = trie.size();
    if (states * symbolCount_ > UINT16_MAX) throw std::length_error("keywords too long for the matcher");
    if (symbolCount_ > kLetterStep) throw std::length_error("keywords too varied for the matcher");

    // A step's entry by its first two bytes, the first low: a letter's
    // symbol plus kLetterStep, or the first byte's symbol. Each second
    // byte's row is the first bytes' symbols, but where the two make a
    // letter. 64 KiB, of which a text touches a few lines.
    stepOf_.resize(std::size_t{1} << 16);
    for (unsigned second = 0; second < 256; ++second) {
        std::uint8_t* const row = stepOf_.data() + (second << 8);
        std::copy_n(symbolOf_.begin(), 256, row);
        for (const unsigned first : {kLeadLow, kLeadLow + 1}) {
            const unsigned pair = Pair(first, second);
            if (IsLetter(pair))
                row[first] = static_cast<std::uint8_t>(kLetterStep + symbolOf_[LetterIndex(pair)]);
        }
    }

    // States where a pattern ends are numbered last, so a step tells that it
    // reached one by a comparison beside the chain of table loads, not in it.
    std::vector<std::uint32_t> number(states);
    std::uint32_t count = 0;
    std::uint32_t plain = 0;
    for (const bool accepting : {false, true})
        for (std::size_t state = 0; state < states; ++state)
            if ((output[state] != 0) == accepting) {
                number[state] = count++;
                if (!accepting) ++plain;
            }
    // A state is the address of its row, so that a step is one load, with
    // no addition to wait on between the loads.
    const std::size_t acceptFrom = plain * symbolCount_;
    outputs_.assign(states * symbolCount_ - acceptFrom, 0);
    next_.assign(states * symbolCount_, 0);
    const auto rowAt = [&](std::size_t offset) { return reinterpret_cast<Row>(next_.data() + offset); };
    acceptFrom_ = rowAt(acceptFrom);
    for (std::size_t state = 0; state < states; ++state) {
        const std::size_t offset = number[state] * symbolCount_;
        if (output[state] != 0) outputs_[offset - acceptFrom] = output[state];
        for (std::size_t symbol = 0; symbol < symbolCount_; ++symbol)
            next_[offset + symbol] = rowAt(number[trie[state][symbol]] * symbolCount_);
    }
}

inline KeywordMatches KeywordMatcher::Matches(std::uint64_t found) {
    KeywordMatches matches;
    matches.rows = static_cast<std::uint32_t>(found & (kQuestionBit - 1));
    matches.question = (found & kQuestionBit) != 0;
    matches.aboutYou = (found & kYouBit) != 0;
    matches.aboutMe = (found & kMeBit) != 0;
    return matches;
}

// One walk of the automaton, in locals the compiler keeps in registers.
struct KeywordMatcher::Walk {
    const std::uint8_t* stepOf;
    const std::uint64_t* outputs;
    Row acceptFrom;

    // The state after the letter or byte at `at`, which it passes; `second`
    // is the byte after it, or 0 past the line. The two bytes are looked up
    // together, which tells a letter and gives its symbol at once; the
    // branch on it is predicted, so the next step's reads need not wait on
    // this one's, as they would if the step's length were computed.
    Row Advance(const unsigned char*& at, unsigned second, Row state) const {
        const unsigned step = stepOf[at[0] | (second << 8)];
        const Row* const row = reinterpret_cast<const Row*>(state);
        if (step >= kLetterStep) {
            at += 2;
            return row[step - kLetterStep];
        }
        at += 1;
        return row[step];
    }
    // The patterns ending at an accepting state.
    std::uint64_t Ending(Row state) const { return outputs[(state - acceptFrom) / sizeof(Row)]; }
    // One step at `at`; `second` is the byte after it, or 0 past the line.
    void Step(const unsigned char*& at, unsigned second, Row& offset, std::uint64_t& found) const {
        offset = Advance(at, second, offset);
        if (offset >= acceptFrom) [[unlikely]]
            found |= Ending(offset);
    }
    // Step, in a block of lines: true where the step was an LF.
    bool StepInBlock(const unsigned char*& at, Row& offset, std::uint64_t& found) const {
        offset = Advance(at, at[1], offset);
        if (offset < acceptFrom) [[likely]]
            return false;
        const std::uint64_t ending = Ending(offset);
        found |= ending;
        return (ending & kLineEndBit) != 0;
    }
    // Steps from `at` while it is before `end`, in a line that ends at `last`.
    void Run(const unsigned char* at, const unsigned char* end, const unsigned char* last, Row& offset,
             std::uint64_t& found) const {
        const unsigned char* const safe = last - 1;  // bytes before it have a byte after them
        const unsigned char* const stop = end < safe ? end : safe;
        while (at < stop) Step(at, at[1], offset, found);
        if (at < end && at == safe) Step(at, 0, offset, found);
    }
};

inline KeywordMatcher::Walk KeywordMatcher::Walker() const {
    return {stepOf_.data(), outputs_.data(), acceptFrom_};
}

std::uint64_t KeywordMatcher::ScanInterleaved(const unsigned char* first, std::size_t size) const {
    // Parts that overlap by more than the longest pattern: a part started at
    // the root finds every match that begins inside it (but for its first
    // byte, which may be the second half of a character), so a match that
    // ends in one part and began in the one before is still found. Build
    // keeps the parts long enough for that.
    const std::size_t stride = (size - longestPattern_ - 1) / kStreams;
    const std::size_t length = size - (kStreams - 1) * stride;
    const unsigned char* const last = first + size;
    const Walk walk = Walker();
    // Each stream in variables of its own, so the compiler keeps them in
    // registers: through memory, every step would wait for a store. The
    // last part stops a byte short, so every step here has a byte after it.
    const unsigned char *a0 = first, *a1 = first + stride, *a2 = first + 2 * stride, *a3 = first + 3 * stride;
    const unsigned char *const e0 = first + length, *const e1 = a1 + length, *const e2 = a2 + length;
    Row o0 = Root(), o1 = Root(), o2 = Root(), o3 = Root();
    std::uint64_t f0 = 0, f1 = 0, f2 = 0, f3 = 0;
    while (a0 < e0 && a1 < e1 && a2 < e2 && a3 + 1 < last) {
        walk.Step(a0, a0[1], o0, f0);
        walk.Step(a1, a1[1], o1, f1);
        walk.Step(a2, a2[1], o2, f2);
        walk.Step(a3, a3[1], o3, f3);
    }
    walk.Run(a0, e0, last, o0, f0);
    walk.Run(a1, e1, last, o1, f1);
    walk.Run(a2, e2, last, o2, f2);
    walk.Run(a3, last, last, o3, f3);
    return f0 | f1 | f2 | f3;
}

KeywordMatches KeywordMatcher::Find(std::string_view text) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (text.size() >= interleaveFrom_) return Matches(ScanInterleaved(bytes, text.size()));
    Row offset = Root();
    std::uint64_t found = 0;
    if (!text.empty()) Walker().Run(bytes, bytes + text.size(), bytes + text.size(), offset, found);
    return Matches(found);
}

std::size_t KeywordMatcher::FindLines(std::string_view block, LineFound* lines, std::size_t most) const {
    const auto* at = reinterpret_cast<const unsigned char*>(block.data());
    const auto* const end = at + block.size();
    const Walk walk = Walker();
    Row offset = Root();
    std::uint64_t found = 0;
    LineFound* line = lines;
    LineFound* const last = lines + most - 1;
    // No bound is checked step by step: the block ends with an LF, and
    // every LF reaches a state that ends a pattern, where the check is made.
    while (true) {
        if (!walk.StepInBlock(at, offset, found)) continue;
        *line = {reinterpret_cast<const char*>(at) - 1, Matches(found)};
        found = 0;
        if (line == last || at == end) return static_cast<std::size_t>(line - lines) + 1;
        ++line;
    }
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
