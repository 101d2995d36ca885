// tarabon-console driven as a script would drive it: input through a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ConsoleRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarabon-console-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    ConsoleRun RunConsole(const std::string& input, const std::string& args = "",
                          const std::string& environment = "") {
        {
            std::ofstream in(dir / "in", std::ios::binary);
            in.write(input.data(), static_cast<std::streamsize>(input.size()));
        }
        const std::string command = environment + " '" + TARABON_CONSOLE + "' " + args + " < '" +
                                    (dir / "in").string() + "' > '" + (dir / "out").string() + "' 2> '" +
                                    (dir / "err").string() + "'";
        const int status = std::system(command.c_str());
        ConsoleRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(dir / "out");
        run.err = ReadFile(dir / "err");
        return run;
    }

    // `shell` under bash with $C the console, $O, $E and $RC files of this
    // test's own, `written` in $O first.
    int RunShell(const std::string& shell, const std::string& written = "") {
        {
            std::ofstream out(dir / "out", std::ios::binary);
            out.write(written.data(), static_cast<std::streamsize>(written.size()));
        }
        std::string quoted = "'";
        for (char ch : shell) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        quoted += "'";
        const std::string command = "C='" + std::string(TARABON_CONSOLE) + "' O='" + (dir / "out").string() +
                                    "' E='" + (dir / "err").string() + "' RC='" + (dir / "rc").string() +
                                    "' bash -c " + quoted;
        return std::system(command.c_str());
    }

    // The environment of a KOI8-R locale, made for this test.
    std::string KoiLocale() {
        const fs::path locales = dir / "locales";
        fs::create_directories(locales);
        if (!fs::exists(locales / "ru_RU.KOI8-R"))
            RunShell("localedef -i ru_RU -f KOI8-R \"" + (locales / "ru_RU.KOI8-R").string() +
                     "\" 2>/dev/null");
        EXPECT_TRUE(fs::exists(locales / "ru_RU.KOI8-R")) << "localedef made no KOI8-R locale";
        return "LOCPATH='" + locales.string() + "' LC_ALL=ru_RU.KOI8-R";
    }
    // `text` in the character set of `environment`, as UTF-8.
    std::string FromLocale(const std::string& environment, const std::string& text) {
        if (environment.find("KOI8-R") == std::string::npos) return text;
        RunShell("iconv -f KOI8-R -t UTF-8 \"$O\" >\"$O.back\"", text);
        return ReadFile(dir / "out.back");
    }

    fs::path dir;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start) + "<no line feed>");
    return lines;
}

TEST_F(ConsoleTest, AnswersEachLineWithThePersonsLineAndTheAnswerLine) {
    const ConsoleRun run = RunConsole("Привет!\nКак дела?\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "Человек: Привет!\n"
              "Тарабон: Очень приятно Вас видеть.\n"
              "Человек: Как дела?\n"
              "Тарабон: У меня все хорошо, а у Вас?\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(ConsoleTest, LineEndings) {
    struct Case {
        std::string input;
        std::vector<std::string> personLines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {"Человек: "}},
        {"\n\n", {"Человек: ", "Человек: "}},
        {"Привет\r\nПока", {"Человек: Привет", "Человек: Пока"}},
        {"Пока", {"Человек: Пока"}},
        {"два\r\r\n", {"Человек: два\r"}},
        {"a\rb\n", {"Человек: a\rb"}},
        {"  с пробелами  \n", {"Человек:   с пробелами  "}},
    };
    for (const auto& c : cases) {
        const ConsoleRun run = RunConsole(c.input, "--seed 1");
        EXPECT_EQ(run.exitCode, 0);
        const auto lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 2 * c.personLines.size()) << c.input;
        for (std::size_t i = 0; i < c.personLines.size(); ++i) {
            EXPECT_EQ(lines[2 * i], c.personLines[i]);
            EXPECT_EQ(lines[2 * i + 1].rfind("Тарабон: ", 0), 0u) << lines[2 * i + 1];
        }
    }
}

TEST_F(ConsoleTest, SeedReplaysTheSameConversation) {
    std::string input;
    for (int i = 0; i < 40; ++i) input += "Ну ладно\nА это?\n";
    const ConsoleRun first = RunConsole(input, "--seed 42");
    const ConsoleRun again = RunConsole(input, "--seed=42");
    const ConsoleRun other = RunConsole(input, "--seed 43");
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out, other.out);
}

