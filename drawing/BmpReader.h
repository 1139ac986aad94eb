#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Bitmap.h"
#include "ByteSource.h"

class PictureLimits;

// Decodes a whole Windows BMP file held in memory. Zero bytes give an empty picture. Throws
// EReadError, EInvalidGraphic (see the .cpp for the limits on what a header may ask for), and
// whatever limits throws for a picture the window cannot hold, before its pixels are allocated.
// The time taken grows with the bytes in the data, not with the size a header claims.
Bitmap ReadBmp(const std::uint8_t* data, std::size_t size, const PictureLimits* limits = nullptr);

// Decodes a BMP file from its start, reading only its headers, its colour table and as much of
// its pixel data as the picture uses (never more than its rows, for uncompressed pixels). Throws
// as the one above does.
Bitmap ReadBmp(ByteSource& in, const PictureLimits* limits = nullptr);

// Opens the named file (relative names from the working directory) and decodes it from there, as
// far as its picture needs. Throws EFOpenError "Cannot open file <name>" when it cannot be opened
// for reading or is not a regular file.
Bitmap LoadBmpFile(const std::string& fileName, const PictureLimits* limits = nullptr);
