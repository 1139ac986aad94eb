// The yardstick of bench/startup.sh: the least a Qt Widgets program does to open a window of
// Ravinelle's size holding a line edit with the focus.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.setFixedSize(688, 470);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(304, 384, 281, 23);
    edit->setFocus();
    window.show();
    return app.exec();
}
