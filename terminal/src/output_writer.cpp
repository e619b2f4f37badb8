#include "output_writer.h"

#include <zentrel/screenlib/cp437.h>

namespace zentrel::terminal::detail {

namespace {

// Whether `rmul` turns underline off and nothing else: on the VT100 and its kin it is the
// sequence that turns every attribute off.
bool TurnsOffUnderlineAlone(const Capabilities& caps) {
  const std::string& rmul = caps.rmul;
  return !rmul.empty() && !rmul.starts_with("\x1b[m") && !rmul.starts_with("\x1b[0m") &&
         !caps.sgr0.starts_with(rmul);
}

}  // namespace

OutputWriter::OutputWriter(const Capabilities& caps)
    : caps_(caps), rmul_alone_(TurnsOffUnderlineAlone(caps)) {
  if (caps_.colors > 0) {
    // Direct colour in ECMA-48's own form, which every such terminal takes.
    depth_ = DepthOf(caps_.colors, caps_.rgb && caps_.setaf.starts_with("\x1b["));
    for (uint8_t colour = 0; colour < 16; ++colour) {
      const uint32_t number = TerminalColourOf(colour, depth_);
      if (depth_ == ColourDepth::kDirect) {
        const std::string rgb = std::to_string(number >> 16) + ";" +
                                std::to_string(number >> 8 & 0xFF) + ";" +
                                std::to_string(number & 0xFF) + "m";
        setaf_[colour] = "\x1b[38;2;" + rgb;
        setab_[colour] = "\x1b[48;2;" + rgb;
      } else {
        setaf_[colour] = Expand(caps_.setaf, static_cast<int>(number));
        setab_[colour] = Expand(caps_.setab, static_cast<int>(number));
      }
    }
  }
  out_.reserve(8192);
}

void OutputWriter::SetSize(TerminalSize size) {
  width_ = size.columns;
  height_ = size.rows;
}

void OutputWriter::Clear() {
  SetSgr(Sgr{});  // so a terminal that clears in the current background clears in its own
  out_ += caps_.clear;
  row_ = caps_.clear.empty() ? -1 : 0;
  column_ = 0;
}

void OutputWriter::Forget() {
  row_ = -1;
  sgr_.reset();
  shape_.reset();
}

std::string OutputWriter::RestoreBytes() const {
  // Style 0 is the terminal's own default; Se in many entries is a steady block instead.
  return caps_.rmkx + caps_.sgr0 + caps_.cnorm +
         (caps_.ss.empty() ? caps_.se : Expand(caps_.ss, 0));
}

void OutputWriter::Leave(int row) {
  out_ += RestoreBytes();
  if (row < height_) {
    out_ += Expand(caps_.cup, row, 0);
  } else {
    out_ += Expand(caps_.cup, height_ - 1, 0);
    out_ += "\r\n";
  }
  Forget();
}

OutputWriter::Sgr OutputWriter::SgrOf(const CellLook& look) const {
  // Blinking is the renderer's: the character shows and hides in its colours at the adapter's
  // rate, where a terminal's own blink has a rate of its own, or none.
  Sgr sgr;
  if (look.coloured && caps_.colors > 0) {
    // Every attribute in explicit colours, grey on black too: on a themed terminal the
    // terminal's own pair would set 07h apart from its neighbours.
    sgr.foreground = look.foreground;
    sgr.background = look.background;
    sgr.bold = depth_ == ColourDepth::kEight && (look.foreground & 8) != 0;
  } else if (look.coloured) {
    sgr.bold = (look.foreground & 8) != 0;
    sgr.reverse = (look.background & 7) > (look.foreground & 7);
  } else {
    sgr.bold = look.bold;
    sgr.underline = look.underline;
    sgr.reverse = look.reverse;
  }
  return sgr;
}

void OutputWriter::SetSgr(const Sgr& want) {
  if (sgr_ == want) return;
  Sgr now = sgr_.value_or(Sgr{});
  // Terminfo has no way to turn bold or reverse off alone; sgr0 turns everything off.
  const bool reset = !sgr_ || (now.bold && !want.bold) || (now.reverse && !want.reverse) ||
                     (now.underline && !want.underline && !rmul_alone_) ||
                     (now.foreground >= 0 && want.foreground < 0 && caps_.op.empty());
  if (reset) {
    out_ += caps_.sgr0;
    now = Sgr{};
  }
  if (now.underline && !want.underline) out_ += caps_.rmul;
  if (want.foreground < 0) {
    if (now.foreground >= 0) out_ += caps_.op;
  } else {
    if (want.foreground != now.foreground) out_ += setaf_[want.foreground];
    if (want.background != now.background) out_ += setab_[want.background];
  }
  if (want.bold && !now.bold) out_ += caps_.bold;
  if (want.underline && !now.underline) out_ += caps_.smul;
  if (want.reverse && !now.reverse) out_ += caps_.rev;
  sgr_ = want;
}

void OutputWriter::MoveTo(int row, int column) {
  if (!caps_.msgr && sgr_ && (sgr_->bold || sgr_->underline || sgr_->reverse)) {
    // This terminal may smear attributes (colours aside) along a move.
    out_ += caps_.sgr0;
    sgr_ = Sgr{};
  }
  std::string best =
      row == 0 && column == 0 && !caps_.home.empty() ? caps_.home : Expand(caps_.cup, row, column);
  const auto consider = [&best](std::string candidate) {
    if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) {
      best = std::move(candidate);
    }
  };
  if (row_ >= 0 && column_ < width_) {  // relative moves need a cursor known to be in a cell
    if (row == row_) {
      if (column == 0) consider(caps_.cr);
      if (column == column_ + 1) consider(caps_.cuf1);
      if (column == column_ - 1) consider(caps_.cub1);
      consider(Expand(caps_.hpa, column));
      if (column > column_) consider(Expand(caps_.cuf, column - column_));
      if (column < column_) consider(Expand(caps_.cub, column_ - column));
    } else if (column == column_) {
      consider(Expand(caps_.vpa, row));
    }
  }
  out_ += best;
  row_ = row;
  column_ = column;
}

