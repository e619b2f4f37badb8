// Draws the README's pictures of scrtest: scrtest runs in-process on a headless PC from a script
// of keys, and the screen it shows at the end of the script is snapshotted as SVG.
//
//   readme_pictures DIR          writes the pictures into DIR
//   readme_pictures --check DIR  says which pictures in DIR differ from fresh ones (status 1)
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/snapshot.h>
#include <zentrel/vpc/keyboard.h>
#include <zentrel/vpc/virtual_pc.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "scrtest.h"

namespace {

struct Picture {
  const char* file;
  std::string_view keys;  // typed at scrtest's prompts, '\r' for Enter
};

constexpr Picture kPictures[] = {
    {"scrtest-menu.svg", ""},
    {"scrtest-fill-col-cell.svg", "6\r"},  // FillColCell: 80 columns, then the timing report
    {"scrtest-frame-win.svg", "24\r"},     // FrameWin: ten nested frames behind the report
};

zentrel::vpc::KeyPair KeyOf(char c) {
  return c == '\r' ? zentrel::vpc::KeyPair{0x1C, 0x0D}
                   : zentrel::vpc::KeyPair{0, static_cast<uint8_t>(c)};
}

// Each reading of the clock is one hundredth after the one before, so every timed call measures
// 1 and the reports are the same on every host.
std::function<zentrel::TimeOfDay()> SteppingClock() {
  return [ticks = 0]() mutable {
    const int now = ticks++;
    return zentrel::TimeOfDay{12, static_cast<uint8_t>(now / 6000 % 60),
                              static_cast<uint8_t>(now / 100 % 60),
                              static_cast<uint8_t>(now % 100)};
  };
}

std::string Draw(const Picture& picture) {
  zentrel::vpc::VirtualPc pc(zentrel::vpc::AdapterKind::kColour);
  zentrel::vpc::ScriptedKeys keys;
  for (char c : picture.keys) keys.Add(KeyOf(c));
  pc.keyboard().set_source(&keys);
  pc.set_time_source(SteppingClock());
  zentrel::PcServices& previous = zentrel::CurrentPcServices();
  try {
    scrtest::RunScrtest(pc);
  } catch (const zentrel::vpc::EndOfInput&) {  // the script ended at the screen to draw
  }
  zentrel::UsePcServices(previous);  // scrtest installed `pc`, which ends here
  return zentrel::Snapshot(ZENTREL_SNAPSHOT_SVG, pc);
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: readme_pictures [--check] DIR\n");
    return 2;
  }
  const std::string folder = argv[argc - 1];
  int status = 0;
  for (const Picture& picture : kPictures) {
    const std::string path = folder + "/" + picture.file;
    const std::string svg = Draw(picture);
    if (check) {
      if (Contents(path) != svg) {
        std::fprintf(stderr, "%s is not what scrtest shows now: run make pictures\n", path.c_str());
        status = 1;
      }
    } else if (!(std::ofstream(path, std::ios::binary) << svg)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      status = 1;
    }
  }
  return status;
}
