// tarabon-console's peak resident memory on one huge line of Cyrillic text
// with no keyword, from a file, output to /dev/null, under a UTF-8 locale and
// under KOI8-R and CP1251 ones (made with localedef): the same text each
// time, in the locale's character set. The peak is the child's ru_maxrss;
// printed with its ratio to the line as read and to the line in UTF-8.
// Usage: console-peak-memory TARABON_CONSOLE [MEGABYTES]   (default 100, of UTF-8)
#include <fcntl.h>
#include <iconv.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TemporaryFile.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "console-peak-memory: %s\n", what.c_str());
    std::exit(1);
}

// A megabyte or so of the text, in whole words: the line is this over and
// over, so it converts the same piece by piece.
std::string Piece() {
    const std::string words = "длинная строка без единого ключевого слова, ";
    std::string piece;
    while (piece.size() < (1 << 20)) piece += words;
    return piece;
}

// The piece in `charset`.
std::string Converted(const std::string& utf8, const char* charset) {
    const iconv_t cd = iconv_open(charset, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) Fail(std::string("no converter to ") + charset);
    std::string out(utf8.size(), '\0');
    char* from = const_cast<char*>(utf8.data());
    std::size_t fromLeft = utf8.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    if (iconv(cd, &from, &fromLeft, &to, &toLeft) == static_cast<std::size_t>(-1))
        Fail(std::string("the text is not all ") + charset);
    iconv_close(cd);
    out.resize(out.size() - toLeft);
    return out;
}

// A file of one line: `piece` `times` over, and an LF. The line is never
// held whole here: what the parent holds counts in its child's peak.
std::string Written(const std::string& piece, std::size_t times) {
    TemporaryFile file = MakeTemporaryFile("console-peak-memory", "tarabon-peak-memory");
    if (file.fd < 0) std::exit(1);
    const int fd = file.fd;
    bool written = true;
    for (std::size_t i = 0; written && i < times; ++i)
        written = write(fd, piece.data(), piece.size()) == static_cast<ssize_t>(piece.size());
    written = written && write(fd, "\n", 1) == 1;
    close(fd);
    if (!written) Fail("cannot write the line");
    return file.path;
}

// The child's peak resident memory, in bytes.
double Peak(const char* console, const std::string& input, const std::vector<std::string>& environment) {
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        execl(console, console, "--seed", "1", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(std::string(console) + " failed");
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: console-peak-memory TARABON_CONSOLE [MEGABYTES]\n");
        return 2;
    }
    const long megabytes = argc > 2 ? std::atol(argv[2]) : 100;
    const std::string utf8 = Piece();
    const std::size_t times = static_cast<std::size_t>(megabytes) * 1000 * 1000 / utf8.size();
    const double utf8Size = static_cast<double>(times * utf8.size());

    const char* given = std::getenv("TMPDIR");
    std::string folder = std::string(given != nullptr && *given != '\0' ? given : "/tmp") +
                         "/tarabon-peak-memory-locales-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) Fail("no temporary folder");
    const char* const locales = folder.c_str();
    struct Case {
        const char* locale;
        const char* charset;  // nullptr: UTF-8
    };
    const Case cases[] = {{"C.UTF-8", nullptr}, {"ru_RU.KOI8-R", "KOI8-R"}, {"ru_RU.CP1251", "CP1251"}};
    std::printf("one line of %.1f MB of Cyrillic text in UTF-8, read in each locale's character set\n",
                utf8Size / 1e6);
    for (const Case& c : cases) {
        std::vector<std::string> environment = {std::string("LC_ALL=") + c.locale};
        if (c.charset != nullptr) {
            const std::string made = std::string("localedef -i ru_RU -f ") + c.charset + " " + locales + "/" +
                                     c.locale + " 2>/dev/null";
            if (std::system(made.c_str()) != 0) {
                std::printf("%-13s localedef made no locale, left out\n", c.locale);
                continue;
            }
            environment.push_back(std::string("LOCPATH=") + locales);
        }
        const std::string piece = c.charset != nullptr ? Converted(utf8, c.charset) : utf8;
        const std::string path = Written(piece, times);
        const double size = static_cast<double>(times * piece.size());
        const double peak = Peak(argv[1], path, environment);
        unlink(path.c_str());
        std::printf(
            "%-13s the line %6.1f MB as read: peak %6.1f MB, %.2f times the line as read, %.2f times it in "
            "UTF-8\n",
            c.locale, size / 1e6, peak / 1e6, peak / size, peak / utf8Size);
        std::fflush(stdout);
    }
    if (std::system((std::string("rm -rf ") + locales).c_str()) != 0) Fail("cannot remove the locales made");
    return 0;
}
