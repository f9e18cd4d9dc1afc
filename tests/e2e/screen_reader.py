#!/usr/bin/python3
"""A screen reader's hold on one program, through the accessibility bus (pyatspi): reads one
request as a line of JSON on standard input, does it, and answers with one line of JSON on
standard output, until its input ends. The end-to-end tests drive it (tests/e2e/ScreenReader.h).

Requests, each an object with "op":
  attach  {"pid"}: waits until the program with this process id is on the bus
  tree    {}: every object of the program, depth first: role, name, states...
  node    {"role", "name"}: the first object of this role and name
  act     {"role", "name", "action"}: runs the object's action of that name ("Press", "Toggle")
  set     {"role", "name", "text"}: writes the text into the object, as a tool writes a field
  listen  {"event"}: starts counting the events of this kind ("object:property-change:...")
  count   {"event"}: the events of this kind counted so far
Every answer has "ok"; a failed one has "error" too.
"""

import json
import select
import sys

import pyatspi
from gi.repository import GLib

# The bus calls of a program that hangs fail within seconds, not the library's 25.
pyatspi.setTimeout(3000, 3000)

STATES = {
    "sensitive": pyatspi.STATE_SENSITIVE,
    "checked": pyatspi.STATE_CHECKED,
    "showing": pyatspi.STATE_SHOWING,
    "editable": pyatspi.STATE_EDITABLE,
    "focused": pyatspi.STATE_FOCUSED,
    "active": pyatspi.STATE_ACTIVE,
}

program = None
counts = {}


def describe(obj, depth):
    states = obj.getState()
    node = {
        "depth": depth,
        "role": obj.getRoleName(),
        "name": obj.name,
        "description": obj.description,
        "states": [name for name, state in STATES.items() if states.contains(state)],
        "labelledBy": [],
        "actions": [],
        "keys": [],
        "text": None,
    }
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                node["labelledBy"].append(relation.getTarget(i).name)
    try:
        action = obj.queryAction()
        for i in range(action.nActions):
            node["actions"].append(action.getName(i))
            node["keys"].append(action.getKeyBinding(i))
    except NotImplementedError:
        pass
    try:
        text = obj.queryText()
        node["text"] = text.getText(0, text.characterCount)
    except NotImplementedError:
        pass
    return node


def walk(obj, depth=0):
    yield depth, obj
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find(request):
    for depth, obj in walk(program):
        if obj.getRoleName() == request["role"] and obj.name == request["name"]:
            return obj
    raise LookupError("no %s named %r" % (request["role"], request["name"]))


def attach(request):
    global program
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == request["pid"] and app.childCount > 0:
            program = app
            return {}
    raise LookupError("the program is not on the bus yet")


def act(request):
    action = find(request).queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if request["action"] not in names:
        raise LookupError("no action %r, only %r" % (request["action"], names))
    return {"done": action.doAction(names.index(request["action"]))}


def count_event(event):
    counts[event.type] = counts.get(event.type, 0) + 1


def listen(request):
    counts[request["event"]] = 0
    pyatspi.Registry.registerEventListener(count_event, request["event"])
    return {}


OPS = {
    "attach": attach,
    "tree": lambda r: {"nodes": [describe(o, d) for d, o in walk(program)]},
    "node": lambda r: {"node": describe(find(r), 0)},
    "act": act,
    "set": lambda r: {"done": find(r).queryEditableText().setTextContents(r["text"])},
    "listen": listen,
    "count": lambda r: {"count": counts.get(r["event"], 0)},
}


def main():
    context = GLib.MainContext.default()
    while True:
        # The bus's events are taken in while no request waits.
        while not select.select([sys.stdin], [], [], 0.02)[0]:
            while context.iteration(False):
                pass
        line = sys.stdin.readline()
        if not line:
            return
        request = json.loads(line)
        try:
            answer = OPS[request["op"]](request)
            answer["ok"] = True
        except Exception as error:  # every failure goes back to the test, which reports it
            answer = {"ok": False, "error": "%s: %s" % (type(error).__name__, error)}
        print(json.dumps(answer), flush=True)


if __name__ == "__main__":
    main()
