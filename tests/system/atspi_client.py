#!/usr/bin/python3
"""A screen reader's view of the running program, through AT-SPI on the accessibility bus.

tree                      prints the main window's lists and tool bar as JSON
act LIST NAME ACTION      does the action of the item of the list ("groups" or "rows") whose name
                          starts with NAME; "box:NAME" picks the tick box of the task row named NAME
Both wait up to 30 s for the program to show its task list; exit status 1 when nothing matched.
"""
import json
import sys
import time

import pyatspi

DEADLINE = time.monotonic() + 30


def states_of(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def actions_of(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def find(acc, predicate, depth=0):
    if predicate(acc):
        return acc
    if depth > 12:
        return None
    for child in children(acc):
        found = find(child, predicate, depth + 1) if child is not None else None
        if found is not None:
            return found
    return None


def main_window():
    """The program's main window once its task list is there."""
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != "ordivo":
                continue
            for window in children(app):
                if window is not None and lists_of(window).get("Tasks") is not None:
                    return window
        if time.monotonic() > DEADLINE:
            sys.exit("no window of ordivo with a task list on the accessibility bus")
        time.sleep(0.2)


def lists_of(window):
    found = {}
    for name in ("Groups", "Tasks"):
        found[name] = find(window, lambda a, n=name: a.getRole() == pyatspi.ROLE_LIST and a.name == n)
    return found


def describe(acc):
    states = states_of(acc)
    return {
        "role": acc.getRoleName(),
        "name": acc.name,
        "checkable": "checkable" in states,
        "checked": "checked" in states,
        "selected": "selected" in states,
        "focused": "focused" in states,
        "showing": "showing" in states,
        "actions": actions_of(acc),
    }


def tree():
    window = main_window()
    lists = lists_of(window)
    rows = []
    for row in children(lists["Tasks"]):
        entry = describe(row)
        entry["box"] = describe(row.getChildAtIndex(0)) if row.childCount else None
        rows.append(entry)
    toolbar = find(window, lambda a: a.getRole() == pyatspi.ROLE_TOOL_BAR)
    buttons = [b.name for b in children(toolbar) if b is not None and "showing" in states_of(b)] if toolbar else []
    print(json.dumps({
        "window": describe(window),
        "groups": [describe(entry) for entry in children(lists["Groups"])],
        "rows": rows,
        "toolbar": buttons,
    }))


def act(list_name, name, action_name):
    lists = lists_of(main_window())
    target = None
    for item in children(lists[{"groups": "Groups", "rows": "Tasks"}[list_name]]):
        if name.startswith("box:"):
            box = item.getChildAtIndex(0) if item.childCount else None
            if box is not None and box.name == name[4:]:
                target = box
        elif item.name.startswith(name):
            target = item
        if target is not None:
            break
    if target is None:
        sys.exit("no item %r in %r" % (name, list_name))
    names = actions_of(target)
    if action_name not in names:
        sys.exit("%r has no action %r, only %r" % (target.name, action_name, names))
    target.queryAction().doAction(names.index(action_name))


if __name__ == "__main__":
    if sys.argv[1:2] == ["tree"]:
        tree()
    elif sys.argv[1:2] == ["act"] and len(sys.argv) == 5:
        act(*sys.argv[2:5])
    else:
        sys.exit(__doc__)
