"""The running program as a screen reader finds it on the AT-SPI bus.

Run by screen-reader.sh with the program's process id and the screen
position of its window's client area. Prints the accessibility tree, then a
PASS or FAIL line per check; ends with status 1 when a check failed.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

from window_table import BUTTON_SIZE, BUTTONS

WINDOW_TITLE = "Анимация"
BUTTERFLY_SIZE = (90, 90)
# One tick of the flight moves the butterfly this far on screen.
TICK_STEP = (10, -5)
# The butterfly is on screen while any of its box is in the scene's
# (370 x 256): on tick 36 its two first columns still are.
LAST_TICK_SHOWN = 36
# The ticks at which the butterfly's states are looked at most closely: the
# first, the first partly out of the scene, the last in it, the first out.
NOTABLE_TICKS = (1, 28, LAST_TICK_SHOWN, LAST_TICK_SHOWN + 1)
# Qt carries out a Press as an animated click, 100 ms later: by this time a
# press has had its effect, announcements included.
SETTLE_SECONDS = 0.4
EVENT_TIMEOUT = 10
DESCRIPTION_CHANGE = "object:property-change:accessible-description"
NAME_CHANGE = "object:property-change:accessible-name"
SHOWN_CHANGE = "object:state-changed:showing"
ANNOUNCEMENT = "object:announcement"
# From this version of Qt on, the program announces each new state; before,
# it shows its notification anew.
ANNOUNCING_QT = (6, 8)

# The window's accessibility tree, depth first: depth, role, name,
# description, where the object's top-left corner lies in the client area
# and its size (None: it takes no room on screen). The hidden stored frames
# of the scene are no part of it. The status bar, which the screen does not
# show, holds the state of the flight as a notification.
EXPECTED_TREE = [
    (0, pyatspi.ROLE_FRAME, WINDOW_TITLE, "", (0, 0), (387, 318)),
    (1, pyatspi.ROLE_PANEL, "Sky", "Stopped", (8, 8), (370, 256)),
    (2, pyatspi.ROLE_IMAGE, "Butterfly", "", (16, 168), BUTTERFLY_SIZE),
] + [
    (1, pyatspi.ROLE_PUSH_BUTTON, *button["en"], button["place"], BUTTON_SIZE)
    for button in BUTTONS
] + [
    (1, pyatspi.ROLE_STATUS_BAR, "", "", None, None),
    (2, pyatspi.ROLE_NOTIFICATION, "", "", None, None),
    (3, pyatspi.ROLE_LABEL, "Stopped", "", None, None),
]

ON_SCREEN = {pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE}
SHOWN = ON_SCREEN | {pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE}
# States each role must have at start, and must not have. The butterfly is
# not drawn before its first tick.
STATES = {
    pyatspi.ROLE_FRAME: (SHOWN, {pyatspi.STATE_FOCUSABLE}),
    pyatspi.ROLE_PANEL: (SHOWN, {pyatspi.STATE_FOCUSABLE}),
    pyatspi.ROLE_IMAGE: (SHOWN - ON_SCREEN, ON_SCREEN | {pyatspi.STATE_FOCUSABLE}),
    pyatspi.ROLE_PUSH_BUTTON: (SHOWN | {pyatspi.STATE_FOCUSABLE}, set()),
    pyatspi.ROLE_STATUS_BAR: (SHOWN, {pyatspi.STATE_FOCUSABLE}),
    pyatspi.ROLE_NOTIFICATION: (SHOWN, {pyatspi.STATE_FOCUSABLE}),
    pyatspi.ROLE_LABEL: (SHOWN, {pyatspi.STATE_FOCUSABLE}),
}

# The buttons pressed in turn through their "Press" action, what the scene
# announces (None: nothing, the speed stays), and how the butterfly moves
# afterwards.
STEPS = [
    ("Stop", None, "still"),
    ("Back", None, "still"),
    ("Play", "Flying", "flies"),
    ("Play", None, "flies"),
    ("Back", None, "flies"),
    ("Fast", "Flying fast", "flies"),
    ("Fast", None, "flies"),
    ("Play", "Flying", "flies"),
    ("Stop", "Stopped", "still"),
    ("Stop", None, "still"),
    ("Fast", "Flying fast", "flies"),
    ("Back", None, "flies"),
    ("Stop", "Stopped", "still"),
]

failures = 0


def check(passed, message):
    global failures
    print(("PASS: " if passed else "FAIL: ") + message, flush=True)
    if not passed:
        failures += 1
    return passed


def pump(seconds):
    """Dispatches the bus's events for that long."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not context.iteration(False):
            time.sleep(0.005)


