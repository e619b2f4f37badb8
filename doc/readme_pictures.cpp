// Draws the README's pictures: scrtest runs in-process on a headless PC from a script of keys, and
// the screen it shows at the end of the script is snapshotted as SVG; the picture of the colour
// adapter's 16 colours is drawn with the library's own routines.
//
//   readme_pictures DIR          writes the pictures into DIR
//   readme_pictures --check DIR  says which pictures in DIR differ from fresh ones (status 1)
#include <zentrel/screenlib/attribute_look.h>
#include <zentrel/screenlib/fill.h>
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/snapshot.h>
#include <zentrel/screenlib/strings.h>
#include <zentrel/vpc/keyboard.h>
#include <zentrel/vpc/virtual_pc.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "scrtest.h"

namespace {

// The 16 colours as blocks of each, with its number, name and the adapter's RGB value.
void DrawColours(zentrel::vpc::VirtualPc&) {
  constexpr const char* kNames[16] = {"black",     "blue",          "green",       "cyan",
                                      "red",       "magenta",       "brown",       "light grey",
                                      "dark grey", "light blue",    "light green", "light cyan",
                                      "light red", "light magenta", "yellow",      "white"};
  ColorMsg(3, 2, 0x0F, "The colour adapter's 16 colours");
  for (uint8_t colour = 0; colour < 16; ++colour) {
    const uint16_t column = colour < 8 ? 3 : 42;
    const uint16_t row = 4 + colour % 8 * 2;
    FillRowCell(column, row, 8, static_cast<uint16_t>(0xDB00 | colour));
    char label[40];
    std::snprintf(label, sizeof label, "%2u  %-14s %06Xh", unsigned{colour}, kNames[colour],
                  static_cast<unsigned>(zentrel::RgbOf(colour)));
    ColorMsg(column + 10, row, 0x07, label);
  }
}

struct Picture {
  const char* file;
  std::string_view keys;                   // typed at scrtest's prompts, '\r' for Enter
  void (*draw)(zentrel::vpc::VirtualPc&);  // instead of scrtest, when not null
};

constexpr Picture kPictures[] = {
    {"scrtest-menu.svg", "", nullptr},
    {"scrtest-fill-col-cell.svg", "6\r", nullptr},  // FillColCell: 80 columns, then the report
    {"scrtest-frame-win.svg", "24\r", nullptr},     // FrameWin: ten nested frames behind it
    {"colours.svg", "", DrawColours},
};

zentrel::vpc::KeyPair KeyOf(char c) {
  return c == '\r' ? zentrel::vpc::KeyPair{0x1C, 0x0D}
                   : zentrel::vpc::KeyPair{0, static_cast<uint8_t>(c)};
}

std::string Draw(const Picture& picture) {
  zentrel::vpc::VirtualPc pc(zentrel::vpc::AdapterKind::kColour);
  zentrel::vpc::ScriptedKeys keys;
  for (char c : picture.keys) keys.Add(KeyOf(c));
  pc.keyboard().set_source(&keys);
  // Each reading of the clock is one hundredth after the one before, so every timed call
  // measures 1 and the reports are the same on every host.
  pc.set_time_source(zentrel::vpc::SteppingClock({12, 0, 0, 0}, 1));
  zentrel::PcServices& previous = zentrel::CurrentPcServices();
  if (picture.draw != nullptr) {
    zentrel::UsePcServices(pc);
    picture.draw(pc);
  } else {
    try {
      scrtest::RunScrtest(pc);
    } catch (const zentrel::vpc::EndOfInput&) {  // the script ended at the screen to draw
    }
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
