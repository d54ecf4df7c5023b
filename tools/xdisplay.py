"""The desktop program on a private X server: Xvfb on a free display, the program started from a
program folder of its own, its windows found by caption with xdotool and measured with
xwininfo, pictures taken with osmir_screengrab. Shared by scripts/screenshots and
bench/startup.

Every wait has a deadline, and every process started here is ended when its `with` block is
left, killed when it does not end in time.
"""

import os
import re
import select
import shutil
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

SCREEN = "1440x900x24"
REQUIRED_COMMANDS = ("Xvfb", "xdotool", "xwininfo")

LOGIN_CAPTION = "登录"
MAIN_CAPTION = "OSMIR"
MESSAGE_CAPTION = "提示"

# Whether a start that shows no window "登录" fails; False takes it as a start without a login
# (said on standard error), for a program folder whose start skips the login.
LOGIN_REQUIRED = True
# How long a start may take to show its login.
LOGIN_WAIT_S = 5.0

WINDOW_WAIT_S = 15.0
# Between two typed keys, so that the program handles each before the next (and a key xdotool
# maps to a hanzi for the time is read with that mapping).
KEY_DELAY_MS = 40
EXIT_WAIT_S = 10.0
POLL_S = 0.05


class Failure(Exception):
    """What went wrong, in a sentence for the user."""


def missing_commands():
    return [name for name in REQUIRED_COMMANDS if shutil.which(name) is None]


def monotonic_ms():
    """CLOCK_MONOTONIC in milliseconds: the clock of the program's timing marks."""
    return time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0


def wait_until(condition, seconds):
    """Polls until `condition` gives something true; that, or None when the time is up."""
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result or time.monotonic() >= deadline:
            return result or None
        time.sleep(POLL_S)


class XServer:
    """Xvfb on a display it chooses itself (-displayfd), so that no display in use is taken."""

    def __init__(self, work: Path, screen=SCREEN):
        self.screen = screen
        # width x height in pixels
        self.size = tuple(int(number) for number in screen.split("x")[:2])
        self.log = work / "xvfb.log"
        self.process = None
        self.display = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        try:
            with open(self.log, "wb") as log:
                self.process = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                     "-nolisten", "tcp"],
                    pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log)
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + WINDOW_WAIT_S
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    break
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        if not number.strip().isdigit():
            self.__exit__(None, None, None)
            raise Failure(f"Xvfb did not start: {self.log.read_text(errors='replace').strip()}")
        self.display = f":{number.strip().decode()}"
        return self

    def __exit__(self, *_):
        end_process(self.process)

    def environment(self):
        env = dict(os.environ)
        env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
        env.pop("WAYLAND_DISPLAY", None)
        return env


def end_process(process, seconds=EXIT_WAIT_S):
    """Asks the process to end (SIGTERM), kills it when it does not; True when it ended by
    itself."""
    if process is None or process.poll() is not None:
        return True
    process.terminate()
    try:
        process.wait(seconds)
        return True
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return False


def run(command, env, what, seconds=30):
    """A short command's standard output; a Failure naming `what` when it fails."""
    try:
        done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=seconds)
    except subprocess.TimeoutExpired as expired:
        raise Failure(f"{what}: no answer within {seconds} s") from expired
    if done.returncode != 0:
        raise Failure(f"{what}: {done.stderr.strip() or f'exit status {done.returncode}'}")
    return done.stdout


def prepare_program_folder(built: Path, folder: Path, synth: Path, persons, units, seed=1):
    """A copy of the built program folder whose database holds synthetic persons."""
    if not (built / "osmir").is_file():
        raise Failure(f"{built} holds no program osmir: build first")
    shutil.copytree(built, folder, symlinks=True)
    for leftover in (folder / "Db").glob("osmir.db-*"):
        leftover.unlink()
    command = [str(synth), "--home", str(folder), "--persons", str(persons), "--units",
               str(units), "--seed", str(seed)]
    run(command, dict(os.environ), "the synthetic data generator", seconds=600)
    return folder


@dataclass
class Window:
    id: int
    mapped: bool
    x: int
    y: int
    width: int
    height: int


