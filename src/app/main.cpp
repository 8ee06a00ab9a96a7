#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("gc-client");
    QMainWindow w;
    w.setWindowTitle("Generic Charging");
    w.resize(1024, 700);
    w.show();
    return QApplication::exec();
}
