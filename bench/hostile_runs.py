#!/usr/bin/env python3
"""The program as a hostile or unlucky user meets it, measured: random command lines with names
that are not UTF-8, control characters, bidirectional overrides and 6 000-byte names; the
settings' lock file in the way of the real window; Qt's start faults; an unwritable --render;
a pipe made at a recording's target while it runs. Prints one JSON object. Run it under
xvfb_session.sh --window-manager, as the window needs a display.

    hostile_runs.py MORVANE WORK_FOLDER [COMMAND_LINES]
"""
import concurrent.futures
import json
import os
import random
import re
import resource
import shutil
import signal
import stat
import subprocess
import sys
import time

program, work = os.path.abspath(sys.argv[1]), sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3000
headless = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
headless["XDG_CONFIG_HOME"] = os.path.join(work, "hostile-config")

# What must never reach a terminal raw: C0 controls but the line break, DEL, C1 controls in
# UTF-8, line and paragraph separators, and the bidirectional marks, embeddings, overrides and
# isolates.
RAW = re.compile(rb"[\x00-\x09\x0b-\x1f\x7f]|\xc2[\x80-\x9f]|\xe2\x80[\x8e\x8f\xa8-\xae]|"
                 rb"\xe2\x81[\xa6-\xa9]|\xd8\x9c")
HELP = b"Try 'morvane --help'."
OLD = b"an existing file"


def hostile_name(rng):
    pieces = [b"walk", b"caf\xe9", b"\x1b]0;TITLE\x07", b"\x1b[31m", b"\xe2\x80\xae", b"\xe2\x81\xa6",
              b"\xc2\x9b", b"\n", b"\r", b"\t", b"\xff\xfe", b"\xed\xa0\x80", b"\xc0\xaf",
              b"\xef\xbf\xbd", b" ", b"-", b"x" * 250, b"\xe2\x80\xa8", b"\x7f", b"\xd8\x9c"]
    name = b"".join(rng.choice(pieces) for _ in range(rng.randint(1, 5)))
    if rng.random() < 0.1:
        name = b"/".join([b"d" * 250] * 24) + b"/" + name
    if rng.random() < 0.1:
        name = name + b"/" + name
    return name + rng.choice([b".png", b".gif", b".webp", b".bmp", b"", b".PNG"])


def command_line(rng):
    name = hostile_name(rng)
    value = rng.choice([b"fast", b"slow", b"crawl", b"2", b"on-wrap", b"\xe9", b"\x1b[2J",
                        b"\xe2\x80\xae9", b"1e9", b"-1", b"x" * 6000])
    kind = rng.randrange(4)
    if kind == 0:
        arguments = [b"--render", name, b"--passes", rng.choice([b"1", b"20", b"500", value])]
    elif kind == 1:
        arguments = [b"--record", name, b"--seconds", rng.choice([b"0.1", b"0.2", value]),
                     b"--speed", rng.choice([b"fast", b"crawl", value])]
    elif kind == 2:
        arguments = [rng.choice([b"--speed", b"--zoom", b"--refresh", b"--colours", b"--seed",
                                 b"--background", b"--window-id", b"-display", b"--" + value]), value]
    else:
        arguments = [name]
    if rng.random() < 0.3:
        arguments += [rng.choice([b"--zoom", b"--seed", b"--spacing"]),
                      rng.choice([b"2", b"7", value])]
    return arguments


def lossy(name):
    """The name as a lossy decoding would have turned it: every bad byte the replacement
    character."""
    return name.decode("utf-8", "replace").encode("utf-8", "surrogatepass")


def one_command_line(index):
    rng = random.Random(index)
    arguments = command_line(rng)
    folder = os.path.join(work, "hostile", str(index)).encode()
    os.makedirs(folder)
    existing = {b"a.png", b"b.gif", b"caf\xef\xbf\xbd.png"}
    target = arguments[1] if arguments[0] in (b"--render", b"--record") else None
    if target and b"/" not in target and lossy(target) != target and len(lossy(target)) < 256:
        existing.add(lossy(target))
    for name in existing:
        with open(os.path.join(folder, name), "wb") as out:
            out.write(OLD)
    try:
        done = subprocess.run([program.encode()] + arguments, cwd=folder, env=headless,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
        status, err = done.returncode, done.stderr
    except subprocess.TimeoutExpired:
        status, err = "timeout", b""
    faults = []
    if status not in (0, 1, 2):
        faults.append("status %s" % status)
    if RAW.search(err):
        faults.append("raw control bytes")
    try:
        err.decode("utf-8")
    except UnicodeDecodeError:
        faults.append("bytes that are not UTF-8")
    lines = [line for line in err.split(b"\n") if line and line != HELP]
    if len(lines) > 1:
        faults.append("%d lines" % len(lines))
    longest = max((len(line) for line in lines), default=0)
    names = set(os.listdir(folder))
    for name in names - existing:
        if name != target:
            faults.append("wrote %r, asked for %r" % (name[:80], (target or b"")[:80]))
    for name in existing:
        with open(os.path.join(folder, name), "rb") as kept:
            if kept.read() != OLD and name != target:
                faults.append("changed %r" % name[:80])
    shutil.rmtree(folder)
    return {"faults": faults, "status": status, "longest_line": longest,
            "arguments": [a[:60].decode("utf-8", "backslashreplace") for a in arguments]}


def command_line_fuzz():
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        results = list(pool.map(one_command_line, range(runs)))
    faulty = [r for r in results if r["faults"]]
    statuses = {}
    for r in results:
        statuses[str(r["status"])] = statuses.get(str(r["status"]), 0) + 1
    return {"runs": runs, "statuses": statuses, "faulty_runs": len(faulty),
            "longest_line_bytes": max(r["longest_line"] for r in results),
            "first_faults": faulty[:5]}


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True).stdout


