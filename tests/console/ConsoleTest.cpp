// tarabon-console driven as a script would drive it: input through a pipe.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

    ConsoleRun RunConsole(const std::string& input, const std::string& args = "") {
        {
            std::ofstream in(dir / "in", std::ios::binary);
            in.write(input.data(), static_cast<std::streamsize>(input.size()));
        }
        const std::string command = std::string("'") + TARABON_CONSOLE + "' " + args + " < '" +
                                    (dir / "in").string() + "' > '" + (dir / "out").string() + "' 2> '" +
                                    (dir / "err").string() + "'";
        const int status = std::system(command.c_str());
        ConsoleRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(dir / "out");
        run.err = ReadFile(dir / "err");
        return run;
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
    EXPECT_NE(help.out.find("Usage: tarabon-console"), std::string::npos);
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

}  // namespace