TEST_F(ConsoleTest, ExplainTellsHowEachAnswerWasChosen) {
    const ConsoleRun run = RunConsole("Привет\nКто ты такой?\nНу\nНу?\n", "--explain --seed 5");
    EXPECT_EQ(run.exitCode, 0);
    const auto lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 4u) << run.err;
    EXPECT_EQ(lines[0], "keyword row 9 \"ПРИВЕТ\"");
    EXPECT_EQ(lines[1].rfind("question answer ", 0), 0u);
    EXPECT_NE(lines[1].find("keyword row 11 \"КТО ТЫ \" withdrawn"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("statement answer ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("question answer ", 0), 0u);
    EXPECT_EQ(lines[3].find("withdrawn"), std::string::npos);
    EXPECT_EQ(Lines(run.out).size(), 8u);
}

TEST_F(ConsoleTest, BadCommandLinesAreRefusedBeforeReadingAnything) {
    const std::string cases[] = {
        "--frobnicate",      "-x",      "--seed",      "--seed abc", "--seed -1",           "--seed +1",
        "--seed 4294967296", "--seed=", "--seed ' 1'", "extra",      "--explain --seed 1x",
    };
    for (const auto& args : cases) {
        const ConsoleRun run = RunConsole("Привет\n", args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        const auto lines = Lines(run.err);
        ASSERT_EQ(lines.size(), 1u) << args << ": " << run.err;
        EXPECT_EQ(lines[0].rfind("tarabon-console: ", 0), 0u) << lines[0];
    }
}

TEST_F(ConsoleTest, HelpAndVersion) {
    const ConsoleRun help = RunConsole("Привет\n", "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: tarabon-console [--seed N] [--explain] [--]\n"), std::string::npos);
    EXPECT_NE(help.out.find("--seed N"), std::string::npos);
    EXPECT_EQ(help.out.find("Человек:"), std::string::npos) << "help reads no input";

    const ConsoleRun version = RunConsole("", "--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("tarabon-console ") + TARABON_VERSION + "\n");
    EXPECT_EQ(RunConsole("", "4294967295 --seed 4294967295").exitCode, 2);
    EXPECT_EQ(RunConsole("", "--seed 4294967295").exitCode, 0);
}

TEST_F(ConsoleTest, HugeAndStrangeLinesAreAnsweredWhole) {
    const std::string huge(10 * 1024 * 1024, 'a');
    const char raw[] = "\0\x01\xFF\xD0 ты?\t🙂";
    const std::string strange(raw, sizeof raw - 1);
    const ConsoleRun run = RunConsole(huge + "\n" + strange + "\nПривет\n", "--seed 3");
    EXPECT_EQ(run.exitCode, 0);
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Человек: " + huge);
    EXPECT_EQ(lines[2], "Человек: " + strange);
    EXPECT_EQ(lines[5], "Тарабон: Очень приятно Вас видеть.");
}

// Every failure to read or write ends the run with one line and exit 1;
// options end at "--", and no operand is taken.
TEST_F(ConsoleTest, FailuresAndOperandsEndTheRunWithOneLineAndItsExitCode) {
    struct Case {
        std::string shell;  // $C is the console; its status goes to $RC
        int exitCode;
        std::string message;  // the one line on standard error; "" for none
    };
    const Case cases[] = {
        // SIGPIPE ignored, endless input: the first failed write ends it.
        {"trap '' PIPE; yes Привет | timeout 20 \"$C\" 2>\"$E\" | head -1 >/dev/null; echo ${PIPESTATUS[1]} "
         ">\"$RC\"",
         1, "tarabon-console: write error: Broken pipe"},
        {"echo Привет | \"$C\" >/dev/full 2>\"$E\"; echo $? >\"$RC\"", 1,
         "tarabon-console: write error: No space left on device"},
        {"\"$C\" --help >/dev/full 2>\"$E\"; echo $? >\"$RC\"", 1,
         "tarabon-console: write error: No space left on device"},
        {"\"$C\" --version >/dev/full 2>\"$E\"; echo $? >\"$RC\"", 1,
         "tarabon-console: write error: No space left on device"},
        // Nothing can be said where standard error itself is full.
        {"echo Привет | \"$C\" --explain >/dev/null 2>/dev/full; echo $? >\"$RC\"; : >\"$E\"", 1, ""},
        {"\"$C\" </ >/dev/null 2>\"$E\"; echo $? >\"$RC\"", 1, "tarabon-console: read error: Is a directory"},
        {"\"$C\" <&- >/dev/null 2>\"$E\"; echo $? >\"$RC\"", 1,
         "tarabon-console: read error: Bad file descriptor"},
        {"echo Привет | \"$C\" -- --seed 1 >/dev/null 2>\"$E\"; echo $? >\"$RC\"", 2,
         "tarabon-console: unexpected argument '--seed' (see 'tarabon-console --help')"},
        {"echo Привет | \"$C\" x >/dev/null 2>\"$E\"; echo $? >\"$RC\"", 2,
         "tarabon-console: unexpected argument 'x' (see 'tarabon-console --help')"},
        {"echo Привет | \"$C\" --seed 1 -- >/dev/null 2>\"$E\"; echo $? >\"$RC\"", 0, ""},
        // SIGPIPE at its default: the signal ends a filter, as it always has.
        {"yes Привет | \"$C\" 2>\"$E\" | head -1 >/dev/null; echo ${PIPESTATUS[1]} >\"$RC\"", 128 + SIGPIPE,
         ""},
    };
    // The case's text inside single quotes, each of its own quotes closed,
    // escaped and reopened.
    auto quoted = [](const std::string& text) {
        std::string out = "'";
        for (char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        return out + "'";
    };
    for (const auto& c : cases) {
        const std::string command = "C='" + std::string(TARABON_CONSOLE) + "' E='" + (dir / "err").string() +
                                    "' RC='" + (dir / "rc").string() + "' bash -c " + quoted(c.shell);
        ASSERT_EQ(std::system(command.c_str()), 0) << c.shell;
        EXPECT_EQ(std::stoi(ReadFile(dir / "rc")), c.exitCode) << c.shell;
        const std::string err = ReadFile(dir / "err");
        EXPECT_EQ(err, c.message.empty() ? "" : c.message + "\n") << c.shell;
    }
}

// Out of memory, the run ends with one line and exit 1, and what was
// answered before is written out; a line within twice its size of memory
// is answered whole. (The sanitizers reserve more than any such limit.)
TEST_F(ConsoleTest, MemoryRunsOutWithOneLineAndWhatWasAnsweredWritten) {
#ifdef TARABON_SANITIZED
    GTEST_SKIP() << "a memory limit cannot hold a sanitized program";
#endif
    struct Case {
        std::string shell;  // $C is the console; its status goes to $RC
        int exitCode;
        std::string err;
        std::string outStart;
        std::size_t outSize;  // 0: any
    };
    const Case cases[] = {
        {"ulimit -v 300000; { printf 'Привет\\n'; head -c 400M /dev/zero; } | \"$C\" >\"$O\" 2>\"$E\"; "
         "echo ${PIPESTATUS[1]} >\"$RC\"",
         1, "tarabon-console: memory exhausted\n", "Человек: Привет\nТарабон: Очень приятно Вас видеть.\n",
         0},
        {"ulimit -v 400000; head -c 150M /dev/zero | \"$C\" --seed 1 2>\"$E\" | "
         "{ head -c 17 >\"$O\"; cat >/dev/null; }; echo ${PIPESTATUS[1]} >\"$RC\"",
         0, "", std::string("Человек: \0", 17), 17},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(RunShell(c.shell), 0) << c.shell;
        EXPECT_EQ(std::stoi(ReadFile(dir / "rc")), c.exitCode) << c.shell;
        EXPECT_EQ(ReadFile(dir / "err"), c.err) << c.shell;
        const std::string out = ReadFile(dir / "out");
        EXPECT_EQ(out.substr(0, c.outStart.size()), c.outStart) << c.shell;
        if (c.outSize != 0) {
            EXPECT_EQ(out.size(), c.outSize) << c.shell;
        }
    }
}

// Out of memory under another character set, as under UTF-8, the output
// ends on the last say answered whole: a long line converted, answered and
// converted back, then nothing of the line that did not fit.
TEST_F(ConsoleTest, MemoryRunningOutEndsOnTheLastWholeSayInEveryLocale) {
#ifdef TARABON_SANITIZED
    GTEST_SKIP() << "a memory limit cannot hold a sanitized program";
#endif
    struct Case {
        std::string environment;
        std::string toLocale;  // a filter from UTF-8 into the locale's character set
    };
    const Case cases[] = {{"LC_ALL=C.UTF-8", "cat"}, {KoiLocale(), "iconv -t KOI8-R"}};
    for (const auto& [environment, toLocale] : cases) {
        const std::string shell =
            "ulimit -v 300000; { printf 'Привет\\n' | " + toLocale +
            "; head -c 40M /dev/zero | tr '\\0' 'a'; echo; head -c 400M /dev/zero; } | " + environment +
            " \"$C\" >\"$O\" 2>\"$E\"; echo ${PIPESTATUS[1]} >\"$RC\"";
        ASSERT_EQ(RunShell(shell), 0) << shell;
        EXPECT_EQ(std::stoi(ReadFile(dir / "rc")), 1) << environment;
        EXPECT_EQ(ReadFile(dir / "err"), "tarabon-console: memory exhausted\n") << environment;
        // The 40 MB line is answered; the 400 MB one leaves no trace.
        const std::string out = FromLocale(environment, ReadFile(dir / "out"));
        const std::vector<std::string> lines = Lines(out);
        ASSERT_EQ(lines.size(), 4u) << environment;
        EXPECT_EQ(lines[0] + "\n" + lines[1], "Человек: Привет\nТарабон: Очень приятно Вас видеть.");
        EXPECT_EQ(lines[2], "Человек: " + std::string(40 << 20, 'a')) << environment;
        EXPECT_TRUE(lines[3].starts_with("Тарабон: ")) << environment;
        EXPECT_EQ(out.back(), '\n') << environment;
    }
}

// A huge line under KOI8-R needs no more memory than the same text under
// UTF-8: a limit the one passes, the other passes too, answered.
TEST_F(ConsoleTest, AHugeLineInAnotherCharacterSetFitsWhereItFitsInUtf8) {
#ifdef TARABON_SANITIZED
    GTEST_SKIP() << "a memory limit cannot hold a sanitized program";
#endif
    // 36 MB of Cyrillic in UTF-8 (19 MB in KOI8-R), thanked at the end.
    ASSERT_EQ(
        RunShell("{ yes 'слово слово слово' | head -n 1000000 | tr '\\n' ' '; echo спасибо; } >\"$O.utf8\"; "
                 "iconv -t KOI8-R \"$O.utf8\" >\"$O.koi8\"; echo $? >\"$RC\""),
        0);
    ASSERT_EQ(std::stoi(ReadFile(dir / "rc")), 0);
    const std::string environments[] = {"LC_ALL=C.UTF-8", KoiLocale()};
    const std::string inputs[] = {"$O.utf8", "$O.koi8"};
    for (int i = 0; i < 2; ++i) {
        const std::string shell = "ulimit -v 150000; " + environments[i] + " \"$C\" <\"" + inputs[i] +
                                  "\" 2>\"$E\" | tail -c 100 >\"$O\"; echo ${PIPESTATUS[0]} >\"$RC\"";
        ASSERT_EQ(RunShell(shell), 0) << shell;
        EXPECT_EQ(std::stoi(ReadFile(dir / "rc")), 0) << environments[i] << ": " << ReadFile(dir / "err");
        const std::vector<std::string> lines = Lines(FromLocale(environments[i], ReadFile(dir / "out")));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Тарабон: На здоровье!") << environments[i];
    }
}

// With --explain the explanations go in large blocks wherever the two
// streams go: into the output's own block after each answer where both reach
// one file or pipe, so that each stands right after its say.
TEST_F(ConsoleTest, ExplanationsGoInBlocksAndInOrderWhereBothStreamsMeet) {
    struct Case {
        std::string redirections;
        bool meet;
    };
    const Case cases[] = {
        {">\"$O\" 2>\"$E\"", false},
        {">\"$O\" 2>&1", true},
        {"2>&1 | cat >\"$O\"", true},
        {"2>\"$E\" | cat >\"$O\"", false},
    };
    for (const auto& c : cases) {
        // LeakSanitizer cannot run under strace.
        const std::string shell =
            "export ASAN_OPTIONS=detect_leaks=0; seq 2000 | strace -f -qq -e trace=write -o \"$O.trace\" "
            "\"$C\" --explain --seed 3 " +
            c.redirections + "; echo $? >\"$RC\"";
        ASSERT_EQ(RunShell(shell), 0) << shell;
        EXPECT_EQ(std::stoi(ReadFile(dir / "rc")), 0) << shell;
        const std::string trace = ReadFile(dir / "out.trace");
        const auto writes = static_cast<std::size_t>(std::count(trace.begin(), trace.end(), '\n'));
        EXPECT_LE(writes, 20u) << c.redirections;
        if (!c.meet) continue;
        const std::vector<std::string> lines = Lines(ReadFile(dir / "out"));
        ASSERT_EQ(lines.size(), 3u * 2000) << c.redirections;
        for (std::size_t say = 0; say < 2000; ++say) {
            ASSERT_EQ(lines[3 * say], "Человек: " + std::to_string(say + 1)) << c.redirections;
            ASSERT_TRUE(lines[3 * say + 1].starts_with("Тарабон: ")) << c.redirections;
            ASSERT_TRUE(lines[3 * say + 2].starts_with("statement answer ")) << c.redirections;
        }
    }
}

// Under a locale whose character set is another, lines are read from it and
// written in it; under UTF-8 and under the C locale bytes pass unchanged.
TEST_F(ConsoleTest, FollowsTheLocalesCharacterSet) {
    const fs::path locales = dir / "locales";
    fs::create_directories(locales);
    ASSERT_EQ(RunShell("localedef -i ru_RU -f KOI8-R \"" + (locales / "ru_RU.KOI8-R").string() +
                       "\" 2>/dev/null; echo $? >\"$RC\""),
              0);
    ASSERT_TRUE(fs::exists(locales / "ru_RU.KOI8-R")) << "localedef made no KOI8-R locale";
    // "Привет!" and "Ну, ладно" in KOI8-R.
    const std::string koi8 = "\xF0\xD2\xC9\xD7\xC5\xD4!\n\xEE\xD5, \xCC\xC1\xC4\xCE\xCF\n";
    const std::string environment = "LOCPATH='" + locales.string() + "' LC_ALL=ru_RU.KOI8-R";
    const ConsoleRun koi = RunConsole(koi8, "--seed 2", environment);
    const ConsoleRun utf = RunConsole("Привет!\nНу, ладно\n", "--seed 2", "LC_ALL=C.UTF-8");
    EXPECT_EQ(koi.exitCode, 0);
    EXPECT_EQ(utf.exitCode, 0);
    EXPECT_EQ(RunShell("iconv -f KOI8-R -t UTF-8 \"$O\" >\"$O.utf8\"; echo $? >\"$RC\"", koi.out), 0);
    EXPECT_EQ(ReadFile(dir / "out.utf8"), utf.out);
    EXPECT_EQ(koi.out.substr(0, 9), "\xFE\xC5\xCC\xCF\xD7\xC5\xCB: ") << "the prefix in KOI8-R";

    // Bytes that are not UTF-8 pass as they are under UTF-8 and under C.
    const char raw[] = "\xFF\xD0 привет \x80\n\xF0\xD2\xC9\n";
    const std::string mixed(raw, sizeof raw - 1);
    const ConsoleRun c = RunConsole(mixed, "--seed 9", "LC_ALL=C");
    const ConsoleRun posix = RunConsole(mixed, "--seed 9", "LC_ALL=POSIX");
    const ConsoleRun utf8 = RunConsole(mixed, "--seed 9", "LC_ALL=C.UTF-8");
    EXPECT_EQ(c.out, utf8.out);
    EXPECT_EQ(posix.out, utf8.out);
    EXPECT_EQ(Lines(c.out)[0], "Человек: \xFF\xD0 привет \x80");
    // Under KOI8-R every byte is a letter, and comes back as it went in.
    const ConsoleRun back = RunConsole(mixed, "--seed 9", environment);
    EXPECT_EQ(Lines(back.out)[0].substr(9), "\xFF\xD0 привет \x80");
}

// A program that talks to the console line by line gets both lines of each
// say before it writes the next line.
TEST_F(ConsoleTest, ACoprocessGetsEachAnswerBeforeItWritesTheNextLine) {
    int toConsole[2], fromConsole[2];
    ASSERT_EQ(pipe(toConsole), 0);
    ASSERT_EQ(pipe(fromConsole), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(toConsole[0], STDIN_FILENO);
        dup2(fromConsole[1], STDOUT_FILENO);
        for (const int fd : {toConsole[0], toConsole[1], fromConsole[0], fromConsole[1]}) close(fd);
        execl(TARABON_CONSOLE, TARABON_CONSOLE, "--seed", "7", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toConsole[0]);
    close(fromConsole[1]);
    std::string pending;
    const auto readLine = [&]() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pending.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{fromConsole[0], POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t got = read(fromConsole[0], buffer, sizeof buffer);
            if (got <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t end = pending.find('\n');
        if (end == std::string::npos) return std::string("<no line>");
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        return line;
    };
    const std::pair<std::string, std::string> says[] = {
        {"Привет", "Тарабон: Очень приятно Вас видеть."},
        {"Как дела?", "Тарабон: У меня все хорошо, а у Вас?"},
        {"Спасибо", "Тарабон: На здоровье!"},
    };
    for (const auto& [line, answer] : says) {
        const std::string typed = line + "\n";
        ASSERT_EQ(write(toConsole[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        EXPECT_EQ(readLine(), "Человек: " + line);
        EXPECT_EQ(readLine(), answer);
    }
    close(toConsole[1]);
    int status = 0;
    waitpid(child, &status, 0);
    close(fromConsole[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