void OutputWriter::AdvancePast(int row, int column) {
  if (column + 1 < width_) {
    row_ = row;
    column_ = column + 1;
  } else if (!caps_.am) {
    row_ = -1;  // stays in the last column on most such terminals, but not on all
  } else if (caps_.xenl) {
    row_ = row;
    column_ = width_;
  } else if (row + 1 < height_) {
    row_ = row + 1;
    column_ = 0;
  } else {
    row_ = -1;
  }
}

void OutputWriter::Put(int row, int column, char32_t glyph, const CellLook& look) {
  const bool corner = row == height_ - 1 && column == width_ - 1 && caps_.am && !caps_.xenl;
  const bool margins_switch = !caps_.rmam.empty() && !caps_.smam.empty();
  if (corner && !margins_switch) return;
  // After the last column of a row, automatic margins carry the next character to the next row.
  const bool continues = row_ >= 0 && column_ == width_ && column == 0 && row == row_ + 1;
  if (!continues && !At(row, column)) MoveTo(row, column);
  SetSgr(SgrOf(look));
  if (corner) {
    out_ += caps_.rmam;
    zentrel::AppendUtf8(out_, glyph);
    out_ += caps_.smam;
    row_ = -1;
    return;
  }
  zentrel::AppendUtf8(out_, glyph);
  AdvancePast(row, column);
}

void OutputWriter::PlaceCursor(int row, int column, CursorShape shape) {
  if (shape == CursorShape::kHidden) {
    if (shape_ != shape) out_ += caps_.civis;
    shape_ = shape;
    return;
  }
  if (!At(row, column)) MoveTo(row, column);
  if (shape_ != shape) {
    if (!caps_.ss.empty()) {
      // The PC's cursor blinks: style 1 is a blinking block, 3 a blinking underline.
      if (shape_.value_or(CursorShape::kHidden) == CursorShape::kHidden) out_ += caps_.cnorm;
      out_ += Expand(caps_.ss, shape == CursorShape::kBlock ? 1 : 3);
    } else {
      const bool block = shape == CursorShape::kBlock && !caps_.cvvis.empty();
      // cvvis need not show a hidden cursor (screen only changes its look): cnorm does.
      if (!block || shape_ != CursorShape::kUnderline) out_ += caps_.cnorm;
      if (block) out_ += caps_.cvvis;
    }
  }
  shape_ = shape;
}

}  // namespace zentrel::terminal::detail
