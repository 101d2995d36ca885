// Writes the phrase base as JSON, for the tests that drive the program from
// outside: they expect the answers the engine holds, not copies of them.
// Usage: phrase-table OUTPUT.json
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "PhraseBase.h"
#include "Reply.h"

namespace {

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of Cyrillic letters are negative and would pass for
        // control characters in the comparison below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

template <typename Table>
void List(std::ofstream& out, const Table& table, std::size_t count) {
    out << "[";
    // The tables count from 1 and JSON arrays from 0, so row 1 lands at index 0. A count of 0
    // leaves a valid empty array.
    for (std::size_t entry = 1; entry <= count; ++entry)
        out << (entry > 1 ? ",\n  " : "\n  ") << Quoted(table[entry]);
    out << "]";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: phrase-table OUTPUT.json\n");
        return 2;
    }
    // Must come before any table is read, as the rows have no text until then.
    tarabon::LoadPhraseBase();
    std::ofstream out(argv[1], std::ios::binary);
    out << "{\"person_prefix\": " << Quoted(tarabon::PersonPrefix) << ",\n"
        << "\"answer_prefix\": " << Quoted(tarabon::AnswerPrefix) << ",\n\"keywords\": ";
    List(out, tarabon::KeyWords, tarabon::FilledKeyRowCount);
    out << ",\n\"keyword_answers\": ";
    List(out, tarabon::KeyAnswers, tarabon::FilledKeyRowCount);
    out << ",\n\"question_answers\": ";
    List(out, tarabon::QuestionAnswers, tarabon::QuestionAnswerCount);
    out << ",\n\"statement_answers\": ";
    List(out, tarabon::StatementAnswers, tarabon::StatementAnswerCount);
    out << "}\n";
    // Closing flushes what is still buffered, so the check after it also catches a write that
    // fails this late, besides a file that never opened.
    out.close();
    if (!out) {
        std::fprintf(stderr, "phrase-table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
