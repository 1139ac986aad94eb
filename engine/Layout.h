#pragma once

#include <cstdint>

// The two windows' layouts, the same for every front end: client-area sizes, designed places and
// every control's rectangle and caption, in pixels at the design resolution (96 pixels per inch,
// a window-font text 13 pixels high). A front end scales them by its own screen's ratio.
// Captions are Windows-1252; "&" marks the following letter as the accelerator.

struct LayoutRect {
    std::int32_t left = 0;  // client-area pixels of the window, x right
    std::int32_t top = 0;   // y down
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend constexpr bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

// What a control does with the focus: an image or a label never takes it; an edit box and a memo
// take the caret keys and typing for themselves; a button is clicked by the keys.
enum class ControlKind : std::uint8_t { kPassive, kEdit, kMemo, kButton };

struct ControlLayout {
    const char* name;     // the control's form name: "Edit1"
    LayoutRect rect;      // for a label, its size is that of its first caption
    const char* caption;  // "" when the control shows none
    ControlKind kind = ControlKind::kPassive;
    std::int32_t tabOrder = -1;  // its place in the window's tab order; -1 when it is no tab stop
};

struct FormLayout {
    const char* name;          // "Form1"
    const char* caption;       // the title bar's text
    std::int32_t clientWidth;  // the client area's size
    std::int32_t clientHeight;
    // The designed place: the outer frame's top-left corner on the screen.
    std::int32_t left;
    std::int32_t top;
};

// The main window. The controls in creation order, which is also the painting order of P, the
// labels and T1.
namespace Form1Layout {
inline constexpr FormLayout kForm {"Form1", "Ravinelle", 688, 470, 216, 238};
inline constexpr ControlLayout kP {"P", {8, 8, 665, 361}, ""};
inline constexpr ControlLayout kLabelCap {"LabelCap", {24, 385, 41, 16}, "Cap: 0"};
inline constexpr ControlLayout kLabelX {"LabelX", {112, 386, 25, 16}, "X: 0"};
inline constexpr ControlLayout kLabelY {"LabelY", {192, 387, 26, 16}, "Y: 0"};
inline constexpr ControlLayout kLabelCrayon {"LabelCrayon", {24, 416, 104, 15}, "Crayon baiss\xE9"};
// Moved by FormCreate before the window first shows.
inline constexpr ControlLayout kT1 {"T1", {336, 168, 27, 27}, ""};
inline constexpr ControlLayout kBitBtn1 {
    "BitBtn1", {312, 432, 90, 25}, "&Fermer", ControlKind::kButton, 1};
inline constexpr ControlLayout kEdit1 {"Edit1", {304, 384, 281, 23}, "", ControlKind::kEdit, 0};
inline constexpr ControlLayout kButtonExec {
    "ButtonExec", {600, 384, 75, 25}, "Ex\351cuter", ControlKind::kButton, 2};  // \351: é
inline constexpr ControlLayout kBitBtn2 {
    "BitBtn2", {600, 432, 75, 25}, "&Aide", ControlKind::kButton, 3};
inline constexpr ControlLayout kControls[] = {kP,  kLabelCap, kLabelX, kLabelY,     kLabelCrayon,
                                              kT1, kBitBtn1,  kEdit1,  kButtonExec, kBitBtn2};
}  // namespace Form1Layout

// The help window, centred on the main window's outer frame at its first showing; its designed
// place is replaced before it is first seen.
namespace Form2Layout {
inline constexpr FormLayout kForm {"Form2", "Ravinelle - Aide", 266, 206, 340, 308};
inline constexpr ControlLayout kMemo1 {
    "Memo1", {8, 8, 249, 145}, "", ControlKind::kMemo, 1};  // the help text
inline constexpr ControlLayout kBitBtn1 {
    "BitBtn1", {96, 168, 75, 25}, "&Fermer", ControlKind::kButton, 0};
inline constexpr ControlLayout kControls[] = {kMemo1, kBitBtn1};
}  // namespace Form2Layout
