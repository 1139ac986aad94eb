#include "Application.h"

#include <emscripten/html5.h>
#include <emscripten/val.h>

#include "ApplicationTitle.h"
#include "Failure.h"
#include "FailureText.h"
#include "Page.h"
#include "PageFolder.h"
#include "TForm1.h"
#include "TForm2.h"
#include "Windows1252Table.h"

using emscripten::val;

namespace Application {

namespace {

bool terminated = false;
bool fatal = false;  // the box shows the last-resort report: closing it ends the program
val focusBeforeBox = val::null();  // where the focus goes back when the box closes

void ShowErrorBox(const std::string& caption, const std::string& text)  // both Windows-1252
{
    val box = Page::Element("ErrorBox");
    Page::SetText(Page::Element("ErrorCaption"), caption);
    Page::SetText(Page::Element("ErrorText"), text);  // plain text: a typed line may hold markup
    if (!box["open"].as<bool>()) {
        focusBeforeBox = Page::Document()["activeElement"];
        box.call<void>("showModal");
    }
    Page::Element("ErrorOK").call<void>("focus");
}

// The browser's own case mapping, where it gives one character for one.
char32_t LowerCase(char32_t c)
{
    const val string = val::global("String");
    const val lower =
        string.call<val>("fromCodePoint", static_cast<unsigned>(c)).call<val>("toLowerCase");
    const auto first = lower.call<val>("codePointAt", 0).as<unsigned>();
    return string.call<val>("fromCodePoint", first).equals(lower) ? first : c;
}

}  // namespace

std::string Title()
{
    // The page's one script is the loader that Emscripten makes, named after the program.
    const val scripts = Page::Document()["scripts"];
    const int count = scripts["length"].as<int>();
    for (int i = count - 1; i >= 0; --i) {
        const std::string src = scripts[i]["src"].as<std::string>();
        if (!src.empty()) {
            const std::string path = src.substr(0, src.find_first_of("?#"));
            return Windows1252FromUtf16(
                ApplicationTitle(Page::Utf16FromUtf8(path), u"/\\", LowerCase));
        }
    }
    return "ravinelle";
}

void Deliver(const std::function<void()>& handling)
{
    // While a command waits for its picture, the page is as in a modal loop: input is held, so
    // that two commands never overlap and the waiting one goes on where it stopped.
    if (terminated || PageFolder::Waiting()) return;
    try {
        handling();
    } catch (const std::exception& failure) {
        ReportFailure(failure);
    }
    if (Form1 && !terminated) Form1->PaintChanges();
}

void ReportFailure(const std::exception& failure)
{
    ReportFailure(FailureMessage(failure));
}

void ReportFailure(const std::string& message)
{
    ShowErrorBox(Title().substr(0, 255), FailureText(message));  // the title read anew each time
}

bool ErrorBoxOpen()
{
    return Page::Element("ErrorBox")["open"].as<bool>();
}

void CloseErrorBox()
{
    if (!ErrorBoxOpen()) return;
    Page::Element("ErrorBox").call<void>("close");
    const val previous = focusBeforeBox;
    focusBeforeBox = val::null();
    if (!previous.isNull() && !previous.isUndefined()) previous.call<void>("focus");
    if (fatal) Terminate();
}

void ReportFatalFailure(const std::exception* failure)
{
    // WebAssembly gives no code address of a failure; the report names none (0).
    const std::string text = FatalFailureText(FailureKind(failure), "ravinelle.wasm", 0,
                                              failure ? FailureMessage(*failure) : std::string());
    fatal = true;
    ShowErrorBox("Application Error", text);
}

void Terminate()
{
    if (terminated) return;
    terminated = true;
    emscripten_html5_remove_all_event_listeners();
    for (const char* dialog : {"ErrorBox", "Form2"}) {
        val element = Page::Element(dialog);
        if (element["open"].as<bool>()) element.call<void>("close");
    }
    Page::Element("Form1").set("hidden", true);
    Page::Element("Ended").set("hidden", false);
}

bool Terminated()
{
    return terminated;
}

}  // namespace Application
