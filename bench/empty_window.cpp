// The yardstick of examview's start-up: a Qt window of the same size with nothing in it, or,
// given --label, with one line of text, which brings up the font system as any text does.

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.resize(711, 375);
    if (label) {
        new QLabel(QStringLiteral("Регистрационный номер:"), &window);
    }
    window.show();
    return application.exec();
}
