#include "shell/ui/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("gc-client");
    // Start-up returns without a main window when the sign-in was given up or start-up failed.
    if (!Startup::Main()) return 0;
    return QApplication::exec();
}
