/*
 * Builds the texts of failure reports. FailureKind and FailureMessage test in the same order: the
 * program's own Exception, then std::bad_alloc, then what the standard type itself offers. The
 * other functions build their text from their arguments alone.
 */
#include "FailureText.h"

#include <new>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define RAVINELLE_ITANIUM_ABI 1
#endif

#include "Failure.h"
#include "TypeName.h"

std::string FailureKind(const std::exception* failure)
{
    if (!failure) {
// Emscripten's exceptions of JavaScript (3.1.6) keep no type of the failure being handled.
#if defined(RAVINELLE_ITANIUM_ABI) && !defined(__EMSCRIPTEN__)
        if (const std::type_info* type = abi::__cxa_current_exception_type())
            return ReadableTypeName(type->name());
#endif
        return "Exception";
    }
    if (const auto* e = dynamic_cast<const Exception*>(failure)) return e->Kind();
    if (dynamic_cast<const std::bad_alloc*>(failure)) return "EOutOfMemory";
    // std::exception is polymorphic, so typeid of the dereferenced pointer names the thrown type
    // and not the base.
    return ReadableTypeName(typeid(*failure).name());
}

std::string FailureMessage(const std::exception& failure)
{
    if (const auto* e = dynamic_cast<const Exception*>(&failure)) return e->Message();
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return "Out of memory";
    return failure.what();
}

std::string FailureText(const std::string& message)
{
    // The cast matters for accented letters: 0xE9 is negative in a signed char and would get no
    // period. An ending such as "!" or ")" lies below "." and stays as it is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

std::string FatalFailureText(const std::string& kind, const std::string& module,
                             std::uintptr_t address, const std::string& message)
{
    std::string digits;  // in upper case, at least 8 of them
    std::uintptr_t rest = address;
    // Digits go in from the lowest up; zeros fill to eight, so 0x1A2B becomes 00001A2B, and larger
    // addresses simply run longer.
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[rest & 0xF]);
        rest >>= 4;
    } while (rest != 0 || digits.size() < 8);
    std::string text =
        "Exception " + kind + " in module " + module + " at " + digits + ".\n" + message;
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
