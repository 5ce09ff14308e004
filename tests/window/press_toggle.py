# Drives the real program through its accessibility interface (AT-SPI), as a screen reader or
# an input tool would, where no input device can reach it: presses "Toggle On/Off", then reads
# the position labels a number of times and prints what they said, one line each, with the
# status label first.
#   press_toggle.py SAMPLES INTERVAL_S
import sys
import time

import pyatspi


def find_program(deadline):
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "morvane":
                return app
        time.sleep(0.1)
    return None


def control(app, role, name=None):
    return pyatspi.findDescendant(
        app, lambda a: a.getRoleName() == role and (name is None or a.name == name))


def main():
    samples, interval = int(sys.argv[1]), float(sys.argv[2])
    app = find_program(time.time() + 10)
    if app is None:
        print("the program did not appear on the accessibility bus", file=sys.stderr)
        return 1
    button = control(app, "push button", "Toggle On/Off")
    if button is None:
        print("no Toggle On/Off button", file=sys.stderr)
        return 1
    button.queryAction().doAction(0)
    time.sleep(interval)
    labels = [a for a in pyatspi.findAllDescendants(app, lambda a: a.getRoleName() == "label")]
    status = next((a for a in labels if a.name in ("On", "Off")), None)
    print(status.name if status else "no status label")
    x = next(a for a in labels if "x position" in a.description)
    y = next(a for a in labels if "y position" in a.description)
    for _ in range(samples):
        print(x.name, y.name)
        time.sleep(interval)
    return 0


sys.exit(main())
