#include "Pictures.h"

// Each XPM file is a C array of strings, named after the picture.
#include "BBCLOSE.xpm"
#include "BBHELP.xpm"
#include "MAINICON.xpm"

QImage Pictures::MainIcon()
{
    return QImage(MAINICON);
}

QImage Pictures::CloseStrip()
{
    return QImage(BBCLOSE);
}

QImage Pictures::HelpStrip()
{
    return QImage(BBHELP);
}
