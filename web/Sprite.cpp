#include "Sprite.h"

#include "PageFolder.h"

void Sprite::LoadFromFile(const std::string& fileName)
{
    model_.LoadFromBytes(fileName, ReadFromPageFolder(fileName));
}
