#pragma once

#include <QDir>
#include <QString>

// Runs the code with the given folder as the working directory, the sprite files' folder.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString& path) : previous_(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~WorkingDirectory() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};
