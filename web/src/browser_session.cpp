// One run of a program in a web page: the virtual PC drawn on the page's canvas, fed the page's
// keys and mouse, paced by the PC's own clock. Key waits and rests return to the browser until the
// page wakes them (ASYNCIFY), so the page stays alive and a wait costs nothing. The page's part is
// in page/page.js, reached through Module.zentrelPage.
//
// The programs call the terminal's entry points; in a page these run them in the page.
#include <emscripten.h>
#include <zentrel/screenlib/snapshot.h>
#include <zentrel/terminal/run_in_terminal.h>
#include <zentrel/terminal/terminal.h>
#include <zentrel/vpc/adapter.h>
#include <zentrel/vpc/pacer.h>
#include <zentrel/vpc/pc_clock.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas_painter.h"
#include "key_events.h"

namespace {

// clang-format off
EM_JS(void, JsPresent, (const uint8_t* pixels, int width, int height), {
  Module.zentrelPage.present(pixels, width, height);
});
EM_JS(void, JsCursor, (int shown, int x, int y, int width, int height, int rgb, double blink_ms), {
  Module.zentrelPage.cursor(shown, x, y, width, height, rgb, blink_ms);
});
// Resolves once input came (1) or after `timeout_ms` (0); a negative timeout waits for input.
EM_ASYNC_JS(int, JsWaitForInput, (double timeout_ms), {
  return await Module.zentrelPage.waitForInput(timeout_ms);
});
// Gives the browser its turn for `ms` (0: just a turn).
EM_ASYNC_JS(void, JsRest, (double ms), {
  await Module.zentrelPage.rest(ms);
});
// The speaker's tone starts at `hertz`; it stops `seconds` after its start.
EM_JS(void, JsToneStart, (double hertz), {
  Module.zentrelPage.toneStart(hertz);
});
EM_JS(void, JsToneStop, (double seconds), {
  Module.zentrelPage.toneStop(seconds);
});
EM_JS(void, JsReady, (), {
  Module.zentrelPage.ready();
});
// Whether the page's address asks for `name` (?fast, ?mono).
EM_JS(int, JsOption, (const char* name), {
  return Module.zentrelPage.option(UTF8ToString(name)) ? 1 : 0;
});
// clang-format on

using zentrel::web::detail::CanvasPainter;
using Clock = zentrel::vpc::PaceClock;

// The keys the page keeps for a program that is busy: a PC's BIOS buffer holds 15, a page
// more, since a paste comes at once.
constexpr size_t kWaitingKeysLimit = 4096;
// A poll of the keys that finds none rests at least this long, so a program that polls the
// keyboard leaves the browser its time.
constexpr double kPollRestMs = 10;
// A browser's mouse has three buttons.
constexpr uint16_t kMouseButtons = 3;

class BrowserSession final : public zentrel::vpc::FrontEnd, public zentrel::vpc::KeySource {
 public:
  explicit BrowserSession(const zentrel::terminal::TerminalOptions& options)
      : pc_(std::make_unique<zentrel::vpc::VirtualPc>(JsOption("mono")
                                                          ? zentrel::vpc::AdapterKind::kMonochrome
                                                          : zentrel::vpc::AdapterKind::kColour)),
        painter_(zentrel::web::detail::kPcFont),
        paced_(!options.fast && !JsOption("fast")),
        frame_cycles_(zentrel::vpc::FrameCycles(pc_->adapter())),
        frame_(zentrel::vpc::DurationOf(frame_cycles_)) {
    pc_->set_mouse_buttons(kMouseButtons);
  }

  void Run(const std::function<void(zentrel::vpc::VirtualPc&)>& program) {
    zentrel::PcServices& previous = zentrel::CurrentPcServices();
    zentrel::UsePcServices(*pc_);
    pc_->keyboard().set_source(this);
    pc_->set_front_end(this);
    started_ = Clock::now();
    last_rest_ = started_;
    Draw();
    pacer_.Start(pc_->cycles(), Clock::now());
    try {
      program(*pc_);
    } catch (const zentrel::EndOfInput&) {
      // Input never ends in a page; a program may still throw it.
    }
    ended_ = true;
    Draw();
    pc_->set_front_end(nullptr);
    pc_->keyboard().set_source(nullptr);
    zentrel::UsePcServices(previous);
  }

