#pragma once
// `dustcart play`: the game in a window, with live input, sound and
// screenshots. The engine steps exactly as `run` steps it (the same fixed
// frame time, the timeline applied before each frame), paced to real time;
// each frame is then drawn (the world, then the UI) and shown.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

#include "app/cli.h"

namespace dc::cli {

// Runs the play command with its input already read (cli::main reads and
// checks it); returns the exit status (kNoDisplay when no window
// can be opened, with one line on `err`).
int runPlay(const PlayOptions& o, PlayInput input, std::ostream& out, std::ostream& err);

// `autoplay --window`: the autoplay's play shown in a window, paced to real
// time; a touch of a control by the person watching (a click, a finger, a
// key) hands the game over, and they play on until the window closes.
int runAutoplayWindow(const AutoplayOptions& o, std::ostream& out, std::ostream& err);

// Writes RGBA pixels (top row first) as a PNG, whole or not at all
// (writeWholeFile: a link is followed, anything but a regular file refused).
// Empty on success, else the reason.
std::string writePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace dc::cli
