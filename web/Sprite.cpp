#include "Sprite.h"

#include "PageFolder.h"

void Sprite::LoadFromFile(const std::string& fileName)
{
    PageFile file(fileName);  // the command waits here for the server's bytes, as they are read
    model_.LoadFromSource(fileName, file);
}
