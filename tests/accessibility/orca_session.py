"""The real program as a blind user meets it, through the real screen reader.

Orca, GNOME's screen reader, runs in a fresh home with speech-dispatcher
as its voice: speech-dispatcher's generic module writes each utterance to
a file, one line each, as it is said. The keys go to the window through the
X server as a user types them, and the test compares what Orca says after
each key with what a user must hear, line for line, and what it shows on
the braille line after each change of the flight.

Run it through tools/with-x11 and tools/with-at-spi:
    orca_session.py PROGRAM first|late [en|ru]
first: Orca runs before the program starts; late: Orca starts 2 s after
the program, and is started again once more (the program must be found by
a screen reader whenever it starts). en or ru: the user's language, that of
the program's texts and of Orca's own words.

Prints a PASS or FAIL line per check and a closing count; ends with status
1 when a check failed.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from window_table import BUTTONS, FLIGHT

# Orca's own words, and the program's, as the user hears them in each
# language, from Orca 43 (Debian 12) on; ORCA_48 holds what Orca 48
# (Debian 13) says otherwise.
LANGUAGES = {
    "en": {
        "locale": "en_US.UTF-8",
        "on": "Screen reader on.",
        "off": "Screen reader off.",
        "frame": "frame",
        "push button": "push button",
        "tab": "tab",
        "shift": "left shift",
        "space": "space",
    },
    "ru": {
        "locale": "ru_RU.UTF-8",
        "on": "Чтение с экрана включено.",
        "off": "Чтение с экрана выключено.",
        "frame": "рамка",
        "push button": "нажимаемая кнопка",
        "tab": "табуляция",
        "shift": "левый shift",
        "space": "пробел",
    },
}
# Orca 43 says a key it echoes with a trailing space, and ends the window's
# line and each state of the flight with a full stop; Orca 48 does neither,
# and calls a push button a button.
ORCA_48 = {
    "en": {"push button": "button"},
    "ru": {"push button": "кнопка"},
}


def orca_major():
    """The major version of the Orca on PATH ("orca 48.1": 48)."""
    found = re.search(r"(\d+)", subprocess.run(["orca", "--version"], capture_output=True,
                                                text=True).stdout)
    return int(found.group(1)) if found else 0


def wording(language, major):
    """What Orca of that major version says in that language: the words,
    keys as it echoes them, and how it ends a line that is a name alone."""
    words = dict(LANGUAGES[language])
    if major >= 48:
        words.update(ORCA_48[language])
    key_end, words["line end"] = (" ", ".") if major < 48 else ("", "")
    for key in ("tab", "shift", "space"):
        words[key] += key_end
    return words
WINDOW_TITLE = "Анимация"
# Orca starts this long after the program, in the late case.
LATE_START_SECONDS = 2
# How long to wait for what must be said, and for anything more after it: a
# press that changes nothing must stay silent that long.
SPEECH_TIMEOUT = 20
SILENCE_SECONDS = 1.5
SETTLE_SECONDS = 0.3
# A sanitized program's exit (LeakSanitizer's scan) is slow under load.
EXIT_TIMEOUT = 60

passes = failures = 0


class Unheard(Exception):
    """What the user must hear next was not said: the steps after it would
    only fail the same way."""


def check(passed, message):
    global passes, failures
    print(("PASS: " if passed else "FAIL: ") + message, flush=True)
    if passed:
        passes += 1
    else:
        failures += 1
    return passed


class Speech:
    """What speech-dispatcher says, line by line, from the file its
    generic module writes."""

    def __init__(self, path):
        self.path = path
        self.heard = 0

    def lines(self):
        try:
            return self.path.read_text(encoding="utf-8").splitlines()
        except FileNotFoundError:
            return []

    def after(self, action, expected, quiet):
        """Does action, then waits until as many lines as expected are
        said and then quiet seconds more; returns the new lines."""
        action()
        deadline = time.monotonic() + SPEECH_TIMEOUT
        while len(self.lines()) - self.heard < len(expected) and time.monotonic() < deadline:
            time.sleep(0.05)
        time.sleep(quiet)
        lines = self.lines()
        said, self.heard = lines[self.heard:], len(lines)
        return said


class Braille:
    """The lines Orca puts on the braille display, from its debug output
    (orca-customizations.py below has it write them line by line)."""

    def __init__(self, path):
        self.path = path
        self.seen = 0

    def lines(self):
        try:
            text = self.path.read_text(encoding="utf-8", errors="replace")
        except FileNotFoundError:
            return []
        # BRAILLE LINE:  'the line'
        return [line.split("BRAILLE LINE:  ", 1)[1][1:-1] for line in text.splitlines()
                if "BRAILLE LINE:  " in line]

    def new_lines(self, awaited=None):
        """The lines shown since the last call; waits a while for awaited
        among them."""
        deadline = time.monotonic() + SPEECH_TIMEOUT
        while awaited is not None and awaited not in self.lines()[self.seen:] \
                and time.monotonic() < deadline:
            time.sleep(0.05)
        lines = self.lines()
        new, self.seen = lines[self.seen:], len(lines)
        return new


def speechd_config(home, speech_file):
    """speech-dispatcher with one voice, its generic module writing what it
    says to speech_file; in both languages, each in UTF-8."""
    config = home / ".config" / "speech-dispatcher"
    (config / "modules").mkdir(parents=True)
    # Without an audio method the module does not start, though it plays
    # nothing.
    (config / "speechd.conf").write_text(
        'AudioOutputMethod "libao"\n'
        'AddModule "rec" "sd_generic" "rec.conf"\n'
        "DefaultModule rec\n")
    (config / "modules" / "rec.conf").write_text(
        f"GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> {speech_file}\"\n"
        'GenericDefaultCharset "utf-8"\n'
        'GenericLanguage "en" "en" "utf-8"\n'
        'GenericLanguage "ru" "ru" "utf-8"\n'
        'AddVoice "en" "MALE1" "rec"\n'
        'AddVoice "ru" "MALE1" "rec"\n')


def orca_prefs(prefs, braille_file):
    """Orca's preferences folder, with customizations that send its debug
    output, braille lines among it, to braille_file line by line (its own
    --debug-file writes in blocks, and its end may be long in coming)."""
    prefs.mkdir()
    (prefs / "orca-customizations.py").write_text(
        "import orca.debug\n"
        "orca.debug.debugLevel = orca.debug.LEVEL_INFO\n"
        f"orca.debug.debugFile = open({str(braille_file)!r}, 'w', buffering=1)\n")


def locale_path(work, locale):
    """A folder with the locale compiled into it, for LOCPATH: the machine
    need not have it installed."""
    folder = work / "locale"
    folder.mkdir()
    language, charset = locale.split(".")
    subprocess.run(["localedef", "-i", language, "-f", charset,
                    str(folder / locale)], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return folder


def in_own_pids(command):
    """The command in a PID namespace of its own, with its own /proc.

    Orca's launcher refuses to start while any other process named orca
    runs for the same user (pgrep -u UID -x orca), and `orca --replace`
    kills them all: another test's Orca, another suite's, or the user's own
    screen reader. In a namespace of its own, this Orca finds none of them.
    Without root, the namespace needs a user namespace around it."""
    prefix = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
    if os.geteuid() != 0:
        prefix[1:1] = ["--user", "--map-current-user"]
    return prefix + command


def namespace_init(process):
    """The pid of the first process in the namespace that unshare started
    as `process`, or None: unshare itself passes no signal on."""
    try:
        children = Path(f"/proc/{process.pid}/task/{process.pid}/children").read_text().split()
    except OSError:
        return None
    return int(children[0]) if children else None


def stop(process, timeout):
    """Ends a process of ours: asks it to stop, then makes it."""
    if process.poll() is not None:
        return process.returncode
    target = namespace_init(process) if process.args[0] == "unshare" else None
    if target is not None:
        os.kill(target, signal.SIGTERM)
    else:
        process.send_signal(signal.SIGTERM)
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        return process.wait()


def xdotool(*arguments):
    """An action that runs xdotool with these arguments."""
    return lambda: subprocess.run(["xdotool", *arguments], check=True)


def key(name):
    """An action that presses a key, or keys together, alone: with no
    modifier held."""
    return xdotool("key", "--clearmodifiers", name)


def await_window():
    found = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible",
                            "--name", f"^{WINDOW_TITLE}$"],
                           capture_output=True, text=True)
    return found.stdout.split()[0] if found.stdout.split() else None


def main():
    program, orca_starts = sys.argv[1], sys.argv[2]
    language = sys.argv[3] if len(sys.argv) > 3 else "en"
    words = wording(language, orca_major())
    buttons = [button[language] for button in BUTTONS]

    work = Path(tempfile.mkdtemp())
    home = Path(os.environ["HOME"])
    speech = Speech(work / "speech")
    braille = Braille(work / "orca.log")
    speechd_config(home, speech.path)
    orca_prefs(work / "orca", braille.path)

    env = dict(os.environ)
    for variable in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
        env.pop(variable, None)
    env["LANG"] = words["locale"]
    env["LOCPATH"] = str(locale_path(work, words["locale"]))
    # Started here, in the private runtime folder where Orca looks for it,
    # so that Orca does not start one of its own that would outlive the test.
    speechd = subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0"],
                               env=env, stdout=subprocess.DEVNULL,
                               stderr=open(work / "speechd.log", "w"))
    processes = [speechd]
    started = {}

    def start_orca():
        # Orca says why it does not start on its standard output.
        orca = subprocess.Popen(in_own_pids(["orca", "--user-prefs", str(work / "orca")]),
                                env=env, stdout=open(work / "orca.out", "a"),
                                stderr=open(work / "orca.err", "a"))
        processes.append(orca)
        started["orca"] = orca

    def start_program():
        started["time"] = time.monotonic()
        started["program"] = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                              stderr=open(work / "program.err", "w"))
        processes.append(started["program"])

    def orca_ended():
        """Why Orca is not running, in one line, or None while it runs."""
        orca = started.get("orca")
        if orca is None or orca.poll() is None:
            return None
        said = [line for name in ("orca.out", "orca.err")
                for line in (work / name).read_text(errors="replace").splitlines() if line.strip()]
        return f"status {orca.returncode}" + (f": {said[-1].strip()}" if said else "")

    def step(label, action, expected, quiet=SETTLE_SECONDS, shown=None):
        said = speech.after(action, expected, quiet)
        if not check(said == expected, f"{label}: Orca says {expected} (said {said})"):
            ended = orca_ended()
            if ended:
                check(False, f"Orca is not running ({ended})")
            raise Unheard()
        lines = braille.new_lines(shown)
        if shown is not None:
            check(shown in lines, f"{label}: the braille line shows '{shown}' ({lines})")

    def focus(index):
        name, description = buttons[index]
        return [f"{name} {words['push button']}.", f"{description}."]

    def shift_tab(index):
        # Shift held until Orca has said it, then Tab: pressed together,
        # the Tab press cuts Orca's word for Shift off before it is spoken.
        label = f"Shift+Tab to {buttons[index][0]}"
        step(f"{label}, Shift pressed", xdotool("keydown", "shift"), [words["shift"]])
        try:
            step(label, xdotool("key", "Tab"), focus(index))
        finally:
            xdotool("keyup", "shift")()

    at_start = [f"{WINDOW_TITLE} {words['frame']}{words['line end']}"] + focus(0)
    try:
        if orca_starts == "first":
            step("Orca starts", start_orca, [words["on"]])
            step("the program starts", start_program, at_start)
        else:
            start_program()
            window = await_window()
            check(window is not None, "the window appears")
            time.sleep(max(0, started["time"] + LATE_START_SECONDS - time.monotonic()))
            step(f"Orca starts {LATE_START_SECONDS} s after the program", start_orca,
                 [words["on"]] + at_start)

        # Tab through all the buttons and round to the first, then back.
        for index in [1, 2, 3, 0]:
            step(f"Tab to {buttons[index][0]}", key("Tab"), [words["tab"]] + focus(index))
        for index in [3, 2, 1, 0]:
            shift_tab(index)

        # Each button pressed twice with Space: the first press of one that
        # changes the flight says the new state; any other says nothing.
        speed = "stopped"
        for index, button_speed in enumerate(button["speed"] for button in BUTTONS):
            if index > 0:
                step(f"Tab to {buttons[index][0]}", key("Tab"), [words["tab"]] + focus(index))
            for press in (1, 2):
                label = f"Space on {buttons[index][0]} ({press}) while {speed}"
                if button_speed and button_speed != speed:
                    speed = button_speed
                    state = FLIGHT[language][speed]
                    step(label, key("space"), [words["space"], f"{state}{words['line end']}"],
                         shown=state)
                else:
                    step(label, key("space"), [words["space"]], quiet=SILENCE_SECONDS)

        if orca_starts == "late":
            # Orca quits and starts again: the program is found anew, with
            # the focus where it was.
            orca = started.pop("orca")
            status = []
            step("Orca quits", lambda: status.append(stop(orca, 30)), [words["off"]])
            processes.remove(orca)
            check(status == [0], f"Orca ends with status {status[0]}")
            step("Orca starts again", start_orca, [words["on"]] + at_start[:1] + focus(3))
            shift_tab(2)
            step(f"Space on {buttons[2][0]}", key("space"), [words["space"]],
                 quiet=SILENCE_SECONDS)

        # The window closed as a user closes it.
        program_process = started["program"]
        key("alt+F4")()
        try:
            status = program_process.wait(EXIT_TIMEOUT)
            check(status == 0, f"the window closed: the program ends with status {status}")
        except subprocess.TimeoutExpired:
            check(False, f"the program still runs {EXIT_TIMEOUT} s after its window was closed")
        errors = (work / "program.err").read_text(errors="replace")
        if any(mark in errors for mark in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                           "runtime error:")):
            check(False, "sanitizer report:\n" + errors)
    except Unheard:
        pass
    finally:
        for process in reversed(processes):
            stop(process, 10)
        print("What Orca said, line by line:")
        for line in speech.lines():
            print(f"  {line!r}")
        if failures:
            for name in ("orca.out", "orca.err", "speechd.log", "program.err"):
                path = work / name
                if path.exists():
                    print(f"--- {name}:\n{path.read_text(errors='replace')}")
        shutil.rmtree(work)

    print(f"{passes} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
