#include <gtest/gtest.h>

#include <cstdlib>
#include <ios>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <cxxabi.h>

#include "TypeName.h"

namespace Outer::Inner {
struct Failure { };
}  // namespace Outer::Inner

namespace {
struct Hidden { };
}  // namespace

namespace {

// What the ABI's own demangler makes of the name.
std::string Demangled(const char* mangled)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && readable ? readable : "(not demangled)";
    std::free(readable);
    return result;
}

TEST(TypeName, ReadAsTheAbisDemanglerReadsIt)
{
    const char* names[] = {
        typeid(std::out_of_range).name(),
        typeid(std::runtime_error).name(),
        typeid(std::ios_base::failure).name(),  // nested in a class; in std::__2 with libc++
        typeid(Outer::Inner::Failure).name(),
        typeid(Hidden).name(),  // the anonymous namespace
        typeid(int).name(),
        typeid(unsigned long long).name(),
        typeid(const char*).name(),
        typeid(char* const*).name(),
        typeid(char16_t).name(),
        "KPc",  // a const pointer: typeid drops the outer const
        "RKi",
        "OSt9exception",
        "PPN5Outer5Inner7FailureE",
        "NSt7__cxx1112basic_stringB5cxx11E",
        "6MarkedI1bE",  // templates
        "N1a1bIiPKcEE",
        "N1aIiE1bE",
        "1AILi3EE",
        "1AILin42EE",
        "1AIN1a1BIiEEiE",
        "N1aB1bB2cdE",
    };
    for (const char* name : names) EXPECT_EQ(ReadableTypeName(name), Demangled(name)) << name;
    // where the demanglers differ (GCC's writes "decltype(nullptr)"), as the source spells it
    EXPECT_EQ(ReadableTypeName(typeid(std::nullptr_t).name()), "std::nullptr_t");
}

TEST(TypeName, OtherFormsAndDamagedNamesAsGiven)
{
    const char* names[] = {
        typeid(std::vector<int>).name(),  // a template's argument repeated: its allocator's
        "6MarkedIS_I1bEE",
        "1AIE",
        "1AILj3EE",  // an integer of another type
        "1AILiE",
        "1AILi3",
        "Z4mainE5Local",  // a class local to a function
        "FivE",           // a function type
        "A3_i",           // an array
        "Ss",             // an abbreviation
        "N5OuterE_",
        "N5Outer",  // no end
        "NE",       // no name
        "NStE",
        "N1aBE",
        "5Abc",  // shorter than it says
        "05Abcde",
        "99999999999999999999999x",
        "St",
        "P",
        "Dx",
        "",
    };
    for (const char* name : names) EXPECT_EQ(ReadableTypeName(name), name) << name;
    EXPECT_EQ(ReadableTypeName(nullptr), "");
}

}  // namespace
