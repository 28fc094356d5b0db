#!/usr/bin/python3
"""A screen-reader client's walk through the whole program: the reception test, a scan steered by
the chart, two channels played, the feedback report, and the close of the window. On each page it
dumps the accessibility tree and checks what a screen reader relies on: the sheet a frame named by
its caption, exactly the current tab selected, exactly one node focused, read-only fields not
editable, the chart described and silent while it runs. At the end the program must have printed
nothing, ended with status 0 and left no process behind.

Started by check-atspi --journey inside a virtual display and a private D-Bus session. Arguments:
the program, and a folder for the screenshots. Needs a machine whose reception test passes (a wired
card without link, mains power, no battery) and video files in the home folder.
"""
import ctypes
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from importlib import import_module  # noqa: E402

client = import_module("check-atspi-client")
say, wait_for, walk, children, find_app, find_node, screenshot = (
    client.say, client.wait_for, client.walk, client.children, client.find_app, client.find_node, client.screenshot)
warnings.filterwarnings("ignore", "Atspi.Action.get_action_name is deprecated")

PR_SET_CHILD_SUBREAPER = 36
S = Atspi.StateType
SHOWN_STATES = [("focused", S.FOCUSED), ("selected", S.SELECTED), ("editable", S.EDITABLE),
                ("read-only", S.READ_ONLY), ("focusable", S.FOCUSABLE), ("selectable", S.SELECTABLE),
                ("checked", S.CHECKED), ("enabled", S.ENABLED), ("active", S.ACTIVE)]


class X11:
    """The few Xlib calls the walk needs: pixels of the chart, and the window manager's close."""

    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                    ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int)]

    class XClientMessageEvent(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 17)]

    def __init__(self):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XGetImage.restype = ctypes.POINTER(X11.XImage)
        self.lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                        ctypes.POINTER(ctypes.c_uint)]
        self.lib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.lib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.lib.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.lib.XOpenDisplay(None)
        self.root = self.lib.XDefaultRootWindow(self.display)

    def pixels(self, x, y, width, height):
        """Rows of (red, green, blue) of a part of the screen."""
        image = self.lib.XGetImage(self.display, self.root, x, y, width, height, ctypes.c_ulong(-1).value, 2)
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height)
        stride = image.contents.bytes_per_line
        self.lib.XFree(image.contents.data)
        self.lib.XFree(image)
        return [[(data[r * stride + 4 * c + 2], data[r * stride + 4 * c + 1], data[r * stride + 4 * c])
                 for c in range(width)] for r in range(height)]

    def window_named(self, prefix):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        kids, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.lib.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids),
                            ctypes.byref(count))
        found = None
        for i in range(count.value):
            name = ctypes.c_char_p()
            if self.lib.XFetchName(self.display, kids[i], ctypes.byref(name)) and name.value:
                if name.value.decode("utf-8", "replace").startswith(prefix):
                    found = kids[i]
        return found

    def focus(self, window):
        """What a window manager does for the window the user works in (there is none here)."""
        self.lib.XSetInputFocus(self.display, window, 2, 0)  # RevertToParent, CurrentTime
        self.lib.XFlush(self.display)

    def close(self, window):
        """What a window manager sends when the user clicks the close box."""
        event = X11.XClientMessageEvent()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = self.lib.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = self.lib.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        self.lib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.lib.XFlush(self.display)


def states(node):
    state_set = node.get_state_set()
    return [name for name, state in SHOWN_STATES if state_set.contains(state)]


def showing(node):
    return node.get_state_set().contains(S.SHOWING)


def dump(app, title):
    """Prints the showing part of the tree (the tabs always), returns its nodes."""
    print(f"--- accessibility tree: {title}")
    nodes = []

    def visit(node, depth):
        role = node.get_role()
        if not showing(node) and role != Atspi.Role.PAGE_TAB:
            return
        nodes.append(node)
        description = node.get_description()
        print(f"  {'  ' * depth}{node.get_role_name()} \"{node.get_name()}\" [{', '.join(states(node))}]"
              + (f" description: \"{description}\"" if description else ""))
        for child in children(node):
            visit(child, depth + 1)

    for window in children(app):
        visit(window, 0)
    return nodes


def check_tree(app, caption, current_tab, failures):
    nodes = dump(app, f'page "{current_tab}"')
    frames = [n for n in children(app) if showing(n)]
    if len(frames) != 1 or frames[0].get_role() not in (Atspi.Role.FRAME, Atspi.Role.DIALOG) \
            or frames[0].get_name() != caption:
        failures.append(f"{current_tab}: the sheet is {[(f.get_role_name(), f.get_name()) for f in frames]}")
    selected = [n.get_name() for n in nodes
                if n.get_role() == Atspi.Role.PAGE_TAB and n.get_state_set().contains(S.SELECTED)]
    if selected != [current_tab]:
        failures.append(f"{current_tab}: selected tabs {selected}")
    focused = [f"{n.get_role_name()} \"{n.get_name()}\"" for n in nodes if n.get_state_set().contains(S.FOCUSED)]
    if len(focused) != 1:
        failures.append(f"{current_tab}: focused nodes {focused}")
    for node in nodes:
        state_set = node.get_state_set()
        if state_set.contains(S.READ_ONLY) and state_set.contains(S.EDITABLE):
            failures.append(f"{current_tab}: \"{node.get_name()}\" is both read-only and editable")
    say(f"checked page \"{current_tab}\": selected {selected}, focused {focused}")