class Program:
    """One start of the program from a program folder, with its own runtime folder (its lock
    file and socket of the single instance) unless it shares one with another start."""

    def __init__(self, server: XServer, folder: Path, runtime: Path, log: Path, marks=None):
        self.server = server
        self.env = server.environment()
        self.env["XDG_RUNTIME_DIR"] = str(runtime)
        self.env.pop("OSMIR_PROMPT_LOG", None)  # the messages are to be seen, not written
        self.env.pop("OSMIR_TIMING_MARKS", None)
        if marks is not None:
            self.env["OSMIR_TIMING_MARKS"] = str(marks)
        self.executable = folder / "osmir"
        self.log = log
        self.process = None
        self.launched_ms = None

    def __enter__(self):
        with open(self.log, "ab") as log:
            self.launched_ms = monotonic_ms()
            self.process = subprocess.Popen([str(self.executable)], env=self.env,
                                            stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        return self

    def __exit__(self, *_):
        end_process(self.process)

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait(self, seconds=EXIT_WAIT_S):
        """The exit status, or None when it still runs after `seconds`."""
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            return None

    def quit(self):
        """Ends it with SIGTERM, as logging out does; a Failure when it must be killed or
        ends with another status than 0."""
        if not self.running():
            raise Failure(f"the program ended by itself with status {self.process.returncode}"
                          f"{self.output_tail()}")
        if not end_process(self.process):
            raise Failure(f"the program did not end within {EXIT_WAIT_S:g} s of SIGTERM and "
                          "was killed")
        if self.process.returncode != 0:
            raise Failure(f"the program ended with status {self.process.returncode} on SIGTERM"
                          f"{self.output_tail()}")

    def peak_mib(self):
        """Its highest resident size so far (VmHWM), while it runs."""
        try:
            for line in Path(f"/proc/{self.pid}/status").read_text().splitlines():
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024.0
        except OSError:
            pass
        return None

    def output_tail(self):
        text = self.log.read_text(errors="replace").strip() if self.log.exists() else ""
        return f"; its output: {text[-500:]}" if text else ""

    def windows(self, caption):
        """Its mapped windows with that caption."""
        done = subprocess.run(
            ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.pid), "--name",
             f"^{caption}$"],
            env=self.env, capture_output=True, text=True, timeout=10)
        # xdotool answers 1 when it finds nothing.
        if done.returncode not in (0, 1):
            raise Failure(f"xdotool search: {done.stderr.strip()}")
        ids = [int(line) for line in done.stdout.split()]
        return [window for window in map(self.window_info, ids) if window and window.mapped]

    def window_info(self, window_id):
        done = subprocess.run(["xwininfo", "-id", str(window_id)], env=self.env,
                              capture_output=True, text=True, timeout=10)
        if done.returncode != 0:
            return None  # gone meanwhile
        fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s+(.*)$", done.stdout, re.M))
        return Window(window_id, fields.get("Map State") == "IsViewable",
                      int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                      int(fields["Width"]), int(fields["Height"]))

    def wait_for_window(self, caption, seconds=WINDOW_WAIT_S):
        """Its first mapped window with that caption; a Failure when it ends or none maps in
        time."""
        def found():
            windows = self.windows(caption)
            if windows:
                return windows[0]
            if not self.running():
                raise Failure(f"the program ended with status {self.process.returncode} before "
                              f"it showed a window \"{caption}\"{self.output_tail()}")
            return None
        window = wait_until(found, seconds)
        if window is None:
            raise Failure(f"no window \"{caption}\" mapped within {seconds:g} s")
        return window

    def press(self, window, *keys):
        """Gives the window the keyboard focus and types the keys there one after the other
        (through XTEST, as a user's keys, not synthetic events that Qt would ignore)."""
        self.focus(window)
        run(["xdotool", "key", "--clearmodifiers", "--delay", str(KEY_DELAY_MS), *keys],
            self.env, f"pressing {' '.join(keys)}")

    def type(self, window, text):
        """Types the text into the window's focused widget, a key for each character; one the
        keyboard map lacks (a hanzi) is typed on a key that xdotool maps to it for the time."""
        self.focus(window)
        run(["xdotool", "type", "--clearmodifiers", "--delay", str(KEY_DELAY_MS), text],
            self.env, f"typing \"{text}\"")

    def focus(self, window):
        run(["xdotool", "windowfocus", "--sync", str(window.id)], self.env,
            f"focusing window \"{window.id}\"", seconds=10)

    def click(self, window, x, y):
        """A left click at the window's client coordinates."""
        run(["xdotool", "mousemove", "--sync", "--window", str(window.id), str(x), str(y),
             "click", "1"], self.env, f"clicking at {x},{y}", seconds=10)


