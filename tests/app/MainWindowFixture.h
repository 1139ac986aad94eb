#pragma once

#include <QRgb>
#include <QString>
#include <QTest>

#include "CommandEdit.h"
#include "TForm1.h"
#include "TForm2.h"
#include "Turtle.h"

constexpr QRgb kBlackPixel = 0xFF000000u;  // as a grab of the window shows them
constexpr QRgb kWhitePixel = 0xFFFFFFFFu;

// The main window and its help window, made afresh for each test as the program makes them, with a
// fresh turtle; the test class calls OpenWindows() from init() and CloseWindows() from cleanup().
class MainWindowFixture {
protected:
    TForm1* form = nullptr;
    TForm2* help = nullptr;

    void OpenWindows()
    {
        Tortue = Turtle {};
        form = new TForm1;
        Form1 = form;
        help = new TForm2(form);
        Form2 = help;
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

    void CloseWindows()
    {
        delete help;
        delete form;
        Form2 = nullptr;
        Form1 = nullptr;
    }

    // Types the line into the command line and presses Enter.
    void Type(const QString& line)
    {
        QTest::keyClicks(form->Edit1, line);
        QTest::keyClick(form->Edit1, Qt::Key_Return);
    }
};