def press(node):
    say(f"pressing {node.get_role_name()} \"{node.get_name()}\"")
    node.do_action(0)


def activate(app, x11, window):
    """Gives the sheet the input focus back, as a window manager does when a box has closed."""
    x11.focus(window)
    wait_for("the sheet to be active",
             lambda: next(n for n in children(app) if showing(n)).get_state_set().contains(S.ACTIVE), 5)


def close_box(app, text_pattern):
    """Waits for a message box whose text matches, presses its OK, returns its text."""
    def box():
        try:
            for node in walk(app):
                if node.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG) and showing(node):
                    texts = [n.get_name() for n in walk(node) if n.get_role() == Atspi.Role.LABEL]
                    if any(re.search(text_pattern, t) for t in texts):
                        return node, " / ".join(t for t in texts if t)
        except GLib.Error:
            pass
        return None
    node, text = wait_for(f"message box matching {text_pattern!r}", box, 10)
    say(f"message box: {text}")
    press(wait_for("OK button", lambda: find_node(node, Atspi.Role.PUSH_BUTTON, "OK"), 5))
    wait_for("box to close", lambda: box() is None, 5)
    return text


def open_tab(app, name):
    press(wait_for(f'tab "{name}"', lambda: find_node(app, Atspi.Role.PAGE_TAB, name), 5))
    wait_for(f'"{name}" selected',
             lambda: find_node(app, Atspi.Role.PAGE_TAB, name).get_state_set().contains(S.SELECTED), 5)
    time.sleep(0.5)


def signal_centre(x11, chart):
    """The signal's centre over the newest columns, in percent of the half-height (negative: above)."""
    box = chart.get_extents(Atspi.CoordType.SCREEN)
    rows = x11.pixels(box.x + 2, box.y + 2, box.width - 4, box.height - 4)
    height = len(rows)
    middles = []
    for column in range(len(rows[0]) - 12, len(rows[0]) - 2):
        ys = [y for y in range(height) if rows[y][column] not in ((255, 255, 255), (0, 0, 0))]
        if ys:
            middles.append((ys[0] + ys[-1]) / 2 - (height - 1) / 2)
    return sum(middles) / len(middles) * 100 / (height / 2) if middles else 0.0


def steer(app, offset, wanted, seconds, pause):
    """Holds the gain low and steers the phase by the signal's offset from the centre (offset() in
    percent of the chart's half height) until the page has counted wanted channels."""
    gain = wait_for("gain slider", lambda: find_node(app, Atspi.Role.SLIDER, "Verstärkungsfaktor"), 5)
    phase = wait_for("phase slider", lambda: find_node(app, Atspi.Role.SLIDER, "Phasenlage"), 5)
    gain.set_current_value(25.0)
    say(f"gain set to {gain.get_current_value()}; steering the phase by the chart")

    def channels():
        for node in walk(app):
            match = re.fullmatch(r"(\d+) Kanäle gefunden", node.get_name() or "")
            if match and node.get_role() == Atspi.Role.LABEL:
                return int(match.group(1))
        return 0

    deadline = time.monotonic() + seconds
    while channels() < wanted:
        if time.monotonic() > deadline:
            raise SystemExit(f"FAIL: fewer than {wanted} channels within {seconds} s")
        off = offset()
        if abs(off) > 1.5:
            phase.set_current_value(max(0.0, min(200.0, phase.get_current_value() - round(off))))
        GLib.MainContext.default().iteration(False)
        time.sleep(pause)
    say(f"{channels()} channels found; phase at {phase.get_current_value()}")


def scan(app, x11, wanted):
    chart = wait_for("chart", lambda: find_node(app, Atspi.Role.LABEL, "Empfangssignal"), 5)
    steer(app, lambda: signal_centre(x11, chart), wanted, 120, 0.03)


def after_another_copy():
    """The program's clipboard keeper is the one process allowed to outlive it, until another
    program copies: then it must end. What is left after such a copy (xclip itself aside)."""
    kept = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, check=False).stdout
    if b"EVU:" not in kept:
        raise SystemExit(f"FAIL: after the end the clipboard holds {kept!r}, not the report")
    say(f"the clipboard keeper holds the report ({len(kept)} bytes); another program copies")
    subprocess.run(["xclip", "-selection", "clipboard"], input=b"eine andere Kopie", check=True)
    # An ending keeper has lost its command line before it is reaped, so anything but xclip counts.
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline and any(not is_xclip(p) for p in leftover_processes()):
        time.sleep(0.1)
        reap_orphans()
    left = []
    for process in leftover_processes():
        if is_xclip(process):
            os.kill(int(process.split(":")[0]), signal.SIGTERM)
        else:
            left.append(process)
    return left


def is_xclip(process):
    return process.split(" ", 2)[1].endswith("xclip")