@dataclass
class Login:
    """What the login step found: the form's window and when Enter was pressed in it, or None
    for both when the program showed no login."""

    window: Window = None
    enter_ms: float = None
    note: str = ""


def find_login(program: Program):
    """Waits for the login form, or for the main window shown without one. The one place that
    decides whether a start without a login is acceptable (LOGIN_REQUIRED)."""
    def either():
        for caption in (LOGIN_CAPTION, MAIN_CAPTION):
            windows = program.windows(caption)
            if windows:
                return caption, windows[0]
        if not program.running():
            raise Failure(f"the program ended with status {program.process.returncode} before "
                          f"it showed a window{program.output_tail()}")
        return None
    found = wait_until(either, LOGIN_WAIT_S)
    if found and found[0] == LOGIN_CAPTION:
        return Login(found[1])
    why = ("the main window came without it" if found
           else f"no window \"{LOGIN_CAPTION}\" within {LOGIN_WAIT_S:g} s")
    if LOGIN_REQUIRED:
        raise Failure(f"no login form: {why}")
    return Login(note=f"login skipped: {why}")


def enter_login(program: Program, login: Login):
    """Presses Enter in the login form, which logs in with the shipped empty password."""
    if login.window is not None:
        program.press(login.window, "Return")
        login.enter_ms = monotonic_ms()
    return login


def read_marks(path: Path):
    """The program's timing marks: name → milliseconds of the first mark of that name."""
    marks = {}
    if path.exists():
        for line in path.read_text().splitlines():
            name, _, value = line.partition(" ")
            marks.setdefault(name, float(value))
    return marks


class Grabber:
    """osmir_screengrab on the X server."""

    def __init__(self, executable: Path, server: XServer):
        self.executable = str(executable)
        self.env = server.environment()

    def grab(self, out: Path, window=None, rect=None):
        """The screen, or the window, or the rectangle (x, y, width, height) of it."""
        command = [self.executable, "grab"]
        if window is not None:
            command += ["--window", str(window.id)]
        if rect is not None:
            command += ["--rect", ",".join(str(number) for number in rect)]
        run(command + [str(out)], self.env, f"grabbing {out.name}")

    def grab_settled(self, out: Path, window=None, seconds=5.0):
        """A picture once two grabs in a row are the same: the window has finished drawing."""
        with tempfile.TemporaryDirectory(prefix="osmir-grab-") as scratch:
            previous = Path(scratch) / "previous.png"
            self.grab(previous, window)
            def settled():
                time.sleep(0.2)
                self.grab(out, window)
                if out.read_bytes() == previous.read_bytes():
                    return True
                shutil.copyfile(out, previous)
                return False
            return wait_until(settled, seconds) is not None

    def colours(self, picture: Path):
        return int(run([self.executable, "colours", str(picture)], self.env,
                       f"counting the colours of {picture.name}"))

    def locate_text(self, picture: Path, text, family=None, pixel_size=None):
        """The top left (picture coordinates) of where the picture shows the text as the
        program draws it; a Failure when it does not."""
        found, said = self.find_text(picture, text, family, pixel_size)
        place = re.search(r" found at (\d+),(\d+),", said)
        if not found or place is None:
            raise Failure(f"{picture.name} does not show \"{text}\": {said}")
        return int(place.group(1)), int(place.group(2))

    def find_text(self, picture: Path, text, family=None, pixel_size=None):
        """Whether the picture shows the text as the program draws it, and what the tool said."""
        command = [self.executable, "find-text", str(picture), text]
        if family:
            command += ["--family", family]
        if pixel_size:
            command += ["--pixel-size", str(pixel_size)]
        done = subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=60)
        if done.returncode not in (0, 1):
            raise Failure(f"looking for \"{text}\": {done.stderr.strip()}")
        return done.returncode == 0, done.stdout.strip()


def private_runtime_folder(parent: Path, name="runtime"):
    """A runtime folder of these starts alone (0700, as XDG wants), so that the single-instance
    lock of a program the user runs is not in the way."""
    folder = parent / name
    folder.mkdir(mode=0o700)
    return folder

