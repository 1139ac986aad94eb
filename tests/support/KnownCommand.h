#pragma once

#include <string>

// Whether the interpreter takes the line for one of its commands, whatever comes after the
// command's letters; a line it does not know is answered, never fails.
inline bool KnownCommand(std::string line)
{
    for (char& c : line)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (line == "ORIGINE" || line == "VG") return true;
    const std::string head = line.substr(0, 2);
    for (const char* command : {"AV", "RE", "DR", "GA", "BC", "LC", "CT", "MT"})
        if (head == command) return true;
    return false;
}
