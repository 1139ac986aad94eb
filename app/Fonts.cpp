#include "Fonts.h"

QFont WindowFont()
{  // "MS Sans Serif" 8 pt: text 13 pixels high
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont SystemFont()
{  // "System", bold: text 16 pixels high
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont FixedsysFont()
{  // "Fixedsys": fixed pitch, text 15 pixels high
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(13);
    font.setStyleHint(QFont::TypeWriter);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}
