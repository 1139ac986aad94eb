/*
 * Turns a mangled type name into readable text by recursive descent over a single cursor.
 * ReadableTypeName makes a Reader for one string; Whole starts at Type, which handles built-in
 * codes itself and hands pointers, references, nested names and class names to the other methods,
 * which call back into Type for what they enclose. An empty optional from any step is passed
 * straight up without rewinding the cursor, and the caller then gets the mangled text back
 * unchanged.
 */
#include "TypeName.h"

#include <optional>
#include <string_view>

namespace {

// Null means the letter is no built-in code, and Type then goes on to the compound forms.
const char* BuiltinName(char code)
{
    switch (code) {
    case 'v': return "void";
    case 'w': return "wchar_t";
    case 'b': return "bool";
    case 'c': return "char";
    case 'a': return "signed char";
    case 'h': return "unsigned char";
    case 's': return "short";
    case 't': return "unsigned short";
    case 'i': return "int";
    case 'j': return "unsigned int";
    case 'l': return "long";
    case 'm': return "unsigned long";
    case 'x': return "long long";
    case 'y': return "unsigned long long";
    case 'n': return "__int128";
    case 'o': return "unsigned __int128";
    case 'f': return "float";
    case 'd': return "double";
    case 'e': return "long double";
    case 'g': return "__float128";
    default: return nullptr;
    }
}

const char* ExtendedBuiltinName(char code)  // after "D"
{
    switch (code) {
    case 'n': return "std::nullptr_t";
    case 's': return "char16_t";
    case 'i': return "char32_t";
    case 'u': return "char8_t";
    default: return nullptr;
    }
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) { }

    std::optional<std::string> Whole()
    {
        std::optional<std::string> type = Type();
        // Text left over after a complete type means the form was not understood, so a half-read
        // name is rejected: "ix" is not reported as "int".
        if (!type || at_ != text_.size()) return std::nullopt;
        return type;
    }

private:
    bool Take(char c)
    {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }

    bool TakeStd()  // "St": ::std
    {
        // substr throws when its start is past the end; at_ is never more than the text's size, so
        // at the end this just compares an empty view.
        if (text_.substr(at_, 2) != "St") return false;
        at_ += 2;
        return true;
    }

    std::optional<std::string> Type()
    {
        if (at_ >= text_.size()) return std::nullopt;
        const char code = text_[at_];
        if (const char* builtin = BuiltinName(code)) {
            ++at_;
            return builtin;
        }
        switch (code) {
        case 'D':
            if (at_ + 1 < text_.size()) {
                if (const char* builtin = ExtendedBuiltinName(text_[at_ + 1])) {
                    at_ += 2;
                    return builtin;
                }
            }
            return std::nullopt;
        case 'P': return Suffixed("*");
        case 'R': return Suffixed("&");
        case 'O': return Suffixed("&&");
        case 'K': return Suffixed(" const");
        case 'N': return Nested();
        case 'S': {  // every S but "St" is a substitution or an abbreviation
            if (!TakeStd()) return std::nullopt;
            std::optional<std::string> name = Name();
            if (!name) return std::nullopt;
            return "std::" + *name;
        }
        default: return Name();
        }
    }

    std::optional<std::string> Suffixed(const char* suffix)
    {
        // Steps over the code letter that Type has looked at but not consumed. The suffix is added
        // once the inner type is read, so the innermost comes first: "PKc" gives "char", "char
        // const", then "char const*".
        ++at_;
        std::optional<std::string> type = Type();
        if (!type) return std::nullopt;
        return *type + suffix;
    }

    // "N" components "E": the scopes from the outermost, "St" first for ::std.
    std::optional<std::string> Nested()
    {
        ++at_;
        std::string name = TakeStd() ? "std" : "";
        while (!Take('E')) {
            std::optional<std::string> part = Name();
            if (!part) return std::nullopt;
            name += name.empty() ? *part : "::" + *part;
        }
        // "NE" and "NStE" close without naming a type.
        if (name.empty() || name == "std") return std::nullopt;
        return name;
    }

    // A name and its template's arguments, if any: "I" the arguments "E", each a type or an
    // integer ("Li3E", "Lin3E"). The arguments that repeat an earlier part ("S_") are not read.
    std::optional<std::string> Name()
    {
        std::optional<std::string> name = SourceName();
        if (!name || !Take('I')) return name;
        std::string arguments;
        while (!Take('E')) {
            // An argument without "L" is a full type, so templates nest through Type and Name.
            std::optional<std::string> argument = Take('L') ? Integer() : Type();
            if (!argument) return std::nullopt;
            arguments += arguments.empty() ? *argument : ", " + *argument;
        }
        if (arguments.empty()) return std::nullopt;
        // "A<B<int> >", as the demangler writes it
        return *name + "<" + arguments + (arguments.back() == '>' ? " >" : ">");
    }

    // After "L": an int's value, "n" for minus, then "E".
    std::optional<std::string> Integer()
    {
        if (!Take('i')) return std::nullopt;
        std::string value = Take('n') ? "-" : "";
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        if (at_ == start || !Take('E')) return std::nullopt;
        // at_ is already past the "E", hence the 1 taken off: "in3E" after the "L" gives "-3".
        return value + std::string(text_.substr(start, at_ - 1 - start));
    }

    // The name's length in decimal, then the name, then its ABI tags: "B5cxx11" is [abi:cxx11].
    std::optional<std::string> SourceName()
    {
        std::optional<std::string_view> name = Identifier();
        if (!name) return std::nullopt;
        // Compares the prefix alone, since more characters may follow: "N12_GLOBAL__N_13FooE"
        // becomes "(anonymous namespace)::Foo".
        std::string read =
            name->substr(0, 10) == "_GLOBAL__N" ? "(anonymous namespace)" : std::string(*name);
        while (Take('B')) {
            const std::optional<std::string_view> tag = Identifier();
            if (!tag) return std::nullopt;
            read += "[abi:" + std::string(*tag) + "]";
        }
        return read;
    }

    std::optional<std::string_view> Identifier()
    {
        std::size_t length = 0;
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            length = length * 10 + static_cast<std::size_t>(text_[at_] - '0');
            // Checked at each digit, so a long run of digits is refused before length can
            // overflow.
            if (length > text_.size()) return std::nullopt;
            ++at_;
        }
        // Refuses a missing number, a leading zero and a length beyond the remaining text. An
        // accepted identifier therefore has at least one character, which lets Nested take an
        // empty name to mean that no component has been read yet.
        if (at_ == start || text_[start] == '0' || length > text_.size() - at_) return std::nullopt;
        const std::string_view name = text_.substr(at_, length);
        at_ += length;
        return name;
    }

    // A view of the caller's characters, which must outlive the Reader; the finished name is a
    // string of its own.
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::string ReadableTypeName(const char* mangled)
{
    if (!mangled) return {};
    return Reader(mangled).Whole().value_or(mangled);
}
