// The program's entry: the application object, its title, the three windows
// in their order, and the event loop until the program is told to end.
#include "Forms.h"
#include "ProgramIcon.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

using namespace forms;

int main(int argc, char* argv[]) {
    const TProgramIdentity program{
        .Name = "tarabon", .DesktopEntry = "org.example.tarabon", .Icon = ProgramIcon};
    try {
        TApplication application(argc, argv, program);  // lives until the windows are gone
        Application->Initialize();
        Application->Title = "Тарабон. Программа-собеседник";
        Application->CreateForm(Nobody);
        Application->CreateForm(AboutTB);
        Application->CreateForm(HelpTB);
        Application->Run();
    } catch (...) {
        // A failure outside the event loop ends the program, told in one
        // line, never by an abort.
        ReportFailure(program);
        return 1;
    }
    return 0;
}
