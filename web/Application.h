#pragma once

#include <exception>
#include <functional>
#include <string>

// The page as an application: its title, the one catch point around every event that reaches the
// program, the error box, and the end of the program.
namespace Application {

// The application title, from the loader script's file name as a desktop program's comes from its
// executable's: "ravinelle.js" gives "ravinelle".
std::string Title();

// Runs one event's handling; a failure is reported in the error box, and the page then goes on.
// Whatever the handling changed is painted afterwards, as once the event loop has it back. An event
// that comes while a command waits for the server (PageFolder::Waiting) is not handled.
void Deliver(const std::function<void()>& handling);

// Shows the modal error box with the failure's text; returns at once, the page staying modal
// until the box is closed (Enter, Space, Escape or its OK button).
void ReportFailure(const std::exception& failure);
void ReportFailure(const std::string& message);  // Windows-1252
bool ErrorBoxOpen();
void CloseErrorBox();

// The last-resort report, for a failure outside every event: the box captioned "Application
// Error", after which the program ends.
void ReportFatalFailure(const std::exception* failure);

// Ends the program: its windows go, the page says that it has ended, and a reload starts it again.
void Terminate();
bool Terminated();

}  // namespace Application
