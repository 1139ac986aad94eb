// The yardstick of bench/startup.sh: the least a Qt Widgets program does to open a window of
// Ravinelle's size, at its place, holding a line edit with the focus where Ravinelle has its
// command line (so that the pointer, at the centre of a new screen, lies over neither).
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.setFixedSize(688, 470);
    window.move(216, 238);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(304, 384, 281, 23);
    edit->setFocus();
    window.show();
    return QApplication::exec();
}
