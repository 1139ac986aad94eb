"""The program's main window on an Xvfb display, as the real-window modules drive it, the Linux
program's and the Windows program's alike: its client area cut out of the framebuffer, lines typed
into its command line, waits for what the client area shows."""

from dataclasses import dataclass

from helpers import focus_window, key, move_pointer, type_text, wait_until
from layout import FORM1
from pixels import WHITE

CLIENT_SIZE = tuple(FORM1["client"])


@dataclass
class MainWindow:
    xvfb: object
    program: object  # the process that started it: a Program
    window: int
    x: int  # the client area's top-left corner on the screen
    y: int

    @property
    def display(self):
        return self.xvfb.display

    def client(self, image=None):
        """The client area cut out of image, or out of a screenshot taken now."""
        image = self.xvfb.screenshot() if image is None else image
        return image.crop((self.x, self.y, self.x + CLIENT_SIZE[0], self.y + CLIENT_SIZE[1]))

    def wait_client(self, condition, what, timeout=10):
        """The client area once condition(client area) holds."""

        def shot():
            client = self.client()
            return client if condition(client) else None

        return wait_until(shot, timeout, what)

    def enter(self, *lines):
        """Types each line into the command line, then Enter."""
        for line in lines:
            type_text(self.display, line)
            key(self.display, "Return")

    @classmethod
    def take(cls, xvfb, program, window, x, y):
        """The window whose client area starts at (x, y), once it has the keyboard focus and its
        drawing area is painted; the pointer, which the framebuffer shows, moved out of the
        way."""
        focus_window(xvfb.display, window)
        move_pointer(xvfb.display, 1279, 1023)
        main = cls(xvfb, program, window, x, y)
        main.wait_client(lambda c: c.getpixel((20, 20)) == WHITE, "the drawing area painted")
        return main
