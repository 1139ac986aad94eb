#pragma once

#include <string>

#include "SpriteModel.h"
#include "Targets.h"

// The sprite T1 as the interpreter drives it in the page: the shared model, its pictures read from
// the page's folder at every load.
class Sprite : public SpriteTarget {
public:
    explicit Sprite(SpriteModel& model) : model_(model) { }

    void SetLeft(std::int32_t left) override { model_.SetLeft(left); }
    void SetTop(std::int32_t top) override { model_.SetTop(top); }
    void SetVisible(bool visible) override { model_.SetVisible(visible); }
    // The file from the server, read as the desktop reads the file and as far as the picture
    // needs: the reader's failures are the desktop's. Throws before anything changes, and the
    // sprite keeps its picture.
    void LoadFromFile(const std::string& fileName) override;

private:
    SpriteModel& model_;
};
