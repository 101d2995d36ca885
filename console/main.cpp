// tarabon-console: the conversation engine on standard input and output.
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ConsoleOptions.h"
#include "ConsoleSession.h"
#include "PhraseBase.h"
#include "Platform.h"
#include "RandomSource.h"

namespace {

using namespace tarabon::console;

constexpr const char* kProgram = "tarabon-console";

// One line on standard error. Nothing is left to say if that fails too.
void Complain(const std::string& message) {
    int error = 0;
    StandardSink(STDERR_FILENO)->Write(std::string(kProgram) + ": " + message + "\n", error);
}

// What --help and --version print; a lost write is an error like any other.
int Print(const std::string& text) {
    const std::unique_ptr<ByteSink> sink = StandardSink(STDOUT_FILENO);
    BlockWriter out(*sink);
    out.Append(text);
    if (out.Flush()) return 0;
    Complain(std::string("write error: ") + std::strerror(out.Error()));
    return 1;
}

int Converse(const ConsoleOptions& options) {
    tarabon::LoadPhraseBase();
    if (options.seed)
        tarabon::Random().Seed(*options.seed);
    else
        tarabon::Random().ReseedFromClock();

    SessionSettings settings;
    settings.explain = options.explain;
    settings.greet = AtTerminal();
    settings.explainInStep = OutputsMeet(STDOUT_FILENO, STDERR_FILENO);
    settings.explainIntoOutput = OutputsShared(STDOUT_FILENO, STDERR_FILENO);

    FileSource input(STDIN_FILENO);
    FileSink outFile(STDOUT_FILENO), errFile(STDERR_FILENO);
    Terminal terminal(kProgram, settings.greet, input, outFile, errFile);
    BlockWriter out(terminal.Out()), err(terminal.Err());
    const SessionOutcome outcome = RunSession(terminal.Lines(), out, err, settings);
    terminal.Close();  // an ending signal takes effect here
    switch (outcome.end) {
        case SessionOutcome::End::InputEnded:
            return 0;
        case SessionOutcome::End::ReadFailed:
            Complain(std::string("read error: ") + std::strerror(outcome.error));
            return 1;
        case SessionOutcome::End::WriteFailed:
            Complain(std::string("write error: ") + std::strerror(outcome.error));
            return 1;
        case SessionOutcome::End::ExplainFailed:
            Complain(std::string("write error on standard error: ") + std::strerror(outcome.error));
            return 1;
        case SessionOutcome::End::MemoryExhausted:
            break;
    }
    Complain("memory exhausted");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        TakeStandardStreams();
        const std::vector<std::string> args(argv + 1, argv + argc);
        const ParsedOptions parsed = ParseOptions(args);
        if (!parsed.error.empty()) {
            Complain(parsed.error + " (see 'tarabon-console --help')");
            return 2;
        }
        if (parsed.options.help) return Print(UsageText());
        if (parsed.options.version) return Print(std::string(kProgram) + " " + TARABON_VERSION + "\n");
        return Converse(parsed.options);
    } catch (const std::bad_alloc&) {
        Complain("memory exhausted");
    } catch (const std::exception& failure) {
        Complain(failure.what());
    }
    return 1;
}
