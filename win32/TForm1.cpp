#include "TForm1.h"

#include <algorithm>
#include <vector>

#include <commctrl.h>

#include "Application.h"
#include "BitBtn.h"
#include "Dpi.h"
#include "Fonts.h"
#include "Interpreter.h"
#include "Layout.h"
#include "TForm2.h"
#include "Turtle.h"

TForm1* Form1 = nullptr;

namespace {

enum ControlId { kBitBtn1 = 1, kEdit1, kButtonExec, kBitBtn2 };

}  // namespace

TForm1::TForm1()
{
    closeStrip_ = LoadButtonStrip(L"BBCLOSE");
    helpStrip_ = LoadButtonStrip(L"BBHELP");
    CreateFormWindow(L"TForm1", Form1Layout::kForm, Form1Layout::kControls);
}

TForm1::~TForm1()
{
    if (Form1 == this) Form1 = nullptr;  // nothing reaches a window being destroyed through it
    if (Handle()) DestroyWindow(Handle());
}

void TForm1::OnCreate()
{
    namespace L = Form1Layout;
    const HWND hwnd = Handle();
    MakeFonts();
    LabelCap = std::make_unique<Label>(hwnd, L::kLabelCap, systemFont11_.get(), Dpi());
    LabelX = std::make_unique<Label>(hwnd, L::kLabelX, systemFont13_.get(), Dpi());
    LabelY = std::make_unique<Label>(hwnd, L::kLabelY, systemFont13_.get(), Dpi());
    LabelCrayon = std::make_unique<Label>(hwnd, L::kLabelCrayon, fixedsysFont_.get(), Dpi());

    // The child windows' order is the tab order: Edit1, "&Fermer", "Exécuter", "&Aide".
    Edit1 = CreateControl(L"EDIT", L::kEdit1, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kEdit1,
                          fixedsysFont_);
    BitBtn1 =
        CreateControl(L"BUTTON", L::kBitBtn1, WS_TABSTOP | BS_OWNERDRAW, 0, kBitBtn1, WindowFont());
    ButtonExec = CreateControl(L"BUTTON", L::kButtonExec, WS_TABSTOP | BS_PUSHBUTTON, 0,
                               kButtonExec, WindowFont());
    BitBtn2 =
        CreateControl(L"BUTTON", L::kBitBtn2, WS_TABSTOP | BS_OWNERDRAW, 0, kBitBtn2, WindowFont());
    // An edit box takes 30,000 characters by default; the command line has no limit of its own.
    SendMessageW(Edit1, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(Edit1, Edit1Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    commandLine_ = std::make_unique<CommandLine>(Edit1);
    focus_ = Edit1;  // the caret is in the command line when the window first shows

    P.repaintRequested = [this] {
        const RECT area = Scaled(Form1Layout::kP.rect);
        InvalidateRect(Handle(), &area, FALSE);
    };
    T1.changed = [this] { InvalidateRect(Handle(), nullptr, FALSE); };

    try {
        FormCreate(hwnd);
    } catch (const std::exception& failure) {
        Application::ReportFailure(failure);
    }
}

void TForm1::MakeFonts()
{
    systemFont11_ = MakeScaledFont(L"System", -11, FW_BOLD, ANSI_CHARSET, DEFAULT_PITCH | FF_SWISS);
    systemFont13_ = MakeScaledFont(L"System", -13, FW_BOLD, ANSI_CHARSET, DEFAULT_PITCH | FF_SWISS);
    fixedsysFont_ = MakeScaledFont(L"Fixedsys", -12, FW_NORMAL, ANSI_CHARSET, kFixedPitch);
}

void TForm1::OnDpiChanged()
{
    MakeFonts();
    LabelCap->Place(Form1Layout::kLabelCap, systemFont11_.get(), Dpi());
    LabelX->Place(Form1Layout::kLabelX, systemFont13_.get(), Dpi());
    LabelY->Place(Form1Layout::kLabelY, systemFont13_.get(), Dpi());
    LabelCrayon->Place(Form1Layout::kLabelCrayon, fixedsysFont_.get(), Dpi());
}

void TForm1::InterpreteLigne(HWND)
{
    InterpreterTargets targets {*commandLine_, *LabelCap, *LabelX, *LabelY, *LabelCrayon, P, T1};
    ::InterpreteLigne(Tortue, targets);
}

void TForm1::ButtonExecClick(HWND sender)
{
    InterpreteLigne(sender);
}

void TForm1::FormCreate(HWND)
{
    StartTurtle(Tortue, P, T1);
}

void TForm1::Edit1KeyPress(HWND sender, char& key)
{
    if (key == '\r') InterpreteLigne(sender);
}

void TForm1::BitBtn2Click(HWND)
{
    Form2->ShowModal();
}

LRESULT CALLBACK TForm1::Edit1Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                   DWORD_PTR self)
{
    return Application::Deliver([&]() -> LRESULT {
        auto* form = reinterpret_cast<TForm1*>(self);
        if (message == WM_GETDLGCODE) {
            // Enter comes to the edit box as a character instead of going to a default button.
            LRESULT code = DefSubclassProc(hwnd, message, w, l);
            const auto* msg = reinterpret_cast<const MSG*>(l);
            if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        if (message == WM_CHAR && w == '\r') {
            char key = '\r';
            form->Edit1KeyPress(hwnd, key);  // a failure here keeps the key from the edit box
            return DefSubclassProc(hwnd, message, static_cast<unsigned char>(key), l);
        }
        if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, Edit1Proc, 1);
        return DefSubclassProc(hwnd, message, w, l);
    });
}

void TForm1::OnButtonClick(HWND button)
{
    if (button == BitBtn1) {
        SendMessageW(Handle(), WM_CLOSE, 0, 0);  // a close button closes its window
    } else if (button == ButtonExec) {
        ButtonExecClick(button);
    } else if (button == BitBtn2) {
        BitBtn2Click(button);
    }
}

void TForm1::OnClose()
{
    DestroyWindow(Handle());
}

LRESULT TForm1::OnMessage(UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return Form::OnMessage(message, w, l);
}

bool TForm1::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    if (item.hwndItem == BitBtn1)
        DrawBitBtn(item, closeStrip_.get(), Dpi());
    else if (item.hwndItem == BitBtn2)
        DrawBitBtn(item, helpStrip_.get(), Dpi());
    else
        return false;
    return true;
}

