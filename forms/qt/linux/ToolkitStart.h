// What the toolkit is started with, and one line of the program's own when
// it cannot start: the display that can't be reached, or the platform plugin
// that won't load and why.
#pragma once

#include <QtGlobal>
#include <string>
#include <vector>

namespace forms::detail {

// The program's name and the window system, never the person's arguments
// (the program reads none), so Qt's own options (-style, -reverse,
// -qwindowtitle, ...) change nothing. Qt's environment variables still work,
// as on every Qt program.
struct ToolkitStart {
    std::vector<std::string> words;
    std::vector<char*> argv;
    int argc = 0;
    std::string display;   // what a failure to connect names
    std::string platform;  // the platform plugin Qt is asked for
    std::string name;      // what the program's own lines start with
};

// Meets the session's resource limits and sees to the settings Qt would
// act on badly (or ends the program in one line); chooses the display and
// the session bus. `program` is the program file as started, `name` the
// program's own name, which a failure's line starts with. Kept for the
// whole run: Qt keeps argc and argv.
ToolkitStart& PrepareToolkit(const char* program, const std::string& name);

// While the toolkit starts, its messages wait: if it can't start it ends
// with an abort and advice about reinstalling, where one line of ours says
// what is wrong. QT_DEBUG_PLUGINS=1 shows Qt's own messages too. Once it has
// started, they go out as they came, through the watch on the messages
// after which the program cannot go on.
class HeldStartMessages {
public:
    explicit HeldStartMessages(const ToolkitStart& start);
    ~HeldStartMessages();
    HeldStartMessages(const HeldStartMessages&) = delete;
    HeldStartMessages& operator=(const HeldStartMessages&) = delete;
};

}  // namespace forms::detail
