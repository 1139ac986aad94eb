#include "FailureText.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define RAVINELLE_ITANIUM_ABI 1
#endif

#include "Failure.h"

namespace {

// The type's name as its source spells it; the compilers without <cxxabi.h> give that already.
std::string ReadableName(const std::type_info& type)
{
#ifdef RAVINELLE_ITANIUM_ABI
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return result;
#else
    return type.name();
#endif
}

}  // namespace

std::string FailureKind(const std::exception* failure)
{
    if (!failure) {
// Emscripten's exceptions of JavaScript (3.1.6) keep no type of the failure being handled.
#if defined(RAVINELLE_ITANIUM_ABI) && !defined(__EMSCRIPTEN__)
        if (const std::type_info* type = abi::__cxa_current_exception_type())
            return ReadableName(*type);
#endif
        return "Exception";
    }
    if (const auto* e = dynamic_cast<const Exception*>(failure)) return e->Kind();
    if (dynamic_cast<const std::bad_alloc*>(failure)) return "EOutOfMemory";
    return ReadableName(typeid(*failure));
}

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
