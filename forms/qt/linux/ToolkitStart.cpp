/*
 * Prepares the environment and the argument list before Qt is constructed, then keeps Qt's
 * messages back while it starts. PrepareToolkit must run first, since HeldStartMessages takes its
 * display, platform and name from the result; that object has to live across Qt's construction and
 * be destroyed after it. A fatal message in between ends the process with one line, while a normal
 * start replays the held messages and restores the environment.
 */
#include "qt/linux/ToolkitStart.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "qt/linux/Environment.h"
#include "qt/linux/PluginDiagnosis.h"
#include "qt/linux/ResourceLimits.h"
#include "qt/linux/SessionBus.h"
#include "qt/linux/ToolkitMessages.h"
#include "qt/linux/ToolkitSettings.h"

namespace forms::detail {

namespace {

// The name a failure's line starts with.
std::string& ProgramName() {
    static std::string name;
    return name;
}

[[noreturn]] void NoDisplay(const std::string& what) {
    std::fprintf(stderr, "%s: cannot open %s\n", ProgramName().c_str(), what.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// Qt's handler is a plain function without a context argument, so what Hold and FailToStart need
// is kept here.
std::string heldDisplay;
std::string heldPlatform;
QtMessageHandler previousHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>> held;

[[noreturn]] void FailToStart(const QString& last) {
    if (Environment("QT_DEBUG_PLUGINS")) {
        for (const auto& message : held)
            std::fprintf(stderr, "%s\n", message.second.toLocal8Bit().constData());
        std::fprintf(stderr, "%s\n", last.toLocal8Bit().constData());
    }
    bool found = false;
    const std::string failure = heldPlatform.empty() ? std::string() : PluginLoadFailure(heldPlatform, found);
    // The plugin is blamed when it was not found or has a load failure to report; found with an
    // empty failure means the display is at fault.
    if (!heldPlatform.empty() && (!found || !failure.empty())) {
        std::fprintf(stderr, "%s: cannot load Qt's platform plugin \"%s\": %s\n", ProgramName().c_str(),
                     heldPlatform.c_str(), found ? failure.c_str() : "it is not installed");
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The plugin loads: what failed is reaching the display.
    NoDisplay(heldDisplay);
}

// A fatal message has to end the run here, because Qt aborts once the handler returns from one.
void Hold(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) FailToStart(message);
    // Held no longer than the run can go on.
    EndIfTheRunCannotGoOn(message);
    held.emplace_back(type, message);
}

}  // namespace

ToolkitStart& PrepareToolkit(const char* program, const std::string& name) {
    static ToolkitStart start;
    const std::string file = program && *program ? program : !name.empty() ? name : "program";
    // With no name given, "/usr/bin/demo" becomes "demo"; without a slash, npos + 1 wraps to 0 and
    // the whole word stays.
    ProgramName() = !name.empty() ? name : file.substr(file.find_last_of('/') + 1);
    start.name = ProgramName();
    MeetResourceLimits(ProgramName());
    PrepareToolkitSettings(ProgramName());
    start.words = {file};
    if (const char* chosen = Environment("QT_QPA_PLATFORM")) {
        // The person's choice stands.
        start.display = std::string("a display (QT_QPA_PLATFORM=") + chosen + ")";
        const std::string named = chosen;
        // "wayland;xcb" gives "wayland" and "xcb:option" gives "xcb"; with neither separator the
        // whole value is kept.
        start.platform = named.substr(0, std::min(named.find(';'), named.find(':')));
    } else if (const char* x = Environment("DISPLAY")) {
        // An X display wins, Xwayland's too: there the window manager
        // places windows where they ask to be.
        start.words.insert(start.words.end(), {"-platform", "xcb"});
        start.display = std::string("the display ") + x;
        start.platform = "xcb";
    } else if (const char* wayland = Environment("WAYLAND_DISPLAY")) {
        start.words.insert(start.words.end(), {"-platform", "wayland"});
        start.display = std::string("the Wayland display ") + wayland;
        start.platform = "wayland";
    } else {
        NoDisplay("a display (DISPLAY and WAYLAND_DISPLAY are unset)");
    }
    ChooseSessionBus(ProgramName());
    start.argv.clear();
    // The pointers lead into the strings of words, so words must be complete by now and stay
    // unchanged afterwards. With "-platform xcb" argc is 3, and argv has a fourth, null entry that
    // is not counted.
    for (auto& word : start.words) start.argv.push_back(word.data());
    start.argv.push_back(nullptr);
    start.argc = static_cast<int>(start.words.size());
    return start;
}

HeldStartMessages::HeldStartMessages(const ToolkitStart& start) {
    heldDisplay = start.display;
    heldPlatform = start.platform;
    // The watch goes in before Hold, so that it becomes previousHandler and receives the replay.
    WatchToolkitMessages(start.name, start.display);
    previousHandler = qInstallMessageHandler(Hold);
}

HeldStartMessages::~HeldStartMessages() {
    // Hold must be out before the replay, or messages sent meanwhile would be added to the list
    // being walked.
    qInstallMessageHandler(previousHandler);
    const QMessageLogContext context;
    for (const auto& [type, message] : held) {
        if (previousHandler)
            previousHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
    held.clear();
    RestoreToolkitSettings();
}

}  // namespace forms::detail
