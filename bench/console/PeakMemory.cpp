// tarabon-console's peak resident memory on one huge line: a line of
// Cyrillic text with no keyword, from a file, output to /dev/null; the peak
// is the child's ru_maxrss, and its ratio to the line's size.
// Usage: console-peak-memory TARABON_CONSOLE [MEGABYTES]   (default 100)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TemporaryFile.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: console-peak-memory TARABON_CONSOLE [MEGABYTES]\n");
        return 2;
    }
    const long megabytes = argc > 2 ? std::atol(argv[2]) : 100;
    const std::size_t size = static_cast<std::size_t>(megabytes) * 1000 * 1000;

    const TemporaryFile file = MakeTemporaryFile("console-peak-memory", "tarabon-peak-memory");
    if (file.fd < 0) return 1;
    const int fd = file.fd;
    const char* path = file.path.c_str();
    const std::string words = "длинная строка без единого ключевого слова, ";
    std::string chunk;
    while (chunk.size() < (1 << 20)) chunk += words;
    bool written = true;
    for (std::size_t done = 0; written && done < size;) {
        std::size_t n = chunk.size() < size - done ? chunk.size() : size - done;
        // End on a whole character.
        while (n < chunk.size() && (static_cast<unsigned char>(chunk[n]) & 0xC0) == 0x80) --n;
        written = write(fd, chunk.data(), n) == static_cast<ssize_t>(n);
        done += n;
    }
    written = written && write(fd, "\n", 1) == 1;
    close(fd);
    if (!written) return 1;

    const pid_t child = fork();
    if (child == 0) {
        const int in = open(path, O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        execl(argv[1], argv[1], "--seed", "1", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    unlink(path);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "console-peak-memory: %s failed\n", argv[1]);
        return 1;
    }
    const double peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
    std::printf("one line of %ld MB: peak resident memory %.1f MB, %.2f times the line\n", megabytes,
                peak / 1e6, peak / static_cast<double>(size));
    return 0;
}
