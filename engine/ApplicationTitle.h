#pragma once

#include <string>
#include <string_view>

// The application's title, from the running executable's full path: the file name after the last
// of the separators, cut at its first dot, every character after the first in lower case by the
// front end's own case mapping ("C:\Jeux\TORTUE.EXE" gives "Tortue", "Mon.Prog.exe" gives "Mon").
std::u16string ApplicationTitle(std::u16string_view path, std::u16string_view separators,
                                char32_t (*lowerCase)(char32_t));
