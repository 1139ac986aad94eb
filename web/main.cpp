#include <exception>

#include "Application.h"
#include "Events.h"
#include "TForm1.h"
#include "TForm2.h"

// Makes the main window, then the help window, and hands the page its events; the browser's
// event loop runs the program from then on, so both windows live until the page goes.
int main()
{
    try {
        ConnectEvents();  // first: a failure's box closes with its keys and its button
        Form1 = new TForm1();
        Form2 = new TForm2();
    } catch (const std::exception& failure) {
        Application::ReportFatalFailure(&failure);
    }
    return 0;
}
