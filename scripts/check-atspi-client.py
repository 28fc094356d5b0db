#!/usr/bin/python3
"""A screen-reader client's view of the sheet: presses "Scannen" at start through AT-SPI and reports
what comes back, and in which order, on the accessibility bus.

Started by check-atspi inside a virtual display and a private D-Bus session. Arguments: the program,
and a folder for the screenshots. Exits non-zero when the press blocks, no warning appears, or the
sheet does not end on "Einstellungen".
"""
import os
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

# This Qt answers only the older name of an action's name query.
warnings.filterwarnings("ignore", "Atspi.Action.get_action_name is deprecated")

SCAN_WARNING = ("Bitte wählen Sie zuerst eine Netzwerkkarte aus und überprüfen Sie, "
                "ob sie für den Empfang geeignet ist.")
PRESS_TIMEOUT_MS = 1000  # a screen reader gives up on an answer after about this long
START = time.monotonic()


def say(text):
    print(f"[{time.monotonic() - START:7.3f} s] {text}", flush=True)


def wait_for(what, find, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.05)
    raise SystemExit(f"FAIL: no {what} within {seconds} s")


def children(node):
    try:
        return [c for c in (node.get_child_at_index(i) for i in range(node.get_child_count())) if c]
    except GLib.Error:
        return []  # the node went while we looked


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def find_app(pid):
    desktop = Atspi.get_desktop(0)
    return next((a for a in children(desktop) if a.get_process_id() == pid), None)


def find_node(app, role, name):
    try:
        return next((n for n in walk(app) if n.get_role() == role and n.get_name() == name), None)
    except GLib.Error:
        return None  # the tree changed while we looked; look again


def find_shown_tab(app, name):
    tab = find_node(app, Atspi.Role.PAGE_TAB, name)
    try:
        return tab if tab and tab.get_state_set().contains(Atspi.StateType.SHOWING) else None
    except GLib.Error:
        return None


def screenshot(folder, name):
    path = os.path.join(folder, name)
    if subprocess.run(["import", "-window", "root", path], check=False).returncode == 0:
        say(f"screenshot {path}")


def a11y_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 2000).unpack()[0]
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
             | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    return Gio.DBusConnection.new_for_address_sync(address, flags)


def press_and_watch(bus, tab):
    """DoAction(0) on the tab with a short timeout; the program's window events that arrive on the
    same connection are logged in order with the reply, which is what a client sees."""
    loop = GLib.MainLoop()
    log = []

    def on_event(_conn, sender, path, interface, member, _params):
        if sender == tab.app.bus_name:
            log.append(f"event {interface.rsplit('.', 1)[-1]}:{member} from {path}")

    def on_reply(conn, result):
        try:
            value = conn.call_finish(result).unpack()[0]
            log.append(f"reply DoAction -> {value}")
        except GLib.Error as error:
            log.append(f"no reply: {error.message}")
        loop.quit()

    subscription = bus.signal_subscribe(None, "org.a11y.atspi.Event.Window", None, None, None,
                                        Gio.DBusSignalFlags.NONE, on_event)
    began = time.monotonic()
    bus.call(tab.app.bus_name, tab.path, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (0,)),
             GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, PRESS_TIMEOUT_MS, None, on_reply)
    loop.run()
    elapsed = (time.monotonic() - began) * 1000
    # Whatever the program sent right behind the reply.
    GLib.timeout_add(300, loop.quit)
    loop.run()
    bus.signal_unsubscribe(subscription)
    return elapsed, log


def selected_tab(app):
    try:
        tab = next((n for n in walk(app) if n.get_role() == Atspi.Role.PAGE_TAB
                    and n.get_state_set().contains(Atspi.StateType.SELECTED)), None)
    except GLib.Error:
        return None  # the tree changed while we looked
    return tab.get_name() if tab else None


def settings_page_showing(app):
    label = find_node(app, Atspi.Role.LABEL, "Netzwerkkarte:")
    return bool(label) and label.get_state_set().contains(Atspi.StateType.SHOWING)


def warning_box(app):
    try:
        for node in walk(app):
            if node.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG):
                texts = [n.get_name() for n in walk(node) if n.get_role() == Atspi.Role.LABEL]
                if SCAN_WARNING in texts:
                    return node
    except GLib.Error:
        pass  # a closing box leaves the tree while we look: it is not open
    return None


def main():
    program, shots = sys.argv[1], sys.argv[2]
    Atspi.set_timeout(2000, 15000)
    # A registered listener makes the program send its window events at all.
    listener = Atspi.EventListener.new(lambda _event: None)
    for kind in ("window:create", "window:activate"):
        listener.register(kind)
    bus = a11y_bus()

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
    proc = subprocess.Popen([program], env=env)
    failures = []
    try:
        say(f"started {program} (pid {proc.pid})")
        app = wait_for("application on the accessibility bus", lambda: find_app(proc.pid), 20)
        wait_for("sheet on the screen", lambda: find_shown_tab(app, "Scannen"), 20)
        time.sleep(1)  # let the start finish, as a person would before pressing
        tab = wait_for('"Scannen" page tab', lambda: find_shown_tab(app, "Scannen"), 5)
        say(f"found page tab \"Scannen\" at {tab.app.bus_name} {tab.path}; "
            f"actions: {[tab.get_action_name(i) for i in range(tab.get_n_actions())]}")
        say(f"selected tab before the press: {selected_tab(app)}")
        screenshot(shots, "atspi-1-start.png")

        elapsed, log = press_and_watch(bus, tab)
        say(f"DoAction(0) on \"Scannen\" came back after {elapsed:.1f} ms (timeout {PRESS_TIMEOUT_MS} ms); "
            "in order on the bus:")
        for line in log:
            print(f"             {line}")
        replies = [i for i, line in enumerate(log) if line.startswith("reply")]
        if not replies:
            failures.append("the press got no reply")
        elif any(line.startswith("event") for line in log[:replies[0]]):
            failures.append("a window event came before the reply")

        box = wait_for("warning box", lambda: warning_box(app), 5)
        say(f"warning box shown: role {box.get_role_name()}, title \"{box.get_name()}\", text "
            f"\"{SCAN_WARNING}\"")
        screenshot(shots, "atspi-2-warning.png")
        ok = wait_for("OK button", lambda: find_node(box, Atspi.Role.PUSH_BUTTON, "OK"), 5)
        say(f"pressing \"OK\" through AT-SPI: {ok.do_action(0)}")

        wait_for("box to close", lambda: warning_box(app) is None, 5)
        final = wait_for("selected tab", lambda: selected_tab(app), 5)
        say(f"warning box closed; selected tab: {final}; settings page showing: {settings_page_showing(app)}")
        screenshot(shots, "atspi-3-after.png")
        if final != "Einstellungen" or not settings_page_showing(app):
            failures.append(f"the sheet ended on {final}")
        time.sleep(0.5)
        if warning_box(app):
            failures.append("a second warning appeared")
    finally:
        proc.terminate()
        proc.wait(10)
    if failures:
        raise SystemExit("FAIL: " + "; ".join(failures))
    say("PASS: the press returned before the warning, the warning came, the sheet stayed on Einstellungen")


if __name__ == "__main__":
    main()