bool TForm1::OnPaint(HDC dc)
{
    RECT client;
    GetClientRect(Handle(), &client);
    const int width = client.right, height = client.bottom;

    // The whole face is composed in a top-down 32-bit buffer, then copied at once: the
    // background, P, the labels, and the sprite last, over them.
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const UniqueBitmap buffer(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const UniqueMemoryDc memoryDc(buffer ? CreateCompatibleDC(dc) : nullptr);
    if (!memoryDc) return false;
    HDC memory = memoryDc.get();
    const SelectedObject drawnInto(memory, buffer.get());

    if (Dpi() != Dpi::kDesign) {
        PaintScaled(memory, static_cast<std::uint32_t*>(bits), width, height);
        BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        return true;
    }
    FillRect(memory, &client, GetSysColorBrush(COLOR_BTNFACE));

    const Bitmap& image = P.Image();  // 0xAARRGGBB from the top row: a top-down BGRA DIB
    BITMAPINFO raster = info;
    raster.bmiHeader.biWidth = image.width;
    raster.bmiHeader.biHeight = -image.height;
    SetDIBitsToDevice(memory, Form1Layout::kP.rect.left, Form1Layout::kP.rect.top, image.width,
                      image.height, 0, 0, 0, image.height, image.pixels.data(), &raster,
                      DIB_RGB_COLORS);

    for (const Label* label : {LabelCap.get(), LabelX.get(), LabelY.get(), LabelCrayon.get()})
        label->Paint(memory);

    GdiFlush();
    // Only the part of the sprite's picture inside the client area is visited.
    T1.PaintOnto({static_cast<std::uint32_t*>(bits), 0, 0, width, height, width});

    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    return true;
}

void TForm1::PaintScaled(HDC memory, std::uint32_t* pixels, int width, int height) const
{
    // The drawing and the sprite are pixel art: each of their pixels becomes a solid block of the
    // device pixels that map back to it (2 x 2 at 200 %, 1 or 2 wide at 150 %); the labels' text
    // is drawn at the scaled size, sharp. The face at design size first, with P, and the sprite
    // in a layer of its own, which goes above the labels.
    const int designWidth = Form1Layout::kForm.clientWidth;
    const int designHeight = Form1Layout::kForm.clientHeight;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const std::uint32_t faceColour = (std::uint32_t {GetRValue(face)} << 16)
                                     | (std::uint32_t {GetGValue(face)} << 8) | GetBValue(face);
    std::vector<std::uint32_t> design(static_cast<std::size_t>(designWidth) * designHeight,
                                      faceColour);
    const Bitmap& image = P.Image();
    const LayoutRect& p = Form1Layout::kP.rect;
    for (int y = 0; y < image.height && p.top + y < designHeight; ++y)
        for (int x = 0; x < image.width && p.left + x < designWidth; ++x)
            design[static_cast<std::size_t>(p.top + y) * designWidth + p.left + x] =
                image.pixels[static_cast<std::size_t>(y) * image.width + x] & 0x00FFFFFFu;
    std::vector<std::uint32_t> sprite(design.size(), 0);  // 0: nothing of the sprite there
    T1.PaintOnto({sprite.data(), 0, 0, designWidth, designHeight, designWidth});

    const auto designX = [&](int x) { return std::min(x * designWidth / width, designWidth - 1); };
    const auto designY = [&](int y) {
        return std::min(y * designHeight / height, designHeight - 1);
    };
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* from = &design[static_cast<std::size_t>(designY(y)) * designWidth];
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = from[designX(x)];
    }
    for (const Label* label : {LabelCap.get(), LabelX.get(), LabelY.get(), LabelCrayon.get()})
        label->Paint(memory);
    GdiFlush();
    const PixelRect shown = T1.VisibleIn(designWidth, designHeight);
    if (shown.width <= 0) return;
    for (int y = Scaled(shown.top); y < std::min(Scaled(shown.top + shown.height) + 1, height);
         ++y) {
        const std::uint32_t* from = &sprite[static_cast<std::size_t>(designY(y)) * designWidth];
        for (int x = Scaled(shown.left); x < std::min(Scaled(shown.left + shown.width) + 1, width);
             ++x) {
            const std::uint32_t c = from[designX(x)];
            if (c != 0) pixels[static_cast<std::size_t>(y) * width + x] = c & 0x00FFFFFFu;
        }
    }
}
