/*
 * Checks how a failure is turned into text for the user: its message, the name of its kind, and
 * the last-resort text that joins both with a module and an address. The message goes through the
 * same closing-period rule whether it is shown alone or inside the last-resort text. The kind
 * comes from the exception passed in or, when that is null, from the one being handled at the
 * time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#include "Failure.h"
#include "FailureText.h"

namespace {

// The last byte decides: a period is added only when its unsigned code is above 46, the code of
// the period itself. So "a/" (47) gains one, while a closing quote (39), parenthesis (41), hyphen
// (45) or blank (32) does not. \xE9 counts as 233; compared as a signed char it would be negative
// and lose its period. An empty message stays empty.
TEST(FailureText, PeriodAddedAfterBytesAboveThePeriod)
{
    const struct {
        std::string message;
        std::string text;
    } rows[] = {
        {"Stream read error", "Stream read error."},  // a letter
        {"Code: 5", "Code: 5."},                      // a digit
        {"Crayon lev\xE9", "Crayon lev\xE9."},        // above 127, compared unsigned
        {"a/", "a/."},                                // 47, the first code above "."
        {"Done.", "Done."},
        {"trailing ", "trailing "},
        {"'10 '", "'10 '"},
        {"(x)", "(x)"},
        {"a-", "a-"},
        {"", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(FailureText(row.message), row.text) << row.message;
}

// The address is padded to eight upper-case hex digits and grows beyond that when needed: 0x1A2B
// gives 00001A2B, 0x123456789A keeps all ten. An empty message leaves the text ending at the line
// break, with no period.
TEST(FailureText, LastResortTextNamesKindModuleAndAddress)
{
    const struct {
        const char* kind;
        const char* module;
        unsigned long long address;
        const char* message;
        const char* text;
    } rows[] = {
        {"EOutOfMemory", "ravinelle", 0x1A2B, "Out of memory",
         "Exception EOutOfMemory in module ravinelle at 00001A2B.\nOut of memory."},
        {"EFOpenError", "ravinelle", 0, "ends with blank ",
         "Exception EFOpenError in module ravinelle at 00000000.\nends with blank ."},
        {"EReadError", "r", 0, "Done.", "Exception EReadError in module r at 00000000.\nDone."},
        {"E", "r", 0, "", "Exception E in module r at 00000000.\n"},
        {"E", "r", 0xFFFFFFFF, "x", "Exception E in module r at FFFFFFFF.\nx."},
        {"E", "r", 0x123456789A, "x", "Exception E in module r at 123456789A.\nx."},
    };
    for (const auto& row : rows) {
        // Where pointers have 32 bits the cast below would cut the ten-digit address, so that row
        // is skipped.
        if (sizeof(std::uintptr_t) < 8 && row.address > 0xFFFFFFFF) continue;
        EXPECT_EQ(FatalFailureText(row.kind, row.module, static_cast<std::uintptr_t>(row.address),
                                   row.message),
                  row.text);
    }
    // However long the kind and the module's name, the whole message follows them.
    const std::string kind(600, 'K'), module(600, 'm');
    EXPECT_EQ(FatalFailureText(kind, module, 1, "Lost"),
              "Exception " + kind + " in module " + module + " at 00000001.\nLost.");
}

TEST(FailureText, MessageOfEachKindOfFailure)
{
    EXPECT_EQ(FailureMessage(EConvertError("'1o' is not a valid integer value")),
              "'1o' is not a valid integer value");
    // The text for a failed allocation is fixed here, since what() of std::bad_alloc differs
    // between standard libraries.
    EXPECT_EQ(FailureMessage(std::bad_alloc()), "Out of memory");
    EXPECT_EQ(FailureMessage(std::runtime_error("other")), "other");
}

TEST(FailureText, KindOfEachFailure)
{
    const EConvertError convert("x");
    const std::bad_alloc allocation;
    const std::runtime_error other("other");
    const std::out_of_range range("range");
    const struct {
        const std::exception* failure;
        const char* kind;
    } rows[] = {
        {&convert, "EConvertError"},
        {&allocation, "EOutOfMemory"},  // the allocation's, named as the program's own
        {&other, "std::runtime_error"},
        {&range, "std::out_of_range"},
        {nullptr, "Exception"},  // outside every handler: no type to name
    };
    // These calls run outside any handler, so the null row has no current exception to fall back
    // on and yields the plain "Exception".
    for (const auto& row : rows) EXPECT_EQ(FailureKind(row.failure), row.kind);
}

// With a null pointer inside a handler, the name comes from the exception in flight, which is how
// a thrown int can still be named.
TEST(FailureText, KindOfWhatIsNotAStdException)
{
    struct Stray { };
    try {
        throw 42;
    } catch (...) {
        EXPECT_EQ(FailureKind(nullptr), "int");
    }
    try {
        throw Stray {};
    } catch (...) {
        // Stray is local to this test, so its full name may also carry the enclosing function;
        // only the part that is certain is looked for.
        EXPECT_NE(FailureKind(nullptr).find("Stray"), std::string::npos);
    }
}

}  // namespace
