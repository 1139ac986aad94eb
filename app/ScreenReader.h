#pragma once

class QString;
class QWidget;

// Tells a screen reader, without interrupting it and without moving the focus, a text that the
// window shows only as a picture: the turtle's new state after a command.
namespace ScreenReader {

// Says text where the pupil is: on the control that has the focus in window, if any.
void Announce(QWidget* window, const QString& text);

}  // namespace ScreenReader