  // A key from the page; false when the PC has no such key. Keys beyond the waiting limit are
  // dropped, as the BIOS drops them when its buffer is full.
  bool Key(const zentrel::web::detail::KeyEvent& event) {
    const std::optional<zentrel::KeyPair> pair = zentrel::web::detail::PairOfKeyEvent(event);
    if (!pair) return false;
    if (!ended_ && keys_.size() < kWaitingKeysLimit) keys_.push_back(*pair);
    return true;
  }

  size_t Paste(std::string_view text) {
    if (ended_) return 0;
    const std::vector<zentrel::KeyPair> pairs =
        zentrel::web::detail::PairsOfText(text, kWaitingKeysLimit - keys_.size());
    keys_.insert(keys_.end(), pairs.begin(), pairs.end());
    return pairs.size();
  }

  // The mouse at `x`, `y` of the picture with `buttons` held (bit 0 left, bit 1 right, bit 2
  // middle); false until the program has reset the mouse driver, when the page keeps its own use
  // of the mouse.
  bool Mouse(int x, int y, uint16_t buttons) {
    if (!mouse_taken_ || ended_) return false;
    const uint8_t columns = pc_->mode_info().columns;
    const zentrel::web::detail::PageCell cell = zentrel::web::detail::PageCellAt(columns, x, y);
    pc_->MouseMoved({zentrel::vpc::MouseDriver::PositionOf({cell.row, cell.column}, columns),
                     static_cast<uint16_t>(buttons & 7)});
    return true;
  }

  zentrel::vpc::VirtualPc& pc() { return *pc_; }

  void BeforeKeyWait() override { Draw(); }

  void Activity() override {
    const uint64_t cycles = pc_->cycles();
    if (cycles < next_look_) return;
    next_look_ = cycles + frame_cycles_ / 4;
    if (paced_) {
      const Clock::duration ahead = pacer_.Ahead(cycles, Clock::now());
      if (ahead > frame_ / 2) Rest(ahead);
    }
    // However slow the host, the browser gets its turn every frame.
    if (Clock::now() - last_rest_ >= frame_) Rest(Clock::duration::zero());
    if (Clock::now() - last_draw_ >= frame_) Draw();
  }

  // The tone lasts from its start to its stop on the PC's clock, however the page kept pace.
  void Tone(bool on, uint16_t divisor) override {
    if (on) {
      tone_started_ = pc_->cycles();
      // Divisor 0 counts 65536, as the timer does.
      JsToneStart(static_cast<double>(zentrel::vpc::kTimerHz) /
                  (divisor == 0 ? 65536.0 : static_cast<double>(divisor)));
    } else {
      JsToneStop(static_cast<double>(pc_->cycles() - tone_started_) / zentrel::vpc::kCpuHz);
    }
  }

  // From the first reset on the page's mouse is the PC's.
  void MouseReset() override { mouse_taken_ = true; }

  std::optional<zentrel::KeyPair> NextKey() override {
    for (;;) {
      if (!keys_.empty()) return TakeKey();
      Draw();
      BecomeReady();
      // While a blinking character is in view, the wait ends when it next shows or hides.
      JsWaitForInput(BlinkWaitMs());
      pacer_.Start(pc_->cycles(), Clock::now());  // a key wait costs the PC no time
    }
  }

  // A program that polls the keyboard waits by polling: its first poll that finds none is its
  // first key wait. It rests as long as the program goes on polling anyway, a key ending the
  // rest, but no longer than the next change of the blink.
  Polled Poll(std::chrono::milliseconds patience) override {
    if (keys_.empty()) {
      if (!ready_ || Clock::now() - last_draw_ >= frame_) Draw();
      BecomeReady();
      double rest = std::max(kPollRestMs, static_cast<double>(patience.count()));
      if (const double blink = BlinkWaitMs(); blink >= 0) rest = std::min(rest, blink);
      JsWaitForInput(std::max(rest, 0.0));
      last_rest_ = Clock::now();
    }
    if (keys_.empty()) return {};
    return {TakeKey(), false};
  }

