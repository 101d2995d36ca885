// Lines as a person types them, and choices as a failure shows them.
#pragma once

#include <ostream>
#include <string>

#include "Reply.h"

namespace tarabon {

// А..Я lowered to а..я, as a person types them.
inline std::string Lowered(const std::string& capitals) {
    std::string out = capitals;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const auto lead = static_cast<unsigned char>(out[i]), next = static_cast<unsigned char>(out[i + 1]);
        if (lead != 0xD0 || next < 0x90 || next > 0xAF) continue;
        if (next < 0xA0) {
            out[i + 1] = static_cast<char>(next + 0x20);  // А..П -> а..п
        } else {
            out[i] = static_cast<char>(0xD1);  // Р..Я -> р..я
            out[i + 1] = static_cast<char>(next - 0x20);
        }
        ++i;
    }
    return out;
}

inline void PrintTo(const AnswerChoice& choice, std::ostream* out) {
    static const char* const kinds[] = {"keyword", "question", "statement"};
    *out << kinds[static_cast<int>(choice.kind)] << " " << choice.entry;
    if (choice.withdrawnRow != 0) *out << ", row " << choice.withdrawnRow << " withdrawn";
}

}  // namespace tarabon