def wait_until(condition, timeout):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        pump(0.05)
    return True


def find_application(pid):
    found = []

    def look():
        found[:] = [app for app in pyatspi.Registry.getDesktop(0)
                    if app is not None and app.get_process_id() == pid]
        return bool(found)

    return found[0] if wait_until(look, EVENT_TIMEOUT) else None


def extents(accessible):
    """Where the object is on screen; None for one that is no component of
    the screen."""
    try:
        component = accessible.queryComponent()
    except NotImplementedError:
        return None
    box = component.getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y), (box.width, box.height)


def states(accessible):
    return set(accessible.getState().getStates())


def walk(accessible, depth=0):
    """The subtree in depth-first order, as (depth, accessible)."""
    yield depth, accessible
    for child in accessible:
        yield from walk(child, depth + 1)


def describe(depth, accessible):
    box = extents(accessible)
    shown = sorted(pyatspi.stateToString(s) for s in states(accessible))
    text = f"{'  ' * depth}{accessible.getRoleName()} \"{accessible.name}\""
    if accessible.description:
        text += f" — \"{accessible.description}\""
    place = f"at {box[0][0]},{box[0][1]} {box[1][0]}x{box[1][1]}" if box else "not on screen"
    return text + f"  {place}  [{', '.join(shown)}]"


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def check_tree(frame, client):
    nodes = list(walk(frame))
    print("The accessibility tree of the window:")
    for depth, accessible in nodes:
        print("  " + describe(depth, accessible))

    seen = [(depth, a.getRole(), a.name, a.description) for depth, a in nodes]
    wanted = [row[:4] for row in EXPECTED_TREE]
    check(seen == wanted, "roles, names and descriptions of the window, the scene, "
          "the butterfly, the four buttons and the status bar with the state of the flight, "
          "and nothing else")
    for (depth, accessible), row in zip(nodes, EXPECTED_TREE):
        _, role, name, _, offset, size = row
        name = name or accessible.getRoleName()
        if offset is None:
            check(extents(accessible) is None,
                  f"{name}: no part of the screen (got {extents(accessible)})")
        else:
            position = (client[0] + offset[0], client[1] + offset[1])
            check(extents(accessible) == (position, size),
                  f"{name}: on screen at {position[0]},{position[1]}, {size[0]}x{size[1]} "
                  f"(got {extents(accessible)})")
        having, lacking = STATES[role]
        present = states(accessible)
        check(having <= present and not lacking & present,
              f"{name}: states {sorted(map(pyatspi.stateToString, having))}"
              f" and not {sorted(map(pyatspi.stateToString, lacking))}")
        if depth > 0:
            parent, index = accessible.parent, accessible.getIndexInParent()
            check(0 <= index < parent.childCount and parent[index] == accessible,
                  f"{name}: its index in its parent ({index}) leads back to it")
        if role == pyatspi.ROLE_PUSH_BUTTON:
            action = accessible.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            check("Press" in names, f"{name}: has the action Press ({names})")


class Announcements:
    """What the bus tells of the flight, as a screen reader hears it: the
    changes of descriptions and names, the notifications shown (Orca 43
    speaks a notification's labels wherever the focus is), and the
    announcements (which Orca 48 speaks)."""

    def __init__(self):
        self.described = []
        self.renamed = []
        self.shown = []
        self.announced = []
        pyatspi.Registry.registerEventListener(self._described, DESCRIPTION_CHANGE)
        pyatspi.Registry.registerEventListener(self._renamed, NAME_CHANGE)
        pyatspi.Registry.registerEventListener(self._shown, SHOWN_CHANGE)
        pyatspi.Registry.registerEventListener(self._announced, ANNOUNCEMENT)

    # Newer Qt sends the new text with a change; Qt 6.4 sends the object
    # itself, whose text is then read, as a screen reader would.
    def _described(self, event):
        text = event.any_data if isinstance(event.any_data, str) else event.source.description
        self.described.append((event.source, text))

    def _renamed(self, event):
        text = event.any_data if isinstance(event.any_data, str) else event.source.name
        self.renamed.append((event.source, text))

    def _announced(self, event):
        self.announced.append((event.source, str(event.any_data)))

    def _shown(self, event):
        source = event.source
        if source.getRole() != pyatspi.ROLE_NOTIFICATION or not event.detail1:
            return
        labels = [child.name for child in source if child.getRole() == pyatspi.ROLE_LABEL]
        self.shown.append((source, labels))

    def take(self):
        heard = (self.described, self.renamed, self.shown, self.announced)
        self.described, self.renamed, self.shown, self.announced = [], [], [], []
        return heard


