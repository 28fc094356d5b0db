#!/usr/bin/python3
"""The walk of check-wayland: the program on Wayland (weston on a virtual X display, DISPLAY set to
Xwayland's), in make demo's made-up machine, from the reception test to the feedback copy. Buttons,
fields and sliders go through AT-SPI; the chart is read from the screen, and the window's close box
is clicked for real. The report is read back with wl-paste; the program must print nothing.

Arguments: the program, scripts/demo, a folder for the screenshots, and "xwayland" (DISPLAY names
Xwayland's display) or "none" (no DISPLAY).
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from importlib import import_module  # noqa: E402

client = import_module("check-atspi-client")
journey = import_module("check-atspi-journey")
say, wait_for, walk, find_app, find_node, screenshot = (
    client.say, client.wait_for, client.walk, client.find_app, client.find_node, client.screenshot)
press, close_box, open_tab = journey.press, journey.close_box, journey.open_tab


def band_colour(pixel):
    """The chart's red and green bands, as it draws the sample; nothing else on the screen is."""
    r, g, b = pixel
    return (r > 200 and g < 60 and b < 60) or (g > 200 and r < 200 and b < 200)


def chart_box(x11):
    """Where the chart stands on the screen: while the gain is at its start, every column the chart
    has drawn is coloured from top to bottom."""
    rows = x11.pixels(0, 0, 1400, 1100)
    xs, ys = [], []
    for y in range(0, 1100, 2):
        for x in range(0, 1400, 2):
            if band_colour(rows[y][x]):
                xs.append(x)
                ys.append(y)
    if not xs:
        raise SystemExit("FAIL: no chart on the screen")
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def signal_centre(x11, box):
    """The sample's centre over the newest columns, in percent of the half-height (negative: above)."""
    left, top, right, bottom = box
    rows = x11.pixels(right - 14, top, 12, bottom - top)
    height = len(rows)
    middles = []
    for column in range(12):
        ys = [y for y in range(height) if band_colour(rows[y][column])]
        if ys:
            middles.append((ys[0] + ys[-1]) / 2 - (height - 1) / 2)
    return sum(middles) / len(middles) * 100 / (height / 2) if middles else 0.0


def scan(app, x11, wanted):
    time.sleep(1.5)
    box = chart_box(x11)
    say(f"chart on the screen at {box}")
    journey.steer(app, lambda: signal_centre(x11, box), wanted, 180, 0.02)
    return box


def click(display, x, y):
    """A real click in weston's window, which follows the pointer only once it has come in from
    outside (the virtual screen is larger than weston's window)."""
    subprocess.run(["xdotool", "mousemove", "1390", "1090", "sleep", "0.3", "mousemove", str(x), str(y),
                    "sleep", "0.3", "click", "1"], env=display, check=True)


