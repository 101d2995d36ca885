// The floor for tarabon-console's throughput: read each line, write the
// person's line and one fixed answer line, match nothing. Plain stdio, fully
// buffered, as a small filter would be written.
#include <cstdio>
#include <cstdlib>

int main() {
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t length;
    static const char kAnswer[] = "Тарабон: Я думаю, многие разделяют эту точку зрения.\n";
    while ((length = getline(&line, &capacity, stdin)) > 0) {
        if (line[length - 1] == '\n') --length;
        if (length > 0 && line[length - 1] == '\r') --length;
        std::fputs("Человек: ", stdout);
        std::fwrite(line, 1, static_cast<std::size_t>(length), stdout);
        std::fputc('\n', stdout);
        std::fwrite(kAnswer, 1, sizeof kAnswer - 1, stdout);
    }
    std::free(line);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
