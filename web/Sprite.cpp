#include "Sprite.h"

#include <cstdio>
#include <unistd.h>

#include "Failure.h"
#include "PageFolder.h"

namespace {

// The file in the program's own memory file system, under its bare name, for as long as it is
// read.
class WorkingCopy {
public:
    WorkingCopy(const std::string& name, const std::vector<std::uint8_t>& bytes) : name_(name)
    {
        std::FILE* file = std::fopen(name.c_str(), "wb");
        if (!file) throw EOutOfMemory("Out of memory");
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        std::fclose(file);
        if (!written) {
            unlink(name.c_str());
            throw EOutOfMemory("Out of memory");
        }
    }
    ~WorkingCopy() { unlink(name_.c_str()); }
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

private:
    std::string name_;
};

}  // namespace

void Sprite::LoadFromFile(const std::string& fileName)
{
    const WorkingCopy copy(fileName, ReadFromPageFolder(fileName));
    model_.LoadFromFile(fileName);
}
