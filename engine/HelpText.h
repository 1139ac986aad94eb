#pragma once

#include <string>
#include <vector>

// The help window's text, in Windows-1252: eight lines, the command names in two columns that line
// up in a fixed-pitch font, the third line empty.
const std::vector<std::string>& HelpLines();

// The lines joined by lineEnd ("\n", or "\r\n" for a Windows edit box), none after the last.
std::string HelpText(const std::string& lineEnd);
