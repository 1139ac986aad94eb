#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The page's own folder on its server, where the turtle pictures lie beside index.html.

// Reads the file of that bare name anew, past any cache, while the caller waits. Throws
// EFOpenError "Cannot open file <name>" when the server does not give it (missing, refused, no
// connection) or when the name is not a bare file name.
std::vector<std::uint8_t> ReadFromPageFolder(const std::string& fileName);