def main():
    program, demo, shots, xdisplay_given = sys.argv[1:5]
    runtime = os.environ["XDG_RUNTIME_DIR"]
    Atspi.set_timeout(2000, 15000)
    x11 = journey.X11()
    outer = dict(os.environ)
    log = os.path.join(runtime, "weston.log")
    weston = subprocess.Popen(["weston", "--backend=x11-backend.so", "--xwayland", "--socket=wl-zf",
                               "--width=1280", "--height=1024", f"--log={log}"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    proc = None
    try:
        wait_for("weston's socket", lambda: os.path.exists(os.path.join(runtime, "wl-zf")), 20)

        def xwayland():
            with open(log) as text:
                match = re.search(r"xserver listening on display (:\d+)", text.read())
            return match and match.group(1)
        xdisplay = wait_for("Xwayland's display", xwayland, 20)
        time.sleep(1)
        say(f"weston on {outer['DISPLAY']}, Xwayland on {xdisplay}")
        wayland = dict(outer, WAYLAND_DISPLAY="wl-zf", DISPLAY=xdisplay)
        if xdisplay_given == "none":
            del wayland["DISPLAY"]
        env = dict(wayland, QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        output = tempfile.TemporaryFile()
        proc = subprocess.Popen([demo, program], env=env, stdout=output, stderr=output)
        say(f"started {demo} {program} (pid {proc.pid}), QT_QPA_PLATFORM=wayland DISPLAY={env.get('DISPLAY')}")
        app = wait_for("application on the accessibility bus", lambda: find_app(proc.pid), 30)
        wait_for("settings tab", lambda: client.find_shown_tab(app, "Einstellungen"), 20)
        time.sleep(1)
        screenshot(shots, "wayland-1-settings.png")
        card = next((n.get_name() for n in walk(app) if n.get_role() == Atspi.Role.COMBO_BOX), None)
        say(f"the card listed: {card!r}")

        press(wait_for('"Testen"', lambda: find_node(app, Atspi.Role.PUSH_BUTTON, "Testen"), 5))
        if close_box(app, ".") != "Bestanden":
            raise SystemExit("FAIL: the reception test did not pass on the made-up machine")

        open_tab(app, "Scannen")
        box = scan(app, x11, 2)
        screenshot(shots, "wayland-2-scan.png")

        open_tab(app, "Abspielen")
        time.sleep(3)
        screenshot(shots, "wayland-3-play-first.png")
        press(wait_for('"Kanal +"', lambda: find_node(app, Atspi.Role.PUSH_BUTTON, "Kanal +"), 5))
        time.sleep(3)
        screenshot(shots, "wayland-4-play-second.png")

        open_tab(app, "Feedback")
        for name, text in (("Versorger:", "Überlandwerk Süd"), ("Qualität:", "2")):
            field = wait_for(f'field "{name}"', lambda n=name: find_node(app, Atspi.Role.TEXT, n)
                             or find_node(app, Atspi.Role.ENTRY, n), 5)
            field.set_text_contents(text)
        # Where the window stands: the chart's place on the screen less its place in the window (its
        # right edge: the chart fills from the right).
        open_tab(app, "Scannen")
        chart = find_node(app, Atspi.Role.LABEL, "Empfangssignal")
        inside = chart.get_extents(Atspi.CoordType.WINDOW)
        dx, dy = box[2] - (inside.x + inside.width), box[1] - inside.y
        say(f"the window's content at ({dx}, {dy}) on the screen")
        open_tab(app, "Feedback")
        copy = wait_for('"Kopieren"', lambda: find_node(app, Atspi.Role.PUSH_BUTTON, "Kopieren"), 5)
        screenshot(shots, "wayland-5-feedback.png")
        press(copy)
        text = close_box(app, "ZELTA|Zwischenablage")
        if "Folgender Text wurde kopiert" not in text:
            raise SystemExit(f"FAIL: the copy failed: {text}")

        pasted = subprocess.run(["wl-paste", "--no-newline"], env=wayland, capture_output=True, timeout=20).stdout
        say(f"wl-paste: {pasted!r}")
        lines = pasted.decode("utf-8", "replace").split("\r\n")
        expected = ["###### BEGIN ZELTA-Dataset ######", "EVU:\tÜberlandwerk Süd", "Qualität:\t2",
                    "###### END ZELTA-Dataset ######"]
        if len(lines) != 10 or lines[-1] != "" or any(line not in lines for line in expected) \
                or not lines[5].startswith("Kanäle:\t"):
            raise SystemExit("FAIL: the clipboard does not hold the report")

        frame = next(n for n in client.children(app) if journey.showing(n)).get_extents(Atspi.CoordType.WINDOW)
        say(f"closing the window by its close box (the window's content: {frame.x}, {frame.y}, {frame.width} x "
            f"{frame.height})")
        status = None
        for _ in range(3):
            click(outer, dx + frame.x + frame.width - 16, dy + frame.y - 20)
            try:
                status = proc.wait(5)
                break
            except subprocess.TimeoutExpired:
                say("still open: weston had not followed the pointer; clicking again")
    except BaseException:
        if proc:
            output.seek(0)
            print(output.read().decode("utf-8", "replace"))
        raise
    finally:
        if proc and proc.poll() is None:
            screenshot(shots, "wayland-6-not-closed.png")
            proc.terminate()
            proc.wait(10)
        weston.terminate()
        weston.wait(10)
    output.seek(0)
    printed = output.read().decode("utf-8", "replace")
    say(f"exit status {status}; printed {len(printed)} characters")
    if printed:
        print(printed)
        raise SystemExit("FAIL: the program printed something")
    if status != 0:
        raise SystemExit(f"FAIL: exit status {status}")
    say(f"PASS: the whole walk on Wayland, DISPLAY {env.get('DISPLAY', 'unset')}, silent, the report read back "
        "with wl-paste")


if __name__ == "__main__":
    main()
