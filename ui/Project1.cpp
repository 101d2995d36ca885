// The program's entry: the application object, its title, the three windows
// in their order, and the event loop until the program is told to end.
#include "Forms.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

using namespace forms;

int main(int argc, char* argv[]) {
    // Lives until the windows are gone.
    TApplication application(argc, argv, {.Name = "tarabon", .DesktopEntry = "org.example.tarabon"});
    Application->Initialize();
    Application->Title = "Тарабон. Программа-собеседник";
    Application->CreateForm(Nobody);
    Application->CreateForm(AboutTB);
    Application->CreateForm(HelpTB);
    Application->Run();
    return 0;
}
