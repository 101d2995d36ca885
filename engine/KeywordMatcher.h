// Every keyword row and the question rule's texts, found in one pass over a
// line: an Aho-Corasick automaton built once from the keyword table.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PhraseBase.h"

namespace tarabon {

// What one pass over a line found.
struct KeywordMatches {
    std::uint32_t rows = 0;  // bit r - 1 set when the keyword of row r occurs
    bool question = false;   // "?"
    bool aboutYou = false;   // " ТЫ "
    bool aboutMe = false;    // " Я "

    // The lowest-numbered row that occurs, or 0.
    std::size_t FirstRow() const {
        return rows == 0 ? 0 : static_cast<std::size_t>(std::countr_zero(rows)) + 1;
    }
};

// One line of a block, as one pass over the block found it.
struct LineFound {
    const char* end;  // the LF that ends the line
    KeywordMatches matches;
};

// The automaton steps over characters, not bytes: a Cyrillic letter (0xD0 or
// 0xD1 and a continuation byte) is one step, any other byte is a step of its
// own. It reads the line as typed and takes а..я for А..Я as it reads them,
// exactly as the upper-cased copy holds them, so no copy is needed; a line
// and its upper-cased copy give the same matches. For a keyword that starts
// and ends on whole characters, as UTF-8 text does, that finds exactly what
// a byte search of the upper-cased line finds.
class KeywordMatcher {
public:
    KeywordMatcher();
    // The table's states point into the table itself: moved, never copied.
    KeywordMatcher(const KeywordMatcher&) = delete;
    KeywordMatcher& operator=(const KeywordMatcher&) = delete;
    KeywordMatcher(KeywordMatcher&&) = default;
    KeywordMatcher& operator=(KeywordMatcher&&) = default;

    // Takes rows 1..30 of `keyWords`; an empty keyword occurs nowhere.
    // Throws std::invalid_argument for a keyword that begins with a
    // continuation byte or ends with a lead byte 0xD0 or 0xD1.
    void Build(const PhraseTable<KeyRowCount>& keyWords);

    // `text` as typed, or upper-cased: the same matches.
    KeywordMatches Find(std::string_view text) const;

    // Lines of `block`, each ended by an LF, the last one too, walked as one
    // text: the LF is a step like any other, which ends one line's matches
    // and starts the next line's at the root, so that nothing matches across
    // it. Each line gets what Find gives it (a CR before the LF is a byte
    // of no keyword, and changes nothing). Puts up to `most` lines (at least
    // one) into `lines`, in order, and returns how many; the byte after the
    // block must be readable.
    std::size_t FindLines(std::string_view block, LineFound* lines, std::size_t most) const;

private:
    using Row = std::uintptr_t;  // a state: the address of its row of next_
    Row Root() const { return reinterpret_cast<Row>(next_.data()); }

    struct Walk;
    Walk Walker() const;
    void BuildFrom(const PhraseTable<KeyRowCount>& keyWords);
    void AddPattern(std::string_view pattern, std::uint64_t bit,
                    std::vector<std::vector<std::uint32_t>>& trie, std::vector<std::uint64_t>& output);
    static KeywordMatches Matches(std::uint64_t found);
    std::uint64_t ScanInterleaved(const unsigned char* first, std::size_t size) const;

    // A step's symbol, by what the line holds there: 0..255 a byte of its
    // own, 256 + 256 * (lead - 0xD0) + the second byte - 0x80 a letter.
    // Small letters share their capitals' symbols; 0 is the symbol of what
    // no pattern holds.
    std::array<std::uint8_t, 256 + 256 + 64> symbolOf_{};
    std::size_t symbolCount_ = 1;
    std::vector<std::uint8_t> stepOf_;    // by a step's two bytes, the first low: see Walk::Advance
    std::vector<Row> next_;               // a state's row: the state after each symbol
    std::vector<std::uint64_t> outputs_;  // by (state - acceptFrom_) / sizeof(Row): the patterns ending there
    Row acceptFrom_ = 0;                  // states from here on end a pattern
    std::size_t longestPattern_ = 0;      // in bytes
    std::size_t interleaveFrom_ = SIZE_MAX;  // lines of this many bytes and more are cut into parts
};

// The matcher for the loaded phrase base; LoadPhraseBase rebuilds it.
const KeywordMatcher& LoadedKeywords();
void RebuildLoadedKeywords();

}  // namespace tarabon
