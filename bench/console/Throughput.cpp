// tarabon-console against the leanest floor, whole process against whole
// process, in pairs: each pair runs the two one after the other on the same
// input, and the ratio is taken pair by pair, so that a machine whose speed
// drifts between pairs still gives a fair figure. One run of each is made
// first and not counted. Printed: each side's median time and the median,
// least and greatest of the pairs' ratios, for
//   - 200,000 and 2,000,000 lines, output to /dev/null and to a pipe, against
//     the lean floor and the plain stdio one;
//   - the same 200,000 lines in KOI8-R under a KOI8-R locale, against UTF-8;
//   - --explain with standard error on standard output's pipe, against the
//     run without --explain.
// Usage: console-throughput TARABON_CONSOLE FLOOR LEAN_FLOOR [PAIRS]
//        console-throughput --corpus LINES FILE   (writes the corpus, for counting instructions)
#include <fcntl.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Corpus.h"

extern char** environ;

#include "TemporaryFile.h"

namespace {

enum class Output { DevNull, Pipe };

struct Run {
    std::vector<std::string> args;  // the program first
    std::string input;              // a file
    Output output = Output::DevNull;
    bool errorsToOutput = false;           // 2>&1
    std::vector<std::string> environment;  // added to this one's
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "console-throughput: %s\n", what.c_str());
    std::exit(1);
}

double RunOnce(const Run& run) {
    int pipeEnds[2] = {-1, -1};
    if (run.output == Output::Pipe && pipe(pipeEnds) != 0) Fail("no pipe");
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    for (const std::string& added : run.environment) environment.push_back(added);
    std::vector<char*> argv, envp;
    for (const std::string& arg : run.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(run.input.c_str(), O_RDONLY);
        const int out = run.output == Output::Pipe ? pipeEnds[1] : open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        if (run.errorsToOutput) dup2(out, STDERR_FILENO);
        if (run.output == Output::Pipe) close(pipeEnds[0]);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (run.output == Output::Pipe) {
        // The reading end as a program that takes the output would be: it
        // reads everything, as fast as it comes.
        close(pipeEnds[1]);
        static char sink[1 << 16];
        while (read(pipeEnds[0], sink, sizeof sink) > 0) {
        }
        close(pipeEnds[0]);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(run.args[0] + " failed");
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A against B, `pairs` times, after one uncounted run of each.
void Pair(const char* title, const Run& a, const Run& b, int pairs) {
    RunOnce(a);
    RunOnce(b);
    std::vector<double> as, bs, ratios;
    for (int i = 0; i < pairs; ++i) {
        as.push_back(RunOnce(a));
        bs.push_back(RunOnce(b));
        ratios.push_back(as.back() / bs.back());
    }
    std::printf("%-58s %8.1f ms %8.1f ms   %5.2f (%4.2f-%4.2f)\n", title, Median(as) * 1e3, Median(bs) * 1e3,
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::fflush(stdout);
}

std::string WriteTemporary(const std::string& text) {
    TemporaryFile file = MakeTemporaryFile("console-throughput", "tarabon-throughput");
    if (file.fd < 0) std::exit(1);
    const int fd = file.fd;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!written) Fail("cannot write the corpus");
    return file.path;
}

std::string ToKoi8r(const std::string& utf8) {
    const iconv_t cd = iconv_open("KOI8-R", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) Fail("no KOI8-R converter");
    std::string out(utf8.size(), '\0');
    char* from = const_cast<char*>(utf8.data());
    std::size_t fromLeft = utf8.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    if (iconv(cd, &from, &fromLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) Fail("corpus not KOI8-R");
    iconv_close(cd);
    out.resize(out.size() - toLeft);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--corpus") == 0) {
        const std::string corpus = tarabon::bench::Corpus(static_cast<std::size_t>(std::atol(argv[2])));
        FILE* file = std::fopen(argv[3], "wb");
        return file != nullptr && std::fwrite(corpus.data(), 1, corpus.size(), file) == corpus.size() &&
                       std::fclose(file) == 0
                   ? 0
                   : 1;
    }
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: console-throughput TARABON_CONSOLE FLOOR LEAN_FLOOR [PAIRS]\n"
                     "       console-throughput --corpus LINES FILE\n");
        return 2;
    }
    const std::string console = argv[1], floor = argv[2], lean = argv[3];
    const int pairs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 11;

    const std::string small = tarabon::bench::Corpus(200000);
    const std::string large = tarabon::bench::Corpus(2000000);
    const std::string smallPath = WriteTemporary(small), largePath = WriteTemporary(large);
    const std::string koiPath = WriteTemporary(ToKoi8r(small));
    const char* given = std::getenv("TMPDIR");
    std::string folder = std::string(given != nullptr && *given != '\0' ? given : "/tmp") +
                         "/tarabon-throughput-locales-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) Fail("no temporary folder");
    const char* const locales = folder.c_str();
    const std::string localedef =
        std::string("localedef -i ru_RU -f KOI8-R ") + locales + "/ru_RU.KOI8-R 2>/dev/null";
    const bool koi = std::system(localedef.c_str()) == 0;

    std::printf("%zu and %zu lines (%.1f and %.1f MB), input from a file; %d pairs after one uncounted run\n",
                std::size_t{200000}, std::size_t{2000000}, static_cast<double>(small.size()) / 1e6,
                static_cast<double>(large.size()) / 1e6, pairs);
    std::printf("%-58s %11s %11s   %s\n", "A against B", "A", "B", "A/B, median (least-greatest)");
    const std::vector<std::string> seeded = {console, "--seed", "1"};
    for (const auto& [path, lines] : {std::pair{smallPath, "200,000"}, std::pair{largePath, "2,000,000"}})
        for (const Output output : {Output::DevNull, Output::Pipe}) {
            const char* to = output == Output::Pipe ? "a pipe" : "/dev/null";
            const Run a{seeded, path, output};
            Pair(("tarabon-console / lean floor, " + std::string(lines) + " lines to " + to).c_str(), a,
                 {{lean}, path, output}, pairs);
            Pair(("tarabon-console / stdio floor, " + std::string(lines) + " lines to " + to).c_str(), a,
                 {{floor}, path, output}, pairs);
        }
    if (koi) {
        Pair("KOI8-R / UTF-8, 200,000 lines to a pipe",
             {seeded,
              koiPath,
              Output::Pipe,
              false,
              {std::string("LOCPATH=") + locales, "LC_ALL=ru_RU.KOI8-R"}},
             {seeded, smallPath, Output::Pipe, false, {"LC_ALL=C.UTF-8"}}, pairs);
    } else {
        std::printf("KOI8-R: localedef made no locale, left out\n");
    }
    std::vector<std::string> explained = seeded;
    explained.push_back("--explain");
    Pair("--explain 2>&1 / without, 200,000 lines to a pipe", {explained, smallPath, Output::Pipe, true},
         {seeded, smallPath, Output::Pipe, true}, pairs);

    unlink(smallPath.c_str());
    unlink(largePath.c_str());
    unlink(koiPath.c_str());
    if (std::system((std::string("rm -rf ") + locales).c_str()) != 0) Fail("cannot remove the locales made");
    return 0;
}
