#pragma once

#include <QFont>

// DejaVu stand-ins for the Windows fonts, shared by both windows. The program's texts are
// Windows-1252, which needs no shaping: the glyphs are placed side by side at their advances,
// without kerning, as the system the program comes from draws them.
QFont WindowFont();    // "MS Sans Serif", the windows' and the buttons' font
QFont SystemFont();    // "System", bold: text 16 pixels high
QFont FixedsysFont();  // "Fixedsys": fixed pitch, text 15 pixels high
