/*
 * Makes the application, then both windows, and runs the event loop; its status, or the one
 * ReportFatalFailure gives, is the exit code.
 */
#include <exception>

#include "Application.h"
#include "QtTranslation.h"
#include "TForm1.h"
#include "TForm2.h"

int main(int argc, char** argv)
{
    try {
        Application app(argc, argv);
        InstallQtTranslation();
        // Nested, so that these failures are reported while app still exists.
        try {
            TForm1 form1;
            Form1 = &form1;
            TForm2 form2(&form1);
            Form2 = &form2;
            form1.show();
            const int status = Application::exec();
            // Cleared while both windows still exist: they are destroyed on return.
            Form2 = nullptr;
            Form1 = nullptr;
            return status;
        } catch (const std::exception& failure) {
            return Application::ReportFatalFailure(&failure);
        } catch (...) {
            return Application::ReportFatalFailure(nullptr);
        }
    } catch (const std::exception& failure) {  // the application object itself could not be made
        return Application::ReportFatalFailure(&failure);
    }
}
