// The page's side of the web front end: the canvas, the cursor, the keys, the mouse, the speaker
// and the face that tests and embedding pages use (window.zentrel). The program's side calls in
// through Module.zentrelPage (browser_session.cpp); the page calls the program's exported
// functions.
(function () {
  if (typeof window !== "object") return;
  const canvas = () => document.getElementById("zentrel-canvas");
  const cursorBox = () => document.getElementById("zentrel-cursor");
  const options = new URLSearchParams(location.search);
  const kSnapshotFormats = { text: 0, ansi: 1, svg: 2 };
  const kShift = 1, kCtrl = 2, kAlt = 4, kCapsLock = 8;

  let resolveReady;
  let wake = null;  // ends the program's wait for input
  let frame = null;  // the picture to put on the canvas at the next animation frame
  let framePending = false;
  let audio = null;
  let mouseTaken = false;  // the program has the mouse: its events are kept from the browser
  let tone = null;  // the oscillator sounding and when it started, on the audio clock

  function tell(text) {
    const message = document.getElementById("zentrel-message");
    if (!message.hidden) return;  // the first word stays: it tells the cause
    message.textContent = text;
    message.hidden = false;
  }

  // Writes strings into the program's input buffer, each ended by a NUL.
  function writeInput(strings) {
    const sizes = strings.map((s) => lengthBytesUTF8(s) + 1);
    let at = Module._zentrel_web_input_buffer(sizes.reduce((a, b) => a + b, 0));
    strings.forEach((s, i) => {
      stringToUTF8(s, at, sizes[i]);
      at += sizes[i];
    });
  }

  // The program's functions can be called once the runtime has started, and until it stopped.
  function running() {
    return runtimeInitialized && !ABORT;
  }

  function inputCame() {
    if (wake) wake();
  }

  function paint() {
    framePending = false;
    if (!frame) return;
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, frame.pixels, frame.width * frame.height * 4);
    canvas().getContext("2d").putImageData(new ImageData(bytes, frame.width, frame.height), 0, 0);
  }

  Module.zentrelPage = {
    present(pixels, width, height) {
      frame = { pixels, width, height };
      // A hidden page draws nothing: its animation frames wait until it shows again.
      if (!framePending) {
        framePending = true;
        requestAnimationFrame(paint);
      }
    },
    cursor(shown, x, y, width, height, rgb, blinkMs) {
      const box = cursorBox();
      box.style.display = shown ? "block" : "none";
      if (!shown) return;
      const c = canvas();
      box.style.left = (100 * x) / c.width + "%";
      box.style.top = (100 * y) / c.height + "%";
      box.style.width = (100 * width) / c.width + "%";
      box.style.height = (100 * height) / c.height + "%";
      box.style.background = "#" + rgb.toString(16).padStart(6, "0");
      box.style.setProperty("--blink", blinkMs + "ms");
      // A moved cursor shows at once, as the adapter's does.
      box.style.animation = "none";
      void box.offsetWidth;
      box.style.animation = "";
    },
    waitForInput(timeoutMs) {
      return new Promise((resolve) => {
        const timer = timeoutMs >= 0 ? setTimeout(() => done(0), timeoutMs) : null;
        function done(result) {
          if (timer !== null) clearTimeout(timer);
          wake = null;
          resolve(result);
        }
        wake = () => done(1);
      });
    },
    rest(ms) {
      // A hidden page's PC stops between two pieces of work until the page shows again; its
      // clock is its own, so nothing it reports changes.
      if (document.hidden) {
        return new Promise((resolve) => {
          const shown = () => {
            if (document.hidden) return;
            document.removeEventListener("visibilitychange", shown);
            resolve();
          };
          document.addEventListener("visibilitychange", shown);
        });
      }
      if (ms > 0) return new Promise((resolve) => setTimeout(resolve, ms));
      // A turn of the event loop without the timers' minimum delay.
      return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
      });
    },
    toneStart(hertz) {
      try {
        audio = audio || new AudioContext();
        if (audio.state === "suspended") audio.resume();
        const oscillator = audio.createOscillator();
        const gain = audio.createGain();
        oscillator.type = "square";
        oscillator.frequency.value = hertz;
        gain.gain.value = 0.1;
        oscillator.connect(gain).connect(audio.destination);
        const when = audio.currentTime;
        oscillator.start(when);
        tone = { oscillator, when };
      } catch (e) {
        // No sound in this browser: the program goes on silently, as on a PC without a speaker.
        tone = null;
      }
    },
    toneStop(seconds) {
      // The tone lasts as long as it did on the PC's clock, even where the page ran ahead of it.
      if (tone) tone.oscillator.stop(tone.when + seconds);
      tone = null;
    },
    ready() {
      window.zentrel.readyAt = performance.now();
      resolveReady();
    },
    option(name) {
      return options.has(name);
    },
  };

  window.zentrel = {
    ready: new Promise((resolve) => (resolveReady = resolve)),
    readyAt: null,
    snapshot(format) {
      const number = kSnapshotFormats[format];
      if (number === undefined || !running()) return "";
      return UTF8ToString(Module._zentrel_web_snapshot(number));
    },
  };

  Module.onAbort = (what) => tell("The program stopped: " + what);

  // Keys: each press as the PC's keyboard reports it. Keys the PC has are kept from the browser
  // (Tab, F5, Backspace); the others, and the combinations the browser keeps for itself, pass.
  window.addEventListener("keydown", (event) => {
    if (event.isComposing || !running()) return;
    const state = (name) => Boolean(event.getModifierState && event.getModifierState(name));
    // AltGr types a character of the layout's own (@ on a German Q): that character is the key,
    // whatever the place.
    const altGraph = state("AltGraph");
    const modifiers = (event.shiftKey && !altGraph ? kShift : 0) |
                      (event.ctrlKey && !altGraph ? kCtrl : 0) |
                      ((event.altKey || event.metaKey) && !altGraph ? kAlt : 0) |
                      (state("CapsLock") ? kCapsLock : 0);
    writeInput([altGraph ? "" : String(event.code || ""), String(event.key || "")]);
    if (Module._zentrel_web_key(modifiers)) {
      event.preventDefault();
      inputCame();
    }
  });
  window.addEventListener("paste", (event) => {
    if (!running() || !event.clipboardData) return;
    event.preventDefault();
    writeInput([event.clipboardData.getData("text")]);
    if (Module._zentrel_web_paste()) inputCame();
  });
  // The mouse, once the program has reset its driver: where it is over the canvas, in the
  // picture's pixels, and the buttons held. The wheel stays the browser's.
  function pointerEvent(event) {
    if (!running()) return;
    const c = canvas();
    const box = c.getBoundingClientRect();
    if (box.width === 0 || box.height === 0) return;
    const x = Math.floor(((event.clientX - box.left) * c.width) / box.width);
    const y = Math.floor(((event.clientY - box.top) * c.height) / box.height);
    mouseTaken = Module._zentrel_web_mouse(x, y, event.buttons & 7) === 1;
    if (mouseTaken) {
      event.preventDefault();
      inputCame();
    }
  }
  window.addEventListener("load", () => {
    const c = canvas();
    c.addEventListener("pointermove", pointerEvent);
    c.addEventListener("pointerdown", (event) => {
      // A release outside the canvas still reaches the program.
      if (c.setPointerCapture) c.setPointerCapture(event.pointerId);
      pointerEvent(event);
      c.focus();
    });
    c.addEventListener("pointerup", pointerEvent);
    // The right button is the program's once it has the mouse, not the browser's menu's.
    c.addEventListener("contextmenu", (event) => {
      if (mouseTaken) event.preventDefault();
    });
    c.focus();
  });
})();
