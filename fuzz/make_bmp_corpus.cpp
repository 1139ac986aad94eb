#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "drawing/BmpFixtures.h"

// Writes the BMP seed corpus into the given folder: the reader's test samples, one file each.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_bmp_corpus FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const BmpSample& sample : BmpSamples()) {
        const auto bytes = MakeBmp(SamplePicture(sample), sample.layout);
        std::ofstream out(folder / (std::string(sample.name) + ".bmp"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "make_bmp_corpus: cannot write " << sample.name << " into " << folder
                      << "\n";
            return 1;
        }
    }
    return 0;
}
