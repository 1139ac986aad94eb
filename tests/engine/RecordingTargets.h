/*
 * Stands in for the interpreter's edit box, labels, drawing surface and sprite, so that a test can
 * run commands without a window. Every fake holds a reference to the one log, which therefore
 * keeps the order of calls across different targets. Besides logging, most operations update
 * public fields, so a test can check either the sequence of calls or the final state. Tests may
 * also set those fields beforehand, which logs nothing.
 */
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Failure.h"
#include "Interpreter.h"
#include "Turtle.h"

// Fakes of every interpreter target, sharing one log: each call is written there as
// "target.Operation(arguments)". Size queries are not logged; they change nothing.
class RecordingTargets {
public:
    struct Segment {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        friend bool operator==(const Segment&, const Segment&) = default;
    };

    class Edit : public CommandLineTarget {
    public:
        explicit Edit(std::vector<std::string>& log) : log_(log) { }
        std::string Text() const override
        {
            // Reads are logged too, so their order relative to writes can be checked. A const
            // method can do this because the log is reached through a reference.
            log_.push_back("edit.Text()");
            return text;
        }
        void SetText(const std::string& value) override
        {
            log_.push_back("edit.SetText(" + value + ")");
            text = value;
        }
        void SetSelStart(int start) override
        {
            log_.push_back("edit.SetSelStart(" + std::to_string(start) + ")");
            selStart = start;
        }
        void SetSelLength(int length) override
        {
            log_.push_back("edit.SetSelLength(" + std::to_string(length) + ")");
            selLength = length;
        }

        std::string text;
        int selStart = 0;
        int selLength = 0;

    private:
        std::vector<std::string>& log_;
    };

    class Label : public LabelTarget {
    public:
        // The name becomes the prefix of each log entry, which tells apart the four labels sharing
        // this class.
        Label(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name))
        { }
        void SetCaption(const std::string& value) override
        {
            log_.push_back(name_ + ".SetCaption(" + value + ")");
            caption = value;
        }

        std::string caption;

    private:
        std::vector<std::string>& log_;
        std::string name_;
    };

    class Surface : public SurfaceTarget {
    public:
        explicit Surface(std::vector<std::string>& log) : log_(log) { }
        std::int32_t Width() const override { return width; }
        std::int32_t Height() const override { return height; }
        void MoveTo(std::int32_t x, std::int32_t y) override
        {
            log_.push_back("surface.MoveTo(" + Pair(x, y) + ")");
            current = {x, y};
        }
        void LineTo(std::int32_t x, std::int32_t y) override
        {
            log_.push_back("surface.LineTo(" + Pair(x, y) + ")");
            // The segment starts at the old current point, so it must be stored before current
            // moves to the end of the line. After MoveTo(1,2), LineTo(3,4) stores {1,2,3,4}, and
            // the next line starts at 3,4.
            lines.push_back({current.x, current.y, x, y});
            current = {x, y};
        }
        void SetPixel(std::int32_t x, std::int32_t y, Color color) override
        {
            // Pixels leave a trace only in the log; neither lines nor current changes.
            log_.push_back("surface.SetPixel(" + Pair(x, y) + "," + std::to_string(color) + ")");
        }
        void Clear() override
        {
            log_.push_back("surface.Clear()");
            // Only the segments go; current stays, so a following LineTo starts where the last one
            // ended.
            lines.clear();
        }

        std::int32_t width = 665;
        std::int32_t height = 361;
        Point current;
        std::vector<Segment> lines;  // drawn since the last clearing

    private:
        static std::string Pair(std::int32_t x, std::int32_t y)
        {
            return std::to_string(x) + "," + std::to_string(y);
        }
        std::vector<std::string>& log_;
    };

    class Sprite : public SpriteTarget {
    public:
        explicit Sprite(std::vector<std::string>& log) : log_(log) { }
        void SetLeft(std::int32_t value) override
        {
            log_.push_back("sprite.SetLeft(" + std::to_string(value) + ")");
            left = value;
        }
        void SetTop(std::int32_t value) override
        {
            log_.push_back("sprite.SetTop(" + std::to_string(value) + ")");
            top = value;
        }
        void SetVisible(bool value) override
        {
            log_.push_back(value ? "sprite.SetVisible(true)" : "sprite.SetVisible(false)");
            visible = value;
        }
        void LoadFromFile(const std::string& fileName) override
        {
            // Logged before the check, so a failed load appears in the log as well. The exception
            // then leaves picture at its previous value.
            log_.push_back("sprite.Load(" + fileName + ")");
            if (missing.count(fileName))
                throw EFOpenError("Cannot open file \"" + fileName + "\".");
            picture = fileName;
        }

        std::int32_t left = 332;
        std::int32_t top = 180;
        bool visible = true;
        std::string picture = "Tortue000.bmp";
        std::set<std::string> missing;  // files whose loading fails

    private:
        std::vector<std::string>& log_;
    };

    // As the main window starts: captions as designed, current point and sprite at the centre.
    RecordingTargets()
    {
        // Fields are assigned directly instead of through the setters, so the log is still empty
        // when a test begins.
        labelCap.caption = "Cap: 0";
        labelX.caption = "X: 0";
        labelY.caption = "Y: 0";
        labelCrayon.caption = "Crayon baiss\xE9";
        surface.current = {332, 180};
    }

    // Declared before the fakes because members are constructed in declaration order and each fake
    // binds its reference to this vector. A copied fake would go on writing to the original's log.
    std::vector<std::string> log;
    Edit edit {log};
    Label labelCap {log, "labelCap"};
    Label labelX {log, "labelX"};
    Label labelY {log, "labelY"};
    Label labelCrayon {log, "labelCrayon"};
    Surface surface {log};
    Sprite sprite {log};
    // Comes last, since it is built from all the fakes above.
    InterpreterTargets targets {edit, labelCap, labelX, labelY, labelCrayon, surface, sprite};
};
