// The bare Qt Widgets program of startup_bare.cpp with one label in its window: the yardstick of the
// module and launcher start-ups. A window that shows any text loads the fonts and shapes the text,
// which every window of the suite does and the empty window does not.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(632, 426);
    QLabel label(QStringLiteral("Dossier de départ :"), &window);
    label.move(8, 8);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