 private:
  zentrel::KeyPair TakeKey() {
    const zentrel::KeyPair key = keys_.front();
    keys_.pop_front();
    return key;
  }

  void BecomeReady() {
    if (ready_) return;
    ready_ = true;
    JsReady();
  }

  void Rest(Clock::duration time) {
    JsRest(std::chrono::duration<double, std::milli>(time).count());
    last_rest_ = Clock::now();
  }

  uint64_t FrameNow() const { return static_cast<uint64_t>((Clock::now() - started_) / frame_); }

  double BlinkWaitMs() const {
    if (!painter_.blinks()) return -1;
    const uint64_t next = (FrameNow() / 16 + 1) * 16;
    return std::chrono::duration<double, std::milli>(started_ + frame_ * next - Clock::now())
        .count();
  }

  void Draw() {
    const zentrel::vpc::VirtualPc& pc = *pc_;
    zentrel::web::detail::ShownPage page;
    page.monochrome = pc.adapter() == zentrel::vpc::AdapterKind::kMonochrome;
    page.columns = pc.mode_info().columns;
    const zentrel::ConstByteView cells = pc.ShownCells();
    page.cells = {cells.data(), cells.size()};
    page.border = pc.border_colour();
    // The pointer shows while the driver's counter is 0, over the cell the mouse is on.
    const zentrel::vpc::MouseDriver& mouse = pc.mouse();
    if (mouse.counter == 0 && !ended_) {
      const zentrel::vpc::MouseDriver::Cell at = mouse.CellIn(page.columns);
      page.pointer_row = at.row;
      page.pointer_column = at.column;
      page.pointer_screen_mask = mouse.screen_mask();
      page.pointer_cursor_mask = mouse.cursor_mask();
    }
    // The screen left behind for good shows every character.
    const bool lit = ended_ || zentrel::web::detail::BlinkLitIn(FrameNow());
    if (painter_.Paint(page, lit)) {
      JsPresent(painter_.picture().data(), zentrel::web::detail::kPictureWidth,
                zentrel::web::detail::kPictureHeight);
    }
    const zentrel::CursorPlace place = pc.cursor(pc.shown_page());
    const zentrel::web::detail::CursorBox box =
        ended_ ? zentrel::web::detail::CursorBox{}
               : zentrel::web::detail::CursorBoxOf(page, place.row, place.column,
                                                   pc.cursor_start_line(), pc.cursor_end_line());
    if (!(box.shown == cursor_.shown && box.x == cursor_.x && box.y == cursor_.y &&
          box.width == cursor_.width && box.height == cursor_.height && box.rgb == cursor_.rgb)) {
      cursor_ = box;
      // The cursor blinks by itself every 8 frames.
      JsCursor(box.shown, box.x, box.y, box.width, box.height, static_cast<int>(box.rgb),
               std::chrono::duration<double, std::milli>(frame_ * 16).count());
    }
    last_draw_ = Clock::now();
  }

  std::unique_ptr<zentrel::vpc::VirtualPc> pc_;
  CanvasPainter painter_;
  std::deque<zentrel::KeyPair> keys_;
  bool ready_ = false;
  bool mouse_taken_ = false;   // the program reset the mouse driver
  uint64_t tone_started_ = 0;  // the PC's cycles at the tone's start
  bool ended_ = false;
  bool paced_;
  zentrel::vpc::Pacer pacer_;
  uint64_t frame_cycles_;
  Clock::duration frame_;
  uint64_t next_look_ = 0;
  Clock::time_point started_{};
  Clock::time_point last_draw_{};
  Clock::time_point last_rest_{};
  zentrel::web::detail::CursorBox cursor_{};
};

BrowserSession* session = nullptr;  // the page's one run
std::vector<char> input_buffer;     // where the page writes a key's names or a paste
std::string snapshot;

int RunInPage(const std::function<void(zentrel::vpc::VirtualPc&)>& program,
              const zentrel::terminal::TerminalOptions& options) {
  if (session != nullptr) return ZENTREL_RUN_NO_TERMINAL;  // one page, one program
  // The session stays after the program returns, so the page still shows and snapshots it.
  session = new BrowserSession(options);
  session->Run(program);
  return ZENTREL_RUN_RETURNED;
}

}  // namespace

