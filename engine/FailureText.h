#pragma once

#include <cstdint>
#include <exception>
#include <string>

// The texts with which the windows report failures, the same for every front end.

// The message of a failure: the program's own, "Out of memory" for an allocation, else what().
std::string FailureMessage(const std::exception& failure);

// The kind of a failure as the last-resort report names it: the program's own kind, EOutOfMemory
// for an allocation, else the type's readable name (std::runtime_error). Given null inside a
// handler of something that is not a std::exception, the thrown type's name (int); "Exception"
// when no type can be had.
std::string FailureKind(const std::exception* failure);

// The error box text: the message, and "." when its last byte lies above "." (46).
std::string FailureText(const std::string& message);

// The message of a picture the system refused to make, with the system's error code and its text
// for it: "Win32 Error.  Code: <code>.", a line feed, the text less its trailing blanks, line ends
// and periods.
std::string Win32ErrorMessage(unsigned long code, const std::string& systemText);

// The last-resort report: "Exception <kind> in module <module> at <address>.", the address in at
// least 8 upper-case hex digits, then the message on a line of its own, ending with a period.
std::string FatalFailureText(const std::string& kind, const std::string& module,
                             std::uintptr_t address, const std::string& message);
