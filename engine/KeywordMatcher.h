// Every keyword row and the question rule's texts, found in one pass over a
// line: an Aho-Corasick automaton built once from the keyword table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PhraseBase.h"

namespace tarabon {

// What one pass over an upper-cased line found.
struct KeywordMatches {
    std::uint32_t rows = 0;  // bit r - 1 set when the keyword of row r occurs
    bool question = false;   // "?"
    bool aboutYou = false;   // " ТЫ "
    bool aboutMe = false;    // " Я "

    // The lowest-numbered row that occurs, or 0.
    std::size_t FirstRow() const;
};

// The automaton steps over characters, not bytes: a Cyrillic capital (0xD0
// and a continuation byte) is one step, any other byte is a step of its own.
// For a keyword that starts and ends on whole characters, as UTF-8 text
// does, that finds exactly what a byte search finds.
class KeywordMatcher {
public:
    KeywordMatcher();

    // Takes rows 1..30 of `keyWords`; an empty keyword occurs nowhere.
    // Throws std::invalid_argument for a keyword that begins with a
    // continuation byte or ends with 0xD0.
    void Build(const PhraseTable<KeyRowCount>& keyWords);

    // `phrase` is the upper-cased line.
    KeywordMatches Find(const std::string& phrase) const;

private:
    using Offset = std::uint16_t;  // a state times the symbol count

    struct Stream;
    void AddPattern(std::string_view pattern, std::uint64_t bit,
                    std::vector<std::vector<std::uint32_t>>& trie, std::vector<std::uint64_t>& output);
    static KeywordMatches Matches(std::uint64_t found);
    std::uint64_t ScanInterleaved(const unsigned char* first, std::size_t size) const;

    // A step's symbol: by the byte, or by 256 + the second byte of a 0xD0 pair.
    std::array<std::uint8_t, 512> symbolOf_{};  // 0 for what no pattern holds
    std::size_t symbolCount_ = 1;
    std::vector<Offset> next_;           // next_[offset + symbol]
    std::vector<std::uint64_t> output_;  // by state: the patterns ending there
    std::uint32_t acceptFrom_;           // offsets from here on end a pattern
    std::size_t longestPattern_ = 0;     // in bytes
};

// The matcher for the loaded phrase base; LoadPhraseBase rebuilds it.
const KeywordMatcher& LoadedKeywords();
void RebuildLoadedKeywords();

}  // namespace tarabon