// --- What the page calls ---

extern "C" {

// A buffer of at least `size` bytes for the page to write into before its next call.
EMSCRIPTEN_KEEPALIVE char* zentrel_web_input_buffer(size_t size) {
  if (input_buffer.size() < size) input_buffer.resize(size);
  return input_buffer.data();
}

// A key press, its code and key written into the input buffer one after another, each ended
// by a NUL; `modifiers` has Shift 1, Ctrl 2, Alt 4, Caps Lock 8. Returns 1 when it is a PC key
// (the page then keeps it from the browser).
EMSCRIPTEN_KEEPALIVE int zentrel_web_key(int modifiers) {
  if (session == nullptr || input_buffer.empty()) return 0;
  const std::string_view all(input_buffer.data(), input_buffer.size());
  const std::string_view code = all.substr(0, all.find('\0'));
  std::string_view key = all.substr(std::min(all.size(), code.size() + 1));
  key = key.substr(0, key.find('\0'));
  zentrel::web::detail::KeyEvent event{code,
                                       key,
                                       (modifiers & 1) != 0,
                                       (modifiers & 2) != 0,
                                       (modifiers & 4) != 0,
                                       (modifiers & 8) != 0};
  return session->Key(event) ? 1 : 0;
}

// Pasted text, written into the input buffer with a NUL at its end: typed as its keys.
EMSCRIPTEN_KEEPALIVE int zentrel_web_paste() {
  if (session == nullptr || input_buffer.empty()) return 0;
  const std::string_view all(input_buffer.data(), input_buffer.size());
  return static_cast<int>(session->Paste(all.substr(0, all.find('\0'))));
}

// The mouse at `x`, `y` of the picture's pixels with `buttons` held, as a pointer event's buttons
// give them. Returns 1 when the program has the mouse (the page then keeps the event from the
// browser).
EMSCRIPTEN_KEEPALIVE int zentrel_web_mouse(int x, int y, int buttons) {
  return session != nullptr && session->Mouse(x, y, static_cast<uint16_t>(buttons)) ? 1 : 0;
}

// The shown page as ZentrelSnapshot renders it; the text lasts until the next call.
EMSCRIPTEN_KEEPALIVE const char* zentrel_web_snapshot(int format) {
  snapshot = session != nullptr
                 ? zentrel::Snapshot(static_cast<ZentrelSnapshotFormat>(format), session->pc())
                 : zentrel::Snapshot(static_cast<ZentrelSnapshotFormat>(format));
  return snapshot.c_str();
}

}  // extern "C"

// --- The entry points the programs call ---

namespace zentrel::terminal {

int RunInTerminal(const char* /*program_name*/,
                  const std::function<void(zentrel::vpc::VirtualPc&)>& program) {
  return RunInPage(program, TerminalOptions{});
}

int RunInTerminal(const char* /*program_name*/,
                  const std::function<void(zentrel::vpc::VirtualPc&)>& program,
                  const TerminalOptions& options) {
  return RunInPage(program, options);
}

}  // namespace zentrel::terminal

extern "C" int ZentrelRunInTerminal(const char* program_name, void (*program)(void)) {
  return ZentrelRunInTerminalWith(program_name, program, nullptr);
}

extern "C" int ZentrelRunInTerminalWith(const char* /*program_name*/, void (*program)(void),
                                        const ZentrelTerminalOptions* options) {
  zentrel::terminal::TerminalOptions chosen;
  if (options != nullptr) chosen.fast = options->fast != 0;
  return RunInPage([program](zentrel::vpc::VirtualPc&) { program(); }, chosen);
}
