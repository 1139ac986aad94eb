/*
 * Checks that FromWindows1252 and ToWindows1252 undo each other over all 256 byte values, that
 * chosen characters map to their known bytes in both directions, and that a character with no byte
 * becomes one question mark.
 */
#include <QTest>

#include "Windows1252.h"

class Windows1252Test : public QObject {
    Q_OBJECT

private slots:
    void everyByteSurvivesTheRoundTrip()
    {
        std::string all;
        for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
        const QString text = FromWindows1252(all);
        // Size 256 means that each byte gives one UTF-16 unit, including byte 0 and the five
        // values Windows-1252 leaves undefined.
        QCOMPARE(text.size(), 256);
        QCOMPARE(ToWindows1252(text), all);
    }

    void charactersMapAsWindowsDoes()
    {
        // Ex\xE9 is split from cuter because the hex escape would otherwise take the c as another
        // digit.
        const struct {
            std::string bytes;
            QString text;
        } rows[] = {
            {"Crayon baiss\xE9", QStringLiteral("Crayon baiss\u00e9")},
            {"Ex\xE9"
             "cuter",
             QStringLiteral("Ex\u00e9cuter")},
            {"\x80", QStringLiteral("\u20ac")},
            {"\x9F", QStringLiteral("\u0178")},
            {"\x85\x96", QStringLiteral("\u2026\u2013")},
            {"\xA0\xFF", QStringLiteral("\u00a0\u00ff")},
        };
        for (const auto& row : rows) {
            QCOMPARE(FromWindows1252(row.bytes), row.text);
            QCOMPARE(ToWindows1252(row.text), row.bytes);
        }
    }

    void charactersOutsideBecomeOneQuestionMarkEach()
    {
        QCOMPARE(ToWindows1252(QStringLiteral("a\u0142b")), std::string("a?b"));
        QCOMPARE(ToWindows1252(QStringLiteral("\U0001F422x")),
                 std::string("?x"));                                        // a surrogate pair
        QCOMPARE(ToWindows1252(QString(QChar(0xD800))), std::string("?"));  // a lone surrogate
    }
};

QTEST_GUILESS_MAIN(Windows1252Test)
#include "Windows1252_test.moc"
