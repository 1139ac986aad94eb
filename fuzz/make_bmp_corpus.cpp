/*
 * Collects named BMP byte images in one list, the samples encoded by MakeBmp first and the
 * ready-made large ones after them, then saves each as NAME.bmp and stops at the first that fails.
 */
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "drawing/BmpFixtures.h"

namespace {

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // one test covers both.
    return static_cast<bool>(out);
}

}  // namespace

// Writes the BMP seed corpus into the given folder: the reader's test samples, one file each, and
// headers that declare large pictures.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_bmp_corpus FOLDER\n";
        // Exit code 2 means wrong usage, 1 a file that could not be written.
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // A folder that already exists is no error.
    std::filesystem::create_directories(folder);
    std::vector<BmpSeed> seeds;
    for (const BmpSample& sample : BmpSamples())
        seeds.push_back({sample.name, MakeBmp(SamplePicture(sample), sample.layout)});
    const std::vector<BmpSeed>& large = LargePictureSeeds();
    seeds.insert(seeds.end(), large.begin(), large.end());
    for (const BmpSeed& seed : seeds) {
        if (!Write(folder / (std::string(seed.name) + ".bmp"), seed.bytes)) {
            std::cerr << "make_bmp_corpus: cannot write " << seed.name << " into " << folder
                      << "\n";
            return 1;
        }
    }
    return 0;
}
