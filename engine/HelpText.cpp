/*
 * Holds the help text as one list, built on the first call, and joins it on request.
 */
#include "HelpText.h"

const std::vector<std::string>& HelpLines()
{
    // The second line is split after \xE9 because the "e" that follows would be read as another
    // hex digit.
    static const std::vector<std::string> lines {
        "Les commandes Logo suivantes",
        "sont actuellement support\xE9"
        "es :",
        "",
        "        AV         RE",
        "        DR         GA",
        "        BC         LC",
        "        CT         MT",
        "        ORIGINE    VG",
    };
    return lines;
}

std::string HelpText(const std::string& lineEnd)
{
    const std::vector<std::string>& lines = HelpLines();
    std::string text = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) text += lineEnd + lines[i];
    return text;
}
