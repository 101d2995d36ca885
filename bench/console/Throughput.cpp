// tarabon-console against two floor programs on the same 200,000 lines, side
// by side: each is run in turn, several times, input from a file and output
// to /dev/null; the medians and the ratios to each floor are printed.
// Usage: console-throughput TARABON_CONSOLE FLOOR LEAN_FLOOR [RUNS]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "TemporaryFile.h"

namespace {

// Typed lines, questions, keyword lines and a few long ones.
std::string Corpus(std::size_t lines) {
    const std::vector<std::string> typed = {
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
    std::string longLine;
    while (longLine.size() < 2000) longLine += "длинная строка без единого ключевого слова, ";
    std::mt19937 random(2026);
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        text += (random() % 200 == 0) ? longLine : typed[random() % typed.size()];
        text += '\n';
    }
    return text;
}

double RunOnce(const std::string& program, const std::string& input) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        execl(program.c_str(), program.c_str(), "--seed", "1", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "console-throughput: %s failed\n", program.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: console-throughput TARABON_CONSOLE FLOOR LEAN_FLOOR [RUNS]\n");
        return 2;
    }
    const std::string console = argv[1], floor = argv[2], lean = argv[3];
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 11;
    constexpr std::size_t kLines = 200000;

    const TemporaryFile file = MakeTemporaryFile("console-throughput", "tarabon-throughput");
    if (file.fd < 0) return 1;
    const int fd = file.fd;
    const char* path = file.path.c_str();
    const std::string corpus = Corpus(kLines);
    const bool written = write(fd, corpus.data(), corpus.size()) == static_cast<ssize_t>(corpus.size());
    close(fd);
    if (!written) return 1;

    std::vector<double> consoleTimes, floorTimes, leanTimes;
    for (int i = 0; i < runs; ++i) {
        floorTimes.push_back(RunOnce(floor, path));
        leanTimes.push_back(RunOnce(lean, path));
        consoleTimes.push_back(RunOnce(console, path));
    }
    unlink(path);
    const double c = Median(consoleTimes), f = Median(floorTimes), l = Median(leanTimes);
    std::printf("%zu lines (%.1f MB), median of %d runs, output to /dev/null\n", kLines,
                static_cast<double>(corpus.size()) / 1e6, runs);
    std::printf("stdio floor (getline, fwrite):        %7.1f ms\n", f * 1e3);
    std::printf("lean floor (read, memchr, 64 KiB):    %7.1f ms\n", l * 1e3);
    std::printf("tarabon-console:                      %7.1f ms\n", c * 1e3);
    std::printf("ratio to the stdio floor:             %7.2f\n", c / f);
    std::printf("ratio to the lean floor:              %7.2f\n", c / l);
    return 0;
}
