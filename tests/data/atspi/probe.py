#!/usr/bin/python3
"""Looks at a running Brevimo as a screen reader does, over the AT-SPI bus of the session.

probe.py tree          prints the application's accessible tree as JSON: one object per node with
                       its depth, role, name, description, whether it is showing and, where it has
                       a text interface, text
probe.py press NAME    performs the first action of the radio button or button called NAME
probe.py listen SECONDS [NAME]
                       listens to the program's name, description and text changes for SECONDS,
                       pressing NAME after half a second; prints them as JSON, each with the
                       event type and its source's role, name and text

Exit status 0 on success, 3 while no application called "brevimo" is on the bus, 4 when the
control to press is missing.
"""
import json
import sys

import pyatspi


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and (app.name or "").lower() == "brevimo":
            return app
    return None


def walk(node, depth=0):
    yield depth, node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def describe(depth, node):
    entry = {
        "depth": depth,
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "showing": node.getState().contains(pyatspi.STATE_SHOWING),
    }
    try:
        text = node.queryText()
        entry["text"] = text.getText(0, -1)
    except NotImplementedError:
        pass
    return entry


def press(app, name):
    for _, node in walk(app):
        if node.name == name and node.getRole() in (pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_PUSH_BUTTON):
            node.queryAction().doAction(0)
            return True
    return False


def listen(app, seconds, name):
    from gi.repository import GLib

    seen = []
    pid = app.get_process_id()

    def record(event):
        source = event.source
        try:
            if source is None or source.get_process_id() != pid:
                return
            seen.append(describe(0, source) | {"type": event.type})
        except Exception as error:  # the source may be gone already
            seen.append({"type": event.type, "error": str(error)})

    kinds = ["object:text-changed", "object:property-change:accessible-name",
             "object:property-change:accessible-description"]
    pyatspi.Registry.registerEventListener(record, *kinds)
    if name:
        GLib.timeout_add(500, lambda: press(app, name) and False)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    print(json.dumps(seen))
    return 0


def main(argv):
    app = find_application()
    if app is None:
        print("no application called brevimo on the bus", file=sys.stderr)
        return 3
    if argv[1] == "tree":
        print(json.dumps([describe(d, n) for d, n in walk(app)]))
        return 0
    if argv[1] == "press":
        if press(app, argv[2]):
            return 0
        print("no control called " + argv[2], file=sys.stderr)
        return 4
    if argv[1] == "listen":
        return listen(app, float(argv[2]), argv[3] if len(argv) > 3 else None)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
