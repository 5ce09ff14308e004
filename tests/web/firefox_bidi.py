"""Firefox ESR driven through WebDriver BiDi, the protocol Firefox speaks itself, with the part of
selenium's driver that the page's tests use: open an address, run a script, find an element,
click it or type into it, and take a screenshot. Clicks and keys are the protocol's input
actions, which the browser takes as a user's."""
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile

import websocket

FIREFOX = "/usr/bin/firefox-esr"

# A profile's preferences: no first-run pages, no network beyond the page, downloads saved without
# a question.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "browser.download.folderList": 2,
    "browser.download.useDownloadDir": True,
    "browser.download.always_ask_before_handling_new_types": False,
    "browser.download.alwaysOpenPanel": False,
    # Focus as the page asks for it, whether or not the X server gives the window its own.
    "focusmanager.testmode": True,
    "full-screen-api.warning.timeout": 0,
    # The protocol's input actions carry no user activation in Firefox.
    "full-screen-api.allow-trusted-requests-only": False,
    "full-screen-api.transition-duration.enter": "0 0",
    "full-screen-api.transition-duration.leave": "0 0",
}


class By:
    ID = "id"
    TAG_NAME = "tag name"


class Element:
    """A node of the page, as the browser shares it."""

    def __init__(self, driver, shared_id):
        self.driver = driver
        self.shared_id = shared_id

    def call(self, body):
        """Runs the body with the node as `element`; its result."""
        return self.driver.call(f"(element) => {{ {body} }}", [{"sharedId": self.shared_id}])

    @property
    def text(self):
        return self.call("return element.innerText.trim();")

    def get_attribute(self, name):
        return self.driver.call("(element, name) => element.getAttribute(name)",
                                [{"sharedId": self.shared_id}, {"type": "string", "value": name}])

    def click(self):
        x, y = self.call("""element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
            const r = element.getBoundingClientRect();
            return [Math.floor(r.left + r.width / 2), Math.floor(r.top + r.height / 2)];""")
        self.driver.pointer_click(x, y)

    def send_keys(self, keys):
        self.call("if (document.activeElement !== element) element.focus();")
        self.driver.type_keys(keys)


class SwitchTo:
    def __init__(self, driver):
        self.driver = driver

    @property
    def active_element(self):
        return self.driver.element_of("return document.activeElement;")


class ActionChains:
    """Keys typed at whatever has the focus, as selenium's chains do."""

    def __init__(self, driver):
        self.driver = driver
        self.keys = ""

    def send_keys(self, keys):
        self.keys += keys
        return self

    def perform(self):
        self.driver.type_keys(self.keys)


