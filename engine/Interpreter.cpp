/*
 * Executes the line typed in the command edit. InterpreteLigne upper-cases a copy and picks a
 * handler, which changes the turtle first, then brings the surface, the sprite and the labels into
 * line with it, and clears the edit last. The turtle is thus the source of the positions and
 * captions shown after a move or a turn. StartTurtle sets the starting position, and
 * TurtleDescription puts the state into words.
 */
#include "Interpreter.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>
#include <string_view>

#include "Convert.h"
#include "Turtle.h"

namespace {

// "<prefix><decimal text of value>"; short enough to stay in the string's own buffer.
std::string Caption(std::string_view prefix, std::int32_t value)
{
    // A value takes at most 11 characters ("-2147483648"), so the prefix may have up to 21; copy
    // does not check the buffer's size. to_chars adds no terminator, hence the explicit length.
    char text[32];
    const std::size_t length = prefix.copy(text, prefix.size());
    const char* end = std::to_chars(text + length, text + sizeof text, value).ptr;
    return std::string(text, static_cast<std::size_t>(end - text));
}

void UpperCase(std::string& line)
{
    for (char& c : line) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

// What follows the command's two letters and the character after them.
std::string_view Argument(std::string_view line)
{
    // The character at index 2 is skipped whatever it is: "AV 50" gives "50", but "AV50" gives
    // "0". The min keeps substr from throwing on a bare "AV", whose empty argument StrToInt then
    // refuses.
    return line.substr(std::min<std::size_t>(3, line.size()));
}

// ORIGINE, and VG when clear is set.
void GoHome(Turtle& turtle, InterpreterTargets& t, bool clear)
{
    const std::int32_t w = t.surface.Width();
    const std::int32_t h = t.surface.Height();
    const Point rest = Turtle::SpritePosAtRest(w, h);
    t.sprite.SetLeft(rest.x);
    t.sprite.SetTop(rest.y);
    // Must come before DrawingPoint, so that home is worked out from the reset turtle.
    turtle.Reset();
    const Point home = turtle.DrawingPoint(w, h);
    t.surface.MoveTo(home.x, home.y);
    if (clear) t.surface.Clear();
    t.sprite.LoadFromFile("Tortue000.bmp");
    t.labelCap.SetCaption("Cap: 0");
    t.labelX.SetCaption("X: 0");
    t.labelY.SetCaption("Y: 0");
    t.edit.SetText("");
}

void Move(Turtle& turtle, InterpreterTargets& t, std::string_view line, bool forward)
{
    // Parsed before anything changes: a bad number throws out of here with the turtle, the drawing
    // and the typed line untouched.
    const std::int32_t n = StrToInt(Argument(line));
    if (forward)
        turtle.MoveForward(n);
    else
        turtle.MoveBack(n);
    const std::int32_t w = t.surface.Width();
    const std::int32_t h = t.surface.Height();
    const Point to = turtle.DrawingPoint(w, h);
    // LineTo gets only the end point, so the surface's own position has to follow the turtle even
    // with the pen up; otherwise the next line would start from an old place.
    if (turtle.CrayonBaisse)
        t.surface.LineTo(to.x, to.y);
    else
        t.surface.MoveTo(to.x, to.y);
    const Point sprite = turtle.SpritePosAfterMove(w, h);
    t.sprite.SetLeft(sprite.x);
    t.sprite.SetTop(sprite.y);
    t.labelX.SetCaption(Caption("X : ", turtle.X));
    t.labelY.SetCaption(Caption("Y : ", turtle.Y));
    t.edit.SetText("");
}

void Turn(Turtle& turtle, InterpreterTargets& t, std::string_view line, bool right)
{
    const std::int32_t n = StrToInt(Argument(line));
    if (right)
        turtle.TurnRight(n);
    else
        turtle.TurnLeft(n);
    t.labelCap.SetCaption(Caption("Cap: ", turtle.Cap));
    // Follows the turn and precedes the load, which takes its file name from NomImage.
    turtle.ChooseSpritePicture();
    t.sprite.LoadFromFile(turtle.NomImage);
    t.edit.SetText("");
}

void SetPen(Turtle& turtle, InterpreterTargets& t, bool down)
{
    turtle.SetPen(down);
    t.labelCrayon.SetCaption(down ? "Crayon baiss\xE9" : "Crayon lev\xE9");
    t.edit.SetText("");
}

void ShowSprite(InterpreterTargets& t, bool visible)
{
    t.sprite.SetVisible(visible);
    t.edit.SetText("");
}

void AnswerUnknown(InterpreterTargets& t)
{
    t.edit.SetText("Commande non reconnue");
    t.edit.SetSelStart(0);
    // The length of what the command line now holds, so that the whole answer is selected.
    const std::size_t length = t.edit.Text().size();
    // The clamp keeps the conversion to int in range.
    t.edit.SetSelLength(static_cast<int>(std::min<std::size_t>(length, INT_MAX)));
}

}  // namespace

void InterpreteLigne(Turtle& turtle, InterpreterTargets& targets)
{
    std::string line = targets.edit.Text();
    UpperCase(line);

    // These two need the whole line to match: "ORIGINE " with a trailing blank falls through to
    // "OR", which is unknown.
    if (line == "ORIGINE") return GoHome(turtle, targets, false);
    if (line == "VG") return GoHome(turtle, targets, true);

    // A view into line, which must stay alive and unchanged while it is used. Two letters decide,
    // so "BCX" acts as "BC"; an empty line gives an empty command and the unknown answer.
    const std::string_view command = std::string_view(line).substr(0, 2);
    if (command == "AV") return Move(turtle, targets, line, true);
    if (command == "RE") return Move(turtle, targets, line, false);
    if (command == "DR") return Turn(turtle, targets, line, true);
    if (command == "GA") return Turn(turtle, targets, line, false);
    if (command == "BC") return SetPen(turtle, targets, true);
    if (command == "LC") return SetPen(turtle, targets, false);
    if (command == "CT") return ShowSprite(targets, false);
    if (command == "MT") return ShowSprite(targets, true);
    AnswerUnknown(targets);
}

// Sets X and Y alone on the turtle; its heading, pen and picture name stay as they were. The
// surface starts at half its size, rounded down.
void StartTurtle(Turtle& turtle, SurfaceTarget& surface, SpriteTarget& sprite)
{
    turtle.X = 0;
    turtle.Y = 0;
    surface.MoveTo(surface.Width() / 2, surface.Height() / 2);
    const Point rest = Turtle::SpritePosAtRest(surface.Width(), surface.Height());
    sprite.SetLeft(rest.x);
    sprite.SetTop(rest.y);
}

std::string TurtleDescription(const Turtle& turtle, bool spriteVisible)
{
    // The literal is split so that the last "e" is not taken as part of the \xE9 escape.
    std::string description = spriteVisible ? "Tortue"
                                            : "Tortue cach\xE9"
                                              "e";
    description += Caption(" en X ", turtle.X);
    description += Caption(", Y ", turtle.Y);
    description += Caption(", cap ", turtle.Cap);
    description += turtle.CrayonBaisse ? ", crayon baiss\xE9" : ", crayon lev\xE9";
    return description;
}
