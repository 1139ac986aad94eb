/*
 * Builds both forms on the stack, shows the first, runs the application and returns its status, or
 * that of the failure report if an exception escapes.
 */
#include <exception>

#include <windows.h>

#include "Application.h"
#include "TForm1.h"
#include "TForm2.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    try {
        Application::Initialize(instance);
        TForm1 form1;
        // Set before form2 is built, so its constructor already finds Form1 pointing to a complete
        // object.
        Form1 = &form1;
        TForm2 form2;
        Form2 = &form2;
        ShowWindow(form1.Handle(), SW_SHOW);
        const int status = Application::Run();
        // Cleared while both forms still exist; they are destroyed on return, which would leave
        // the globals dangling.
        Form2 = nullptr;
        Form1 = nullptr;
        return status;
    } catch (const std::exception& failure) {
        return Application::ReportFatalFailure(&failure);
    } catch (...) {
        // Null marks a thrown object not derived from std::exception.
        return Application::ReportFatalFailure(nullptr);
    }
}