class Firefox:
    """A Firefox of its own profile, its window of that size, at that device pixel ratio; with
    touch, a phone's viewport of that size, a coarse pointer and touch events."""

    def __init__(self, across, down, ratio=1, touch=False):
        self.profile = tempfile.mkdtemp()
        self.downloads = tempfile.mkdtemp()
        self.across, self.down = across, down
        preferences = dict(PREFERENCES, **{"browser.download.dir": self.downloads,
                                            "layout.css.devPixelsPerPx": str(ratio)})
        if touch:
            # A coarse pointer alone, with touch events, as a phone has.
            preferences.update({"dom.w3c_touch_events.enabled": 1, "ui.primaryPointerCapabilities": 1,
                                "ui.allPointerCapabilities": 1})
        with open(os.path.join(self.profile, "user.js"), "w") as file:
            for name, value in preferences.items():
                file.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        arguments = [FIREFOX, "--remote-debugging-port", "0", "--profile", self.profile, "--no-remote",
                     "--new-instance", "--width", str(across), "--height", str(down)]
        self.process = subprocess.Popen(arguments + ["about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        # Firefox refuses a handshake that names an origin it was not told to allow.
        self.socket = websocket.create_connection(f"{self.listening()}/session", timeout=120,
                                                  suppress_origin=True)
        self.next_id = 0
        # What the page wrote to the console, as the browser reported it.
        self.log = []
        self.send("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        self.context = self.send("browsingContext.getTree", {})["contexts"][0]["context"]
        self.send("session.subscribe", {"events": ["log.entryAdded"]})
        self.touch = touch
        self.switch_to = SwitchTo(self)
        if touch:
            self.set_window_size(across, down)

    def listening(self):
        for line in self.process.stderr:
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if found:
                return found.group(1)
        raise RuntimeError("Firefox ended before it listened for WebDriver BiDi")

    def send(self, method, params):
        """Sends a command and waits for its answer, leaving events aside."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") == "log.entryAdded":
                self.log.append(message["params"])
            if message.get("id") != self.next_id:
                continue
            if message.get("type") == "error":
                raise RuntimeError(f"{method}: {message.get('error')}: {message.get('message')}")
            return message["result"]

    def call(self, function, arguments=()):
        """Runs the function on the page with the arguments (BiDi values), awaiting a promise; its
        result as Python values."""
        answer = self.send("script.callFunction", {
            "functionDeclaration": function, "arguments": list(arguments), "awaitPromise": True,
            "target": {"context": self.context}, "serializationOptions": {"maxObjectDepth": 20}})
        if answer["type"] == "exception":
            raise RuntimeError(f"the page's script failed: {answer['exceptionDetails']['text']}")
        return value_of(answer["result"])

    def execute_script(self, script, *arguments):
        return self.call(f"function () {{ {script} }}", [argument(a) for a in arguments])

    def execute_async_script(self, script, *arguments):
        return self.call(f"""function (...given) {{
            return new Promise((resolve) => (function () {{ {script} }}).apply(null, [...given, resolve]));
        }}""", [argument(a) for a in arguments])

    def element_of(self, script):
        answer = self.send("script.callFunction", {
            "functionDeclaration": f"function () {{ {script} }}", "awaitPromise": False,
            "target": {"context": self.context}})
        if answer["type"] == "exception" or answer["result"]["type"] != "node":
            raise LookupError(f"no element for {script}")
        return Element(self, answer["result"]["sharedId"])

    def find_element(self, by, value):
        if by == By.ID:
            return self.element_of(f"return document.getElementById({json.dumps(value)});")
        return self.element_of(f"return document.querySelector({json.dumps(value)});")

    def get(self, url):
        self.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})
        # The page's tab in front and focused, whatever a download did.
        self.send("browsingContext.activate", {"context": self.context})

    def pointer_click(self, x, y):
        kind = "touch" if self.touch else "mouse"
        self.send("input.performActions", {"context": self.context, "actions": [{
            "type": "pointer", "id": kind, "parameters": {"pointerType": kind}, "actions": [
                {"type": "pointerMove", "x": x, "y": y},
                {"type": "pointerDown", "button": 0},
                {"type": "pointerUp", "button": 0}]}]})

    def type_keys(self, keys):
        actions = []
        for key in keys:
            actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.send("input.performActions", {"context": self.context, "actions": [
            {"type": "key", "id": "keyboard", "actions": actions}]})

    def take_focus(self):
        """Clicks the page's empty right side through the X server, as a user's first click
        does: BiDi's own input gives the document neither the focus nor the user activation that
        a request for full screen needs. Needs xdotool and DISPLAY."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                               capture_output=True, text=True, check=True)
        window = found.stdout.split()[-1]
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
        subprocess.run(["xdotool", "mousemove", "--window", window, str(self.across - 40),
                        str(self.down // 2), "click", "1"], check=True)
        if not self.call("function () { return document.hasFocus(); }", []):
            raise RuntimeError("Firefox's document never took the focus")

    def set_window_size(self, across, down):
        self.send("browsingContext.setViewport",
                  {"context": self.context, "viewport": {"width": across, "height": down}})

    def get_screenshot_as_png(self):
        answer = self.send("browsingContext.captureScreenshot", {"context": self.context})
        return base64.b64decode(answer["data"])

    def save_screenshot(self, path):
        with open(path, "wb") as file:
            file.write(self.get_screenshot_as_png())

    def quit(self):
        try:
            self.send("session.end", {})
        except Exception:
            pass
        self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
        shutil.rmtree(self.downloads, ignore_errors=True)


def argument(value):
    """A Python value as a BiDi local value."""
    if value is None:
        return {"type": "null"}
    if isinstance(value, bool):
        return {"type": "boolean", "value": value}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, (list, tuple)):
        return {"type": "array", "value": [argument(v) for v in value]}
    raise TypeError(f"no BiDi value for {value!r}")


def value_of(remote):
    """A BiDi remote value as a Python value."""
    kind = remote["type"]
    if kind in ("undefined", "null"):
        return None
    if kind == "number":
        number = remote["value"]
        return float(number) if isinstance(number, str) else number
    if kind in ("string", "boolean"):
        return remote["value"]
    if kind == "array":
        return [value_of(v) for v in remote.get("value", [])]
    if kind == "object":
        return {key if isinstance(key, str) else value_of(key): value_of(v)
                for key, v in remote.get("value", [])}
    return remote
