// The Windows program's own parts that its real-window tests cannot reach: a form whose children
// cannot be made, the last-resort box with a quit pending, the guard of the modal loops.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "Application.h"
#include "DisabledWindows.h"
#include "ErrorBox.h"
#include "Failure.h"
#include "Form.h"

namespace {

class ApplicationWindow : public testing::Environment {
public:
    void SetUp() override { Application::Initialize(GetModuleHandleW(nullptr)); }
};
// The variable exists so that the registration runs during static initialization, before the tests
// start. GoogleTest owns the environment and deletes it.
const auto* const environment = testing::AddGlobalTestEnvironment(new ApplicationWindow);

// A form whose children cannot be made.
class FailingForm : public Form {
public:
    // The form is created inside the class's own constructor, so virtual calls already reach the
    // OnCreate below, which throws.
    FailingForm() { CreateFormWindow(L"FailingForm", {"Form", "Failing", 100, 50, 10, 10}, {}); }

protected:
    void OnCreate() override { throw EOutOfResources("no children today"); }
    void OnButtonClick(HWND) override { }
    void OnClose() override { }
};

// Looks only at this thread's windows, hidden ones included, and so ignores other programs'
// windows with the same caption. The address of count travels through the LPARAM, as a callback
// cannot capture.
int TopLevelWindowsNamed(const wchar_t* caption)
{
    struct Count {
        const wchar_t* caption;
        int n = 0;
    } count {caption};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* c = reinterpret_cast<Count*>(data);
            wchar_t text[64] = L"";
            GetWindowTextW(hwnd, text, 64);
            if (std::wstring(text) == c->caption) ++c->n;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.n;
}

TEST(Form, FailureWhileTheChildrenAreMadeLeavesTheConstructor)
{
    try {
        FailingForm form;
        FAIL() << "a form without its children was made";
    } catch (const EOutOfResources& failure) {
        EXPECT_EQ(failure.Message(), "no children today");  // the failure itself, not another
    }
    EXPECT_EQ(TopLevelWindowsNamed(L"Failing"), 0) << "the half-built window is left";
    // Takes out a quit message that destroying the form may have posted. Left in the queue, it
    // would end the message loops of later tests.
    MSG quit {};
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

// Closes the box captioned caption once it shows, by its OK; remembers whether it showed.
struct BoxCloser {
    // The state is static because a timer callback receives no pointer of the caller's.
    static inline const wchar_t* caption = nullptr;
    static inline bool shown = false;
    static inline RECT box {};
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD)
    {
        // #32770 is the window class of system dialogs. Until the box is found the timer keeps
        // running and the next tick looks again.
        if (HWND found = FindWindowW(L"#32770", caption)) {
            shown = true;
            // The rectangle must be read before the box is told to close.
            GetWindowRect(found, &box);
            KillTimer(nullptr, timer);
            PostMessageW(found, WM_COMMAND, IDOK, 0);
        }
    }
    static void Watch(const wchar_t* boxCaption)
    {
        caption = boxCaption;
        shown = false;
        // With no window, the system picks the timer's id and hands it to Tick, which needs it to
        // stop the timer. Ticks arrive through the thread's message loop, here the box's own, so
        // Watch comes before the call that opens the box.
        SetTimer(nullptr, 0, 200, Tick);
    }
};

TEST(LastResort, BoxShowsWithAQuitPending)
{
    BoxCloser::Watch(L"Application Error");
    // A pending quit ends a modal loop as soon as it is read, which could close the box at once.
    PostQuitMessage(0);  // as the main window's destruction posts it
    const EOutOfMemory failure("Out of memory");
    EXPECT_EQ(Application::ReportFatalFailure(&failure), 1);
    EXPECT_TRUE(BoxCloser::shown) << "the box closed before it was seen";
}

TEST(ErrorBox, LargerThanTheScreenFitsItsWorkArea)
{
    BoxCloser::Watch(L"fits");
    ShowErrorBox(nullptr, L"'" + std::wstring(100000, L'X') + L"' is not a valid integer value.",
                 L"fits");
    // Stops here if no box appeared, since the rectangle would then be empty or left over from an
    // earlier test.
    ASSERT_TRUE(BoxCloser::shown);
    RECT work {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT& box = BoxCloser::box;
    EXPECT_GE(box.left, work.left);
    EXPECT_GE(box.top, work.top);
    EXPECT_LE(box.right, work.right);
    EXPECT_LE(box.bottom, work.bottom);
}

TEST(DisabledWindows, DisablesTheOthersAndEnablesThemAgain)
{
    const auto make = [](const wchar_t* caption) {
        HWND hwnd = CreateWindowExW(0, L"STATIC", caption, WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                    nullptr, nullptr, nullptr, nullptr);
        return hwnd;
    };
    HWND modal = make(L"modal"), other = make(L"other"), disabled = make(L"disabled");
    // Disabled before the guard exists, so the guard has to tell it apart from the windows it
    // disables itself.
    EnableWindow(disabled, FALSE);
    {
        const DisabledWindows guard(modal);
        EXPECT_TRUE(IsWindowEnabled(modal));
        EXPECT_FALSE(IsWindowEnabled(other));
        // The guard is left holding a dead handle, which its destructor meets at the end of this
        // block.
        DestroyWindow(other);  // gone while disabled: nothing to enable again
        other = nullptr;
    }
    EXPECT_TRUE(IsWindowEnabled(modal));
    EXPECT_FALSE(IsWindowEnabled(disabled)) << "a window disabled before stays disabled";
    DestroyWindow(modal);
    DestroyWindow(disabled);
}

}  // namespace
