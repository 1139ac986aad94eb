// The yardstick of bench/startup.sh: the least a Qt Widgets program does to open a window of
// Ravinelle's size, at its place, holding a line edit with the focus where Ravinelle has its
// command line (so that the pointer, at the centre of a new screen, lies over neither).
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include "Layout.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    const FormLayout& form = Form1Layout::kForm;
    const LayoutRect& line = Form1Layout::kEdit1.rect;
    window.setFixedSize(form.clientWidth, form.clientHeight);
    window.move(form.left, form.top);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(line.left, line.top, line.width, line.height);
    edit->setFocus();
    window.show();
    return QApplication::exec();
}
