// The toolkit's floor shown, for start-up against it.
#include <QApplication>

#include "BareWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow bare;
    bare.window.show();
    return app.exec();
}
