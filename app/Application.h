#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include <QApplication>

// The application object: the title from the executable's name, the icon, and the program's one
// catch point, around the delivery of every event, which reports a failure in an error box.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* e) override;

    // "TORTUE.EXE" -> "Tortue": after the last "/", up to the first dot, the rest lower-cased.
    static QString TitleFromExecutable(const QString& path);

    // Shows the message (Windows-1252) in a modal error box captioned with the application
    // title, and returns when the box is closed. Raises nothing.
    static void ReportFailure(const std::string& message);
    static void ReportFailure(const std::exception& failure);

    // The report of a failure outside every catch point (failure is null when it is not a
    // std::exception); returns the exit status 1.
    static int ReportFatalFailure(const std::exception* failure);
};
