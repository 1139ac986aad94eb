#include "FailureText.h"

#include <cstdio>
#include <new>

#include "Failure.h"

std::string FailureMessage(const std::exception& failure)
{
    if (const auto* e = dynamic_cast<const Exception*>(&failure)) return e->Message();
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return "Out of memory";
    return failure.what();
}

std::string FailureText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

std::string FatalFailureText(const std::string& kind, const std::string& module,
                             std::uintptr_t address, const std::string& message)
{
    char head[512];
    std::snprintf(head, sizeof head, "Exception %s in module %s at %08llX.\n", kind.c_str(),
                  module.c_str(), static_cast<unsigned long long>(address));
    std::string text = head + message;
    if (!message.empty() && message.back() != '.') text += '.';
    return text;
}

std::string Win32ErrorMessage(unsigned long code, const std::string& systemText)
{
    std::string text = systemText;
    while (
        !text.empty()
        && (text.back() == ' ' || text.back() == '.' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return "Win32 Error.  Code: " + std::to_string(code) + ".\n" + text;
}
