#!/usr/bin/python3
"""What Orca says, step by step, while a keyboard user goes through the program; and scans steered by
ear. Started by check-orca inside a virtual screen and a private D-Bus session. Arguments: [--scan N]
demo-script program folder.

Orca runs with its speech off and a debug file, in which every utterance is a line "SPEECH OUTPUT:
'...'"; the keys go to the sheet through the X server (xdotool), as a keyboard's do. The scan by ear
knows only those lines and the chart's description: it moves the slider a hint names, the way it
names, by the step its degree asks for, and stops at the first channel counted.
"""
import os
import random
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from importlib import import_module  # noqa: E402

client = import_module("check-atspi-client")

HINT = re.compile(r"Signal (viel zu|zu|etwas zu) (schwach|stark|hoch|tief), (Verstärkungsfaktor|Phasenlage) "
                  r"(erhöhen|verringern)|Signal im Zielband, Regler halten")
COUNT = re.compile(r"(\d+) Kanäle gefunden")


class Orca:
    """Orca with its speech off; what it would have said, read from its debug file."""

    def __init__(self, log):
        self.log = log
        # Orca itself, with its debug file written line by line (it buffers it otherwise), so that what it
        # says can be read as it says it.
        wrapper = ("import builtins, runpy, sys\n"
                   "log, real = sys.argv[2], builtins.open\n"
                   "builtins.open = lambda f, m='r', *a, **k: real(f, m, 1) if (f, m) == (log, 'w') "
                   "else real(f, m, *a, **k)\n"
                   "sys.argv = ['orca', '--disable=speech', '--debug-file=' + log]\n"
                   "runpy.run_path('/usr/bin/orca', run_name='__main__')\n")
        self.proc = subprocess.Popen(["/usr/bin/python3", "-c", wrapper, "orca", log],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.offset = 0
        client.wait_for("Orca's debug file", lambda: os.path.exists(log) and os.path.getsize(log) > 0, 30)
        time.sleep(3)

    def heard(self):
        """The utterances since the last call, with the time each was logged."""
        with open(self.log, encoding="utf-8", errors="replace") as f:
            f.seek(self.offset)
            text = f.read()
            self.offset = f.tell()
        lines = []
        for match in re.finditer(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?\{", text, re.M):
            lines.append((match.group(1), match.group(2)))
        return lines

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait(10)


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        time.sleep(0.15)


def step(orca, transcript, title, keys, wait):
    """Presses the keys, waits, and notes what Orca said meanwhile."""
    orca.heard()
    key(*keys)
    time.sleep(wait)
    said = [text for _, text in orca.heard()]
    transcript.append((title, " ".join(keys), said))
    print(f"=== {title} [{' '.join(keys)}]")
    for text in said:
        print(f"    {text}")
    return said


def start_program(demo, program):
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([demo, program], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        app = client.wait_for("application on the accessibility bus", lambda: find_app(), 30)
    except SystemExit:
        proc.terminate()
        print(proc.communicate()[0].decode(errors="replace"))
        raise
    client.wait_for("the sheet", lambda: client.find_shown_tab(app, "Einstellungen"), 20)
    window = subprocess.run(["xdotool", "search", "--sync", "--name", "^Zeltafinder"], capture_output=True,
                            text=True, check=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False, stderr=subprocess.DEVNULL)
    time.sleep(3)
    return proc, app


def find_app():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(i)
        if child and child.get_name() == "zeltafinder":
            return child
    return None


def pass_test(orca, transcript):
    """Tab to "Testen", press it, close "Bestanden"."""
    step(orca, transcript, "Tab to the cable length", ["Tab"], 1.5)
    step(orca, transcript, "one step up", ["Up"], 1.0)
    step(orca, transcript, "Tab to Testen", ["Tab"], 1.5)
    said = step(orca, transcript, "press Testen", ["space"], 2.0)
    if not any("Bestanden" in s for s in said):
        raise SystemExit("FAIL: the reception test did not pass")
    step(orca, transcript, "close the box", ["Return"], 1.5)


def scan_by_ear(orca, limit, trace, heard=()):
    """Steers by what Orca says (and said, heard) until it says a channel count; returns the seconds it
    took or None. The focus starts on the gain slider, the page's first control."""
    sliders = ["Verstärkungsfaktor", "Phasenlage"]
    focused = 0
    began = time.monotonic()
    pending = None
    backlog = list(heard)
    while time.monotonic() - began < limit:
        news, backlog = backlog + [text for _, text in orca.heard()], []
        for text in news:
            trace.append(f"{time.monotonic() - began:6.1f} s  heard: {text}")
            if COUNT.search(text) and not text.startswith("0 "):
                return time.monotonic() - began
            match = HINT.search(text)
            if match:
                pending = match
        if not pending:
            time.sleep(0.1)
            continue
        match, pending = pending, None
        if not match.group(1):
            continue  # in the band: hold still
        degree, _, slider, way = match.groups()
        wanted = sliders.index(slider)
        if wanted != focused:
            key("Tab" if wanted > focused else "shift+Tab")
            trace.append(f"{time.monotonic() - began:6.1f} s  pressed: {'Tab' if wanted > focused else 'Shift+Tab'}")
            focused = wanted
        up = way == "erhöhen"
        if degree == "viel zu":
            keys = ["Prior" if up else "Next"]
        else:
            keys = ["Right" if up else "Left"] * (5 if degree == "zu" else 1)
        key(*keys)
        trace.append(f"{time.monotonic() - began:6.1f} s  pressed: {' '.join(keys)}")
    return None


def journey(orca, demo, program, out):
    transcript = []
    proc, app = start_program(demo, program)
    print("=== start")
    for _, text in orca.heard():
        print(f"    {text}")
    try:
        client.screenshot(out, "1-einstellungen.png")
        step(orca, transcript, "Tab to the cable length", ["Tab"], 1.5)
        step(orca, transcript, "one step up", ["Up"], 1.0)
        step(orca, transcript, "Tab to Testen", ["Tab"], 1.5)
        step(orca, transcript, "press Testen", ["space"], 2.0)
        client.screenshot(out, "2-bestanden.png")
        step(orca, transcript, "close the box", ["Return"], 1.5)
        said = step(orca, transcript, "Scannen, first visit", ["ctrl+Tab"], 3.0)
        chart = client.find_node(app, Atspi.Role.LABEL, "Empfangssignal")
        print(f"    (chart description: {chart.get_description()})")
        trace = []
        seconds = scan_by_ear(orca, 90, trace, said)
        print("=== scan by ear: " + (f"a channel after {seconds:.1f} s" if seconds else "no channel in 90 s"))
        for line in trace:
            print("    " + line)
        if not seconds:
            raise SystemExit("FAIL: no channel found by ear")
        client.screenshot(out, "3-scannen.png")
        time.sleep(1.0)
        step(orca, transcript, "back to Einstellungen", ["ctrl+shift+Tab"], 3.5)
        step(orca, transcript, "Scannen, later visit", ["ctrl+Tab"], 3.0)
        step(orca, transcript, "Abspielen, first visit", ["ctrl+Tab"], 4.5)
        step(orca, transcript, "Tab", ["Tab"], 1.5)
        step(orca, transcript, "press (Kanal +)", ["space"], 3.5)
        client.screenshot(out, "4-abspielen.png")
        step(orca, transcript, "Shift+Tab to play/pause", ["shift+Tab"], 1.5)
        step(orca, transcript, "press play/pause", ["space"], 3.0)
        step(orca, transcript, "press play/pause again", ["space"], 3.0)
        # From a control of a page, not from the tab row, where the focus stays on a page change.
        step(orca, transcript, "back to Scannen", ["ctrl+shift+Tab"], 3.0)
        step(orca, transcript, "Abspielen, later visit", ["ctrl+Tab"], 3.5)
        step(orca, transcript, "Feedback, first visit", ["ctrl+Tab"], 3.5)
        for _ in range(4):
            key("Tab")
        step(orca, transcript, "Tab to Versorger:", ["Tab"], 1.5)
        step(orca, transcript, "type EnBW", ["E", "n", "B", "W"], 1.5)
        step(orca, transcript, "Tab to Qualität:", ["Tab"], 1.5)
        step(orca, transcript, "type 2", ["2"], 1.0)
        client.screenshot(out, "5-feedback.png")
        step(orca, transcript, "Shift+Tab back to Versorger:", ["shift+Tab"], 1.5)
        step(orca, transcript, "Tab to Qualität:", ["Tab"], 1.5)
        step(orca, transcript, "Einstellungen by Ctrl+PageDown", ["ctrl+Next"], 3.0)
        step(orca, transcript, "Feedback, later visit, Ctrl+PageUp", ["ctrl+Prior"], 3.0)
        step(orca, transcript, "Einstellungen by Ctrl+Tab", ["ctrl+Tab"], 3.0)
        step(orca, transcript, "Tab to the cable length", ["Tab"], 1.5)
        step(orca, transcript, "empty it", ["ctrl+a", "BackSpace"], 1.5)
        step(orca, transcript, "try to leave", ["ctrl+Tab"], 2.5)
        step(orca, transcript, "close the warning", ["Return"], 2.0)
        step(orca, transcript, "type 401", ["4", "0", "1"], 1.0)
        step(orca, transcript, "Shift+Tab to the card list", ["shift+Tab"], 1.5)
        step(orca, transcript, "open the list", ["alt+Down"], 2.0)
        step(orca, transcript, "close the list", ["Escape"], 1.5)
    finally:
        proc.terminate()
        proc.wait(10)
    return transcript


def scans(orca, demo, program, count):
    times = []
    for run in range(count):
        proc, app = start_program(demo, program)
        try:
            pass_test(orca, [])
            key("ctrl+Tab")
            time.sleep(2.5)
            gain = client.find_node(app, Atspi.Role.SLIDER, "Verstärkungsfaktor")
            phase = client.find_node(app, Atspi.Role.SLIDER, "Phasenlage")
            start = (random.randint(0, 200), random.randint(0, 200))
            gain.set_current_value(float(start[0]))
            phase.set_current_value(float(start[1]))
            time.sleep(0.5)
            orca.heard()
            trace = []
            seconds = scan_by_ear(orca, 60, trace)
            times.append((start, seconds))
            print(f"=== run {run + 1}: start gain {start[0]}, phase {start[1]}: "
                  + (f"a channel after {seconds:.1f} s" if seconds else "FAIL: no channel in 60 s"))
            for line in trace:
                print("    " + line)
        finally:
            proc.terminate()
            proc.wait(10)
    found = [s for _, s in times if s]
    print(f"=== {len(found)} of {count} runs found a channel within 60 s"
          + (f"; {min(found):.1f} to {max(found):.1f} s, median {sorted(found)[len(found) // 2]:.1f} s" if found else ""))
    return len(found) == count


def main():
    # A window manager, as on every desktop: it frames the windows and gives the focus back when a box
    # closes.
    subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    args = sys.argv[1:]
    count = None
    if args[0] == "--scan":
        count = int(args[1])
        args = args[2:]
    demo, program, out = args
    orca = Orca(os.path.join(out, "orca-debug.txt"))
    try:
        if count:
            ok = scans(orca, demo, program, count)
        else:
            journey(orca, demo, program, out)
            ok = True
    finally:
        orca.stop()
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