def reap_orphans():
    """Orphans that have ended come to this process, as it is a subreaper, and wait to be reaped."""
    try:
        while os.waitpid(-1, os.WNOHANG)[0] > 0:
            pass
    except ChildProcessError:
        pass


def leftover_processes():
    """Processes that the program left: orphans come to this process, as it is a subreaper."""
    mine = os.getpid()
    left = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                if int(fields[1]) == mine:
                    with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                        command = cmdline.read().replace(b"\0", b" ").decode().strip()
                    left.append(f"{entry}: {command}")
            except OSError:
                pass
    return left


def main():
    program, shots = sys.argv[1], sys.argv[2]
    ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    Atspi.set_timeout(2000, 15000)
    events = []
    listener = Atspi.EventListener.new(lambda event: events.append(event))
    for kind in ("object:property-change", "object:text-changed", "object:visible-data-changed",
                 "object:state-changed", "object:children-changed"):
        listener.register(kind)
    x11 = X11()
    failures = []

    # Without a runtime folder, as a session started by su or ssh has none: the libraries' fallbacks
    # must not reach into HOME either.
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    env.pop("XDG_RUNTIME_DIR", None)
    output = tempfile.TemporaryFile()
    proc = subprocess.Popen([program], env=env, stdout=output, stderr=output)
    try:
        say(f"started {program} (pid {proc.pid})")
        app = wait_for("application on the accessibility bus", lambda: find_app(proc.pid), 20)
        wait_for("settings tab", lambda: client.find_shown_tab(app, "Einstellungen"), 20)
        time.sleep(1)
        caption = next(n for n in children(app) if showing(n)).get_name()
        window = x11.window_named(caption)
        activate(app, x11, window)
        screenshot(shots, "journey-1-settings.png")
        check_tree(app, caption, "Einstellungen", failures)

        press(wait_for('"Testen"', lambda: find_node(app, Atspi.Role.PUSH_BUTTON, "Testen"), 5))
        if close_box(app, ".") != "Bestanden":
            raise SystemExit("FAIL: the reception test did not pass on this machine (it needs a wired card "
                             "without link, mains power and no battery)")
        activate(app, x11, window)

        open_tab(app, "Scannen")
        chart = find_node(app, Atspi.Role.LABEL, "Empfangssignal")
        say(f"chart: role {chart.get_role_name()}, description \"{chart.get_description()}\"")
        if not chart.get_description():
            failures.append("the chart has no description")
        check_tree(app, caption, "Scannen", failures)
        events.clear()
        scan(app, x11, 2)
        from_chart = [e.type for e in events if e.source == chart]
        say(f"events while scanning: {len(events)}, from the chart: {len(from_chart)} {sorted(set(from_chart))}")
        if from_chart:
            failures.append(f"the chart announced {len(from_chart)} events")
        screenshot(shots, "journey-2-scan.png")

        open_tab(app, "Abspielen")
        time.sleep(2)
        check_tree(app, caption, "Abspielen", failures)
        screenshot(shots, "journey-3-play-first.png")
        press(wait_for('"Kanal +"', lambda: find_node(app, Atspi.Role.PUSH_BUTTON, "Kanal +"), 5))
        time.sleep(2)
        screenshot(shots, "journey-4-play-second.png")

        open_tab(app, "Feedback")
        check_tree(app, caption, "Feedback", failures)
        for name, text in (("Versorger:", "Überlandwerk Süd"), ("Qualität:", "2")):
            field = wait_for(f'field "{name}"', lambda n=name: find_node(app, Atspi.Role.TEXT, n)
                             or find_node(app, Atspi.Role.ENTRY, n), 5)
            field.set_text_contents(text)
            if not field.grab_focus():
                failures.append(f'"{name}" takes no focus')
        # With the focus in a field, that field is the one focused node, not the current tab.
        time.sleep(0.3)
        check_tree(app, caption, "Feedback", failures)
        screenshot(shots, "journey-5-feedback.png")
        press(wait_for('"Kopieren"', lambda: find_node(app, Atspi.Role.PUSH_BUTTON, "Kopieren"), 5))
        close_box(app, "ZELTA|Zwischenablage")
        activate(app, x11, window)
        check_tree(app, caption, "Feedback", failures)

        say(f"closing window 0x{window:x} as the close box does")
        x11.close(window)
        status = proc.wait(10)
    finally:
        if proc.poll() is None:
            proc.terminate()
            proc.wait(10)
    output.seek(0)
    printed = output.read().decode("utf-8", "replace")
    time.sleep(1)
    left = leftover_processes()
    if left and all("--keep-clipboard" in process for process in left):
        left = after_another_copy()
    say(f"exit status {status}; printed {len(printed)} characters; processes left: {left}")
    if printed:
        print(printed)
        failures.append("the program printed something")
    if status != 0:
        failures.append(f"exit status {status}")
    if left:
        failures.append(f"processes left: {left}")
    if failures:
        raise SystemExit("FAIL: " + "; ".join(failures))
    say("PASS: the whole walk, silent, every page's tree as a screen reader needs it, nothing left running")


if __name__ == "__main__":
    main()
