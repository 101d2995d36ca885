/*
 * Stands in Qt's message chain once installed: each message is first checked for an opening after
 * which the run must end, then the warnings about a runtime folder kept unmade are dropped, and
 * the rest go to the handler that was there before. The check is a function of its own because the
 * start's holding handler needs it too.
 */
#include "qt/linux/ToolkitMessages.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "qt/linux/ToolkitSettings.h"

namespace forms::detail {

namespace {

std::string programName;
std::string displayName;
QtMessageHandler passOn = nullptr;

// _Exit runs no destructors or exit handlers, which could block when called from inside Qt's own
// message call.
[[noreturn]] void End(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), why.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

void EndIfTheRunCannotGoOn(const QString& message) {
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        // Qt adds the system's reason in brackets.
        const qsizetype open = message.indexOf(QLatin1Char('('));
        // "... error (No resources)" gives "No resources"; without a bracket the reason stays
        // empty and the line ends after "started".
        const QString reason = open < 0 ? QString() : message.mid(open + 1).remove(QLatin1Char(')'));
        End("a thread it needs could not be started" +
            (reason.isEmpty() ? "" : " (" + reason.toStdString() + ")"));
    }
    if (message.startsWith(QLatin1String("The X11 connection broke")))
        End("the display " + displayName + " went away");
}

namespace {

void Watch(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    EndIfTheRunCannotGoOn(message);
    // The folder that was kept from being made, as Qt tells it.
    if (RuntimeFolderKeptUnmade() && message.startsWith(QLatin1String("QStandardPaths: ")) &&
        (message.contains(QLatin1String("XDG_RUNTIME_DIR not set")) ||
         message.contains(QLatin1String("error creating runtime directory"))))
        return;
    if (passOn) {
        passOn(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

}  // namespace

void WatchToolkitMessages(const std::string& program, const std::string& display) {
    programName = program;
    const char* x = std::getenv("DISPLAY");
    displayName = x && *x ? x : display;
    // Call this once: a second call would get Watch back as the earlier handler, and Watch would
    // call itself without end.
    passOn = qInstallMessageHandler(Watch);
}

}  // namespace forms::detail
