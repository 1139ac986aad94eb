// Writes the 37 sprite files Tortue000.bmp .. Tortue360.bmp into the given folder.
#include <cstdio>
#include <fstream>
#include <string>

#include "BmpWriter.h"
#include "SpriteMaker.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sprites OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Both ends count, so 0 and 360 each get a file of their own.
    for (int heading = 0; heading <= 360; heading += 10) {
        char name[32];
        std::snprintf(name, sizeof name, "Tortue%03d.bmp", heading);
        const std::string path = dir + "/" + name;
        const auto bytes = WriteBmp24(MakeSpritePicture(heading));
        // The folder must exist already: opening a file does not create it.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing writes out what is still buffered, so the test below catches a late write error
        // as well as a failed open; files already written stay.
        file.close();
        if (!file) {
            std::fprintf(stderr, "make_sprites: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
