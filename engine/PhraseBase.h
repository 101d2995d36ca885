// The four tables of the phrase base, numbered from 1 as the rows are.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace tarabon {

inline constexpr std::size_t KeyRowCount = 100;       // slots of a keyword table
inline constexpr std::size_t FilledKeyRowCount = 30;  // rows the scan reads
inline constexpr std::size_t QuestionAnswerCount = 20;
inline constexpr std::size_t StatementAnswerCount = 100;

// A fixed number of text slots, numbered 1..Slots. A slot that holds nothing
// holds the empty text.
template <std::size_t Slots>
class PhraseTable {
public:
    static constexpr std::size_t size() { return Slots; }

    std::string& operator[](std::size_t number) { return slots_.at(Index(number)); }
    const std::string& operator[](std::size_t number) const { return slots_.at(Index(number)); }

    void Clear() {
        for (auto& slot : slots_) std::string().swap(slot);
    }

private:
    static std::size_t Index(std::size_t number) {
        if (number < 1 || number > Slots) throw std::out_of_range("phrase table slot out of range");
        return number - 1;
    }

    std::array<std::string, Slots> slots_{};
};

extern PhraseTable<KeyRowCount> KeyWords;
extern PhraseTable<KeyRowCount> KeyAnswers;
extern PhraseTable<QuestionAnswerCount> QuestionAnswers;
extern PhraseTable<StatementAnswerCount> StatementAnswers;

// Fills rows 1..30 of both keyword tables and every answer slot, replacing
// what they held; rows 31..100 are left alone. Calling it again writes the
// same texts.
void LoadPhraseBase();

// Empties every slot, as they are when the program starts.
void ReleasePhraseBase();

}  // namespace tarabon
