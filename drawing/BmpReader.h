#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Bitmap.h"

// Decodes a whole Windows BMP file held in memory. Zero bytes give an empty picture. Throws
// EReadError, EInvalidGraphic (see the .cpp for the limits on what a header may ask for).
Bitmap ReadBmp(const std::uint8_t* data, std::size_t size);

// Opens the named file (relative names from the working directory), reads it whole and decodes
// it. Throws EFOpenError "Cannot open file <name>" when it cannot be opened for reading.
Bitmap LoadBmpFile(const std::string& fileName);