def whole_ticks(step):
    """How many ticks a move is; 0 when it is no whole number of them."""
    ticks = step[0] // TICK_STEP[0]
    return ticks if ticks > 0 and step == (ticks * TICK_STEP[0], ticks * TICK_STEP[1]) else 0


def butterfly_moves(butterfly, moving):
    """The butterfly's extents as they change, and its moves between them:
    while it flies, until three moves and one of a single tick are seen
    (polled far more often than it ticks, nearly every move is one); while
    it stands, for a few of the slower ticks."""
    path = [extents(butterfly)]
    moves = []
    deadline = time.monotonic() + (EVENT_TIMEOUT if moving else 3 * SETTLE_SECONDS)
    while time.monotonic() < deadline:
        if moving and len(moves) >= 3 and 1 in map(whole_ticks, moves):
            break
        pump(0.01)
        now = extents(butterfly)
        if now != path[-1]:
            moves.append((now[0][0] - path[-1][0][0], now[0][1] - path[-1][0][1]))
            path.append(now)
    return path, moves


def check_flight(butterfly, moving, label):
    path, moves = butterfly_moves(butterfly, moving)
    sizes = {size for _, size in path}
    check(sizes == {BUTTERFLY_SIZE}, f"{label}: the butterfly keeps its size ({sizes})")
    if not moving:
        check(not moves, f"{label}: the butterfly stands still at {path[0][0]} ({moves})")
        return
    ticks = [whole_ticks(move) for move in moves]
    check(len(moves) >= 3 and all(ticks) and 1 in ticks,
          f"{label}: the butterfly moves by {TICK_STEP} a tick ({moves})")


def butterfly_seen(butterfly):
    """The butterfly's extents and states, read as one: None while it moved
    between the two readings."""
    before = extents(butterfly)
    now = states(butterfly)
    return (before, now) if extents(butterfly) == before else None


