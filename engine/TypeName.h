#pragma once

#include <string>

// A type's name as the compilers of the Itanium C++ ABI give it (std::type_info::name(), e.g.
// "St12out_of_range", "N9Ravinelle5ErrorE", "PKc"), as its source spells it and as the ABI's own
// demangler writes it: "std::out_of_range", "Ravinelle::Error", "char const*". Read are the types
// that are thrown: classes at namespace scope, nested names, the anonymous namespace, ABI tags,
// templates of types and integers, the built-in types, with pointers, references and const. Any
// other form (a template argument that repeats an earlier part, local classes, functions, arrays)
// comes back as given, as does a damaged name. Short on purpose: the ABI's whole demangler is a
// third of the page's program.
std::string ReadableTypeName(const char* mangled);
