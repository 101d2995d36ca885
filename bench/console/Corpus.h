// The mix of lines the console's benchmarks read: typed lines, questions,
// keyword lines, an empty one, a Latin one, and one line in 200 of about
// 2,000 characters, in a fixed random order.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace tarabon::bench {

inline const std::vector<std::string>& TypedLines() {
    static const std::vector<std::string> typed = {
        "Привет!",
        "Как дела?",
        "Как тебя зовут?",
        "Кто ты такой?",
        "Мне кажется, ты прав",
        "Сегодня хорошая погода, не правда ли",
        "Ну ладно",
        "Спасибо, до свидания",
        "А что ты умеешь?",
        "Почему небо голубое?",
        "Я люблю читать книги по вечерам",
        "Чай или кофе",
        "Расскажи что-нибудь интересное",
        "Где ты живешь",
        "",
        "Hello, how are you?",
        "Что  такое любовь?",
        "Давай поговорим о погоде",
        "Ты понимаешь, о чем я говорю?",
        "Добрый день",
    };
    return typed;
}

inline std::string LongLine() {
    std::string line;
    while (line.size() < 2000) line += "длинная строка без единого ключевого слова, ";
    return line;
}

// The corpus's lines, one by one, without their line ends.
inline std::vector<std::string> CorpusLines(std::size_t count) {
    const std::vector<std::string>& typed = TypedLines();
    const std::string longLine = LongLine();
    std::mt19937 random(2026);
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back((random() % 200 == 0) ? longLine : typed[random() % typed.size()]);
    return lines;
}

// The corpus as a program reads it, each line ended by an LF.
inline std::string Corpus(std::size_t count) {
    std::string text;
    for (const std::string& line : CorpusLines(count)) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace tarabon::bench
