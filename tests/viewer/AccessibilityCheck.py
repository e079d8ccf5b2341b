#!/usr/bin/python3
"""Reads and drives the viewer through AT-SPI, as a screen reader does.

Run inside a D-Bus session and an X server (see AccessibilityCheck.sh):
    AccessibilityCheck.py VIEWER RESULT_FILE
Prints every check and exits non-zero when one fails.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi

failures = []
passes = []


def check(what, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + what + (": " + detail if detail else ""))
    (passes if condition else failures).append(what)


def wait_for(find, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    return None


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def walk(node):
    yield node
    for child in children(node):
        if child is not None:
            yield from walk(child)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == name:
            return app
    return None


def by_description(root, description):
    for node in walk(root):
        if node.description == description:
            return node
    return None


def by_role_and_name(root, role, name):
    for node in walk(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Click", "SetFocus"):
            try:
                action.doAction(i)
            except Exception:
                # A modal dialog answers the call only when it closes.
                pass
            return True
    return False


def xdotool(*arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], check=False, timeout=10)


def keys_to_viewer(*keys):
    found = subprocess.run(["xdotool", "search", "--name", "LX Dateibetrachter"], capture_output=True, text=True)
    window = found.stdout.split()[0] if found.stdout.split() else None
    if window is not None:
        xdotool("windowfocus", "--sync", window)
    xdotool("key", *keys)


def click_at(node):
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # Not "--sync": it waits for ever when the pointer is there already.
    xdotool("mousemove", x + width // 2, y + height // 2)
    time.sleep(0.2)
    xdotool("click", "1")


def check_search_and_sort(frame, grid):
    table = grid.queryTable()
    names = lambda: [table.getAccessibleAt(r, 3).name for r in range(table.nRows)]
    places = lambda: [table.getRowHeader(r).name for r in range(table.nRows)]
    shown, shown_places = names(), places()

    # A heading click sorts by the column, the places go with their rows.
    heading = table.getColumnHeader(3)
    click_at(heading)
    sorted_names = wait_for(lambda: names() if names() != shown else None, 5) or names()
    check("a click on Name sorts the rows", sorted_names[:6] == ["Çelik", "José", "Müller", "Schröder", "Straß",
                                                                 "Weiß"], repr(sorted_names))
    check("the places go with their rows",
          dict(zip(names(), places())) == dict(zip(shown, shown_places)), repr(places()))
    click_at(heading)
    wait_for(lambda: True if names()[0] == "Weiß" else None, 5)
    check("a second click reverses", names()[:2] == ["Weiß", "Straß"], repr(names()))
    click_at(heading)
    wait_for(lambda: True if names() == shown else None, 5)
    check("a third click shows the display order", names() == shown, repr(names()))

    # Ctrl+F: the search field, read and written through its interface.
    keys_to_viewer("ctrl+f")
    field = wait_for(lambda: next((n for n in walk(frame) if n.description == "SearchField"
                                   and n.getState().contains(pyatspi.STATE_SHOWING)), None), 5)
    check("Ctrl+F shows the search field", field is not None)
    if field is None:
        return
    check("the search field is named by its label", field.name == "Suchen:", field.name)
    field.queryEditableText().setTextContents("KOE")
    wait_for(lambda: True if table.nRows == 3 else None, 5)
    check("the search leaves the matching rows and the empty one", names() == ["Schröder", "Weiß", ""], repr(names()))
    info = by_description(frame, "InfoIndicator")
    check("the counters count what is shown", info is not None and info.name.split("/")[1] == "2",
          info.name if info is not None else "missing")
    keys_to_viewer("Escape")
    wait_for(lambda: True if table.nRows == 7 else None, 5)
    check("Escape shows every row again", names() == shown, repr(names()))


def main():
    # Short call timeouts: a press that opens a modal dialog returns late.
    Atspi.set_timeout(2000, 20000)
    viewer, sample = sys.argv[1], sys.argv[2]
    # Settings of its own, never the user's.
    config = tempfile.mkdtemp(prefix="vivure-config-")
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       XDG_CONFIG_HOME=config)
    process = subprocess.Popen([viewer, sample], env=environment)
    try:
        app = wait_for(lambda: application("vivure"))
        check("the viewer is on the accessibility bus", app is not None)
        if app is None:
            return 1
        frame = wait_for(lambda: next((c for c in children(app) if c.getRole() == pyatspi.ROLE_FRAME), None))
        check("main window caption", frame.name == "LX Dateibetrachter - " + sample.lower(), frame.name)

        expected = {
            "Label1": "Bezirksmeisterschaften im Rettungsschwimmen 1997 - Einzelwettbewerbe",
            "Label2": "Uferwacht Bezirk Südheide",
            "InfoIndicator": "1/6/19",
            "ModifiedIndicator": "",
            "ActivityIndicator": "Bereit",
        }
        for description, text in expected.items():
            node = by_description(frame, description)
            check(description + " reads its text", node is not None and node.name == text,
                  node.name if node is not None else "missing")
        status = by_description(frame, "StatusLine")
        check("StatusLine is there", status is not None)

        tabs = by_description(frame, "AgeTabSet")
        check("AgeTabSet is a page tab list", tabs is not None and tabs.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)
        names = [t.name for t in children(tabs)] if tabs is not None else []
        check("tabs read the age classes", names[:3] == ["AK 12w", "AK 12m", "AK 13/14w"], repr(names))

        grid = by_description(frame, "DrawGrid")
        check("DrawGrid is a table", grid is not None and grid.getRole() == pyatspi.ROLE_TABLE)
        table = grid.queryTable()
        check("grid rows: participants and the empty row", table.nRows == 7, str(table.nRows))
        check("grid columns beside the places", table.nColumns == 20, str(table.nColumns))
        headings = [table.getColumnHeader(c).name for c in range(4)]
        check("column headings", headings == ["GesPkt", "Glied.", "Jg", "Name"], repr(headings))
        places = [table.getRowHeader(r).name for r in range(3)]
        check("places as row headings", places == ["1.", "2.", "3."], repr(places))
        cells = [table.getAccessibleAt(0, c).name for c in range(5)]
        check("first row", cells == ["2740,24", "MUE", "85", "Müller", "Anna"], repr(cells))

        bar = next((n for n in walk(frame) if n.getRole() == pyatspi.ROLE_MENU_BAR), None)
        menus = [m.name for m in children(bar)] if bar is not None else []
        check("the menus", menus == ["Datei", "Bearbeiten", "Ansicht", "Hilfe"], repr(menus))
        # The entry "Ansicht", its popup menu, the popup's entries.
        view = [e.name for e in walk(children(bar)[2]) if e.getRole() == pyatspi.ROLE_MENU_ITEM][1:] \
            if len(menus) > 2 else []
        check("the view menu", view == ["Vergrößern", "Verkleinern", "Originalgröße"], repr(view))

        buttons = [n.name for n in walk(frame) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name]
        for text in ("Über", "Öffnen", "Speichern", "Einstellungen", "Kopieren", "Beenden"):
            check("tool button " + text, text in buttons)

        if shutil.which("xdotool"):
            check_search_and_sort(frame, grid)
        else:
            print("skip search and sort: xdotool missing")

        # Driving: the second tab, then the competition data dialog.
        second = children(tabs)[1]
        check("a tab can be chosen", press(second))
        info = by_description(frame, "InfoIndicator")
        wait_for(lambda: info if info.name.endswith("/19") and info.name != "1/6/19" else None, 5)
        check("the counters follow the tab", info.name != "1/6/19", info.name)
        settings = by_role_and_name(frame, pyatspi.ROLE_PUSH_BUTTON, "Einstellungen")
        check("Einstellungen can be pressed", press(settings))
        dialog = wait_for(lambda: next((c for c in children(app) if c.name == "Wettkampfdaten"), None), 10)
        check("the competition data dialog opens", dialog is not None)
        if dialog is not None:
            edit = by_description(dialog, "Edit1")
            text = edit.queryText().getText(0, -1) if edit is not None else ""
            check("Edit1 holds the title", text == expected["Label1"].split(" - ")[0], text)
            check("Edit1 is named by its label", edit is not None and edit.name == "Veranstaltung:",
                  edit.name if edit is not None else "missing")
            check("Edit1 shows, but takes no typing", edit is not None and edit.getState().contains(
                pyatspi.STATE_READ_ONLY))
            check("Edit1 takes the focus", edit is not None and edit.getState().contains(pyatspi.STATE_FOCUSABLE))
            check("Edit1 has no text selected", edit is not None and edit.queryText().getNSelections() == 0)
            lanes = [n.name for n in walk(dialog) if n.getRole() == pyatspi.ROLE_RADIO_BUTTON]
            check("option buttons read their texts", "10" in lanes and "Einzelwettbewerbe" in lanes, repr(lanes))
            ticked = {}
            for node in walk(dialog):
                if node.getRole() == pyatspi.ROLE_RADIO_BUTTON and node.getState().contains(pyatspi.STATE_CHECKED):
                    ticked.setdefault(node.parent.name, []).append(node.name)
            check("one option ticked per group, the file's", ticked == {
                "Art": ["Einzelwettbewerbe"], "Anzahl der Startplätze:": ["6"], "Beckenlänge:": ["25 Meter Bahnen"]},
                repr(ticked))
            ok = by_role_and_name(dialog, pyatspi.ROLE_PUSH_BUTTON, "Ok")
            check("Ok closes the dialog", ok is not None and press(ok))
            gone = wait_for(lambda: True if not any(c.name == "Wettkampfdaten" and c.getState().contains(
                pyatspi.STATE_VISIBLE) for c in children(app)) else None, 10)
            check("the dialog is gone", gone is not None)
    finally:
        process.terminate()
        process.wait(10)
        shutil.rmtree(config, ignore_errors=True)
    print("%d passed, %d failed" % (len(passes), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