def check_butterfly(frame, client):
    """The butterfly flown out of the scene at the normal speed, whose ticks
    leave time to read each one on a loaded machine: whether a client is
    told it is showing and visible at each tick, and where it is, from its
    start to a few ticks past its leaving."""
    scene = next(child for child in frame if child.getRole() == pyatspi.ROLE_PANEL)
    butterfly = scene[0]
    buttons = {child.name: child for child in frame
               if child.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    start = (client[0] + EXPECTED_TREE[2][4][0], client[1] + EXPECTED_TREE[2][4][1])
    showings = []

    # Each change of "showing" with the tick the butterfly is at as it is
    # heard, far sooner than the next tick.
    def heard(event):
        if event.source == butterfly:
            place = extents(butterfly)[0]
            showings.append((event.detail1, whole_ticks((place[0] - start[0],
                                                         place[1] - start[1]))))

    pyatspi.Registry.registerEventListener(heard, SHOWN_CHANGE)
    frame.getRole()
    seen = {}
    press(buttons["Play"])
    deadline = time.monotonic() + 4 * EVENT_TIMEOUT
    while time.monotonic() < deadline and max(seen, default=0) < LAST_TICK_SHOWN + 4:
        reading = butterfly_seen(butterfly)
        if reading:
            (place, size), now = reading
            ticks = whole_ticks((place[0] - start[0], place[1] - start[1]))
            if ticks or place == start:
                seen.setdefault(ticks, (place, size, now))
        pump(0.01)
    press(buttons["Stop"])
    pump(SETTLE_SECONDS)
    pyatspi.Registry.deregisterEventListener(heard, SHOWN_CHANGE)

    print("The butterfly as the flight goes on (tick: extents [states]):")
    for ticks in sorted(seen):
        place, size, now = seen[ticks]
        shown = ", ".join(sorted(pyatspi.stateToString(s) for s in now))
        print(f"  tick {ticks}: at {place[0]},{place[1]} {size[0]}x{size[1]}  [{shown}]")
    missed = [ticks for ticks in NOTABLE_TICKS if ticks not in seen]
    check(not missed, f"the butterfly was read at ticks {NOTABLE_TICKS} (missed {missed})")
    wrong = []
    for ticks, (place, size, now) in sorted(seen.items()):
        on_screen = 1 <= ticks <= LAST_TICK_SHOWN
        told = ON_SCREEN <= now if on_screen else not ON_SCREEN & now
        box = (place, size) == ((start[0] + ticks * TICK_STEP[0], start[1] + ticks * TICK_STEP[1]),
                                BUTTERFLY_SIZE)
        if not told or not box:
            wrong.append(ticks)
    check(seen and not wrong, "the butterfly is showing and visible from tick 1 to tick "
          f"{LAST_TICK_SHOWN} (partly out of the scene from tick 28), neither after, "
          f"its box whole at each tick (wrong at ticks {wrong})")
    check(showings == [(1, 1), (0, LAST_TICK_SHOWN + 1)],
          "the butterfly tells it is showing at its first picture (tick 1) and no longer "
          f"showing when it leaves the scene (tick {LAST_TICK_SHOWN + 1}), once each "
          f"((showing, tick): {showings})")


def qt_version(app):
    """The version of Qt the program runs with, as it tells the bus."""
    try:
        return tuple(int(part) for part in app.get_toolkit_version().split(".")[:2])
    except (AttributeError, ValueError):
        return (0, 0)


def check_announcements(frame, announcing):
    scene = next(child for child in frame if child.getRole() == pyatspi.ROLE_PANEL)
    notification = next(child for child in frame
                        if child.getRole() == pyatspi.ROLE_STATUS_BAR)[0]
    butterfly = scene[0]
    buttons = {child.name: child for child in frame
               if child.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    listener = Announcements()
    # A call to the program after the registration: the program has heard of
    # the listener before it handles the first press.
    frame.getRole()
    state = "Stopped"
    for number, (button, announced, motion) in enumerate(STEPS, 1):
        label = f"step {number}, '{button}' pressed while {state.lower()}"
        press(buttons[button])
        told = (lambda: listener.announced) if announcing else (lambda: listener.shown)
        if announced:
            wait_until(lambda: listener.described and listener.renamed and told(), EVENT_TIMEOUT)
        pump(SETTLE_SECONDS)
        described, renamed, shown, spoken = listener.take()
        description = scene.description
        if announced:
            state = announced
            texts = [text for _, text in described]
            check(len(described) == 1 and described[0][0] == scene and texts == [announced],
                  f"{label}: the scene's description changes to \"{announced}\" once ({texts})")
            names = [text for _, text in renamed]
            check(len(renamed) == 1 and renamed[0][0] == notification[0] and names == [announced],
                  f"{label}: the status bar's label is renamed \"{announced}\" once ({names})")
            if announcing:
                texts = [text for _, text in spoken]
                check(len(spoken) == 1 and spoken[0][0] == frame and texts == [announced]
                      and not shown,
                      f"{label}: the window announces \"{announced}\" once ({texts}, "
                      f"{len(shown)} notifications shown)")
            else:
                labels = [labels for _, labels in shown]
                check(len(shown) == 1 and shown[0][0] == notification and labels == [[announced]]
                      and not spoken,
                      f"{label}: the notification \"{announced}\" is shown once ({labels}, "
                      f"{len(spoken)} announcements)")
        else:
            events = len(described) + len(renamed) + len(shown) + len(spoken)
            check(events == 0, f"{label}: nothing announced ({events} events)")
        check(description == state, f"{label}: the scene's description is \"{state}\" "
              f"(\"{description}\")")
        check(notification[0].name == state, f"{label}: the status bar's label reads "
              f"\"{state}\" (\"{notification[0].name}\")")
        check_flight(butterfly, motion == "flies", label)
    pump(SETTLE_SECONDS)
    check(listener.take() == ([], [], [], []), "nothing announced after the last step")


def main():
    pid, client = int(sys.argv[1]), (int(sys.argv[2]), int(sys.argv[3]))
    app = find_application(pid)
    if not check(app is not None, f"the program (process {pid}) is on the accessibility bus"):
        return 1
    check(app.getRole() == pyatspi.ROLE_APPLICATION and app.name == "butterfly",
          f"an application named butterfly ({app.getRoleName()} \"{app.name}\")")
    frames = [child for child in app if child.getRole() == pyatspi.ROLE_FRAME]
    if not check([f.name for f in frames] == [WINDOW_TITLE],
                 f"one frame among the application's windows, \"{WINDOW_TITLE}\" "
                 f"({[f.name for f in frames]})"):
        return 1
    check_tree(frames[0], client)
    check_butterfly(frames[0], client)
    version = qt_version(app)
    check(version > (0, 0), f"the program runs on Qt {'.'.join(map(str, version))}")
    check_announcements(frames[0], version >= ANNOUNCING_QT)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