def width_of(window):
    for line in xdotool("getwindowgeometry", "--shell", window).splitlines():
        if line.startswith("WIDTH="):
            return int(line[6:])
    return None


def wait_for(condition, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.005)
    return False


def lock_in_the_way(kind):
    """Starts the window with the lock file of that kind, keeps a zoom with Ctrl++ and another
    with Ctrl+- after the message, and ends it with SIGTERM: the time each press took to show,
    how many messages said choices were not kept, and how long SIGTERM took."""
    config = os.path.join(work, "lock-" + kind)
    lock = os.path.join(config, "morvane", "morvane.conf.lock")
    os.makedirs(os.path.dirname(lock))
    if kind == "pipe":
        os.mkfifo(lock)
    elif kind == "folder":
        os.mkdir(lock)
    elif kind == "loop":
        os.symlink("morvane.conf.lock", lock)
    elif kind == "unreadable":
        open(lock, "w").close()
        os.chmod(lock, 0)
    env = dict(os.environ, XDG_CONFIG_HOME=config)
    env.pop("QT_QPA_PLATFORM", None)
    app = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
    window = xdotool("search", "--sync", "--onlyvisible", "--name", "^Morvane v").split()[0]
    xdotool("windowactivate", "--sync", window)
    width = width_of(window)
    presses_ms, messages = [], 0
    for key, wanted in (("ctrl+plus", 2 * width), ("ctrl+minus", width)):
        start = time.monotonic()
        xdotool("key", key)
        answered = wait_for(lambda: width_of(window) == wanted)
        presses_ms.append(round((time.monotonic() - start) * 1000) if answered else None)
        time.sleep(0.5)
        shown = xdotool("search", "--onlyvisible", "--name", "^Choices not kept$").split()
        messages += len(shown)
        for message in shown:
            xdotool("windowactivate", "--sync", message)
            xdotool("key", "Return")
        wait_for(lambda: not xdotool("search", "--onlyvisible", "--name", "^Choices not kept$"))
        xdotool("windowactivate", "--sync", window)
    start = time.monotonic()
    app.send_signal(signal.SIGTERM)
    try:
        status = app.wait(timeout=10)
        term_ms = round((time.monotonic() - start) * 1000)
    except subprocess.TimeoutExpired:
        app.kill()
        status, term_ms = "alive after 10 s", None
    return {"press_answered_ms": presses_ms, "messages": messages, "sigterm_end_ms": term_ms,
            "status": status}


def limited_memory():
    resource.setrlimit(resource.RLIMIT_AS, (3_000_000 * 1024, 3_000_000 * 1024))


def start_fault(arguments, variables):
    env = dict(headless, **variables)
    env.pop("QT_QPA_PLATFORM", None)
    done = subprocess.run([program, *arguments], env=env, capture_output=True, timeout=60,
                          preexec_fn=limited_memory)
    return {"status": done.returncode, "lines": done.stderr.count(b"\n"),
            "said": done.stderr.decode("utf-8", "backslashreplace").strip()[:200]}


def start_faults():
    faults = {"QT_FONT_DPI=%s" % dpi: start_fault(["-platform", "offscreen"], {"QT_FONT_DPI": dpi})
              for dpi in ("0", "10000", "100000")}
    if not os.path.exists("/dev/fb0"):
        faults["-platform linuxfb"] = start_fault(["-platform", "linuxfb"], {})
    return faults


def early_refusal():
    start = time.monotonic()
    done = subprocess.run([program, "--render", os.path.join(work, "nowhere", "x.png"), "--passes",
                           "100000000", "--lines"], env=headless, capture_output=True)
    return {"status": done.returncode, "ms": round((time.monotonic() - start) * 1000, 1)}


def pipe_during_recording():
    target = os.path.join(work, "late.gif")
    recorder = subprocess.Popen([program, "--record", target, "--seconds", "5", "--speed", "fast",
                                 "--zoom", "4"], env=headless, stderr=subprocess.PIPE)
    fds = "/proc/%d/fd" % recorder.pid

    def writing():
        try:
            return any(re.search(r"/(#|late\.gif\.)", os.readlink(os.path.join(fds, fd)))
                       for fd in os.listdir(fds))
        except OSError:
            return False
    wait_for(writing, 30)
    os.mkfifo(target)
    said = recorder.communicate()[1].decode("utf-8", "backslashreplace").strip()
    return {"status": recorder.returncode, "still_a_pipe": stat.S_ISFIFO(os.lstat(target).st_mode),
            "said": said}


figures = {"command_line_fuzz": command_line_fuzz(), "start_faults": start_faults(),
           "render_unwritable_refused": early_refusal(),
           "pipe_made_during_a_5s_recording": pipe_during_recording()}
if os.environ.get("DISPLAY") and shutil.which("xdotool"):
    figures["settings_lock"] = {kind: lock_in_the_way(kind)
                                for kind in ("pipe", "folder", "loop", "unreadable")}
print(json.dumps(figures))
