#pragma once
// The names keys arrive under, whatever their source: the window's keyboard,
// an input timeline, a test. The device back key (and Escape, Backspace, a
// gamepad's Back and B) is "Escape"; the keyboard's keys have their lower-case
// names. The window sends no key outside this list and a timeline naming one
// is refused, so a name the game asks for (Input::getKey) must be one of
// these.
#include <algorithm>
#include <array>
#include <string_view>

namespace dc::keys {

inline constexpr std::string_view kBack = "Escape";

inline constexpr std::array<std::string_view, 50> kNames = {
    kBack, "space", "return", "tab",   "left ctrl", "right ctrl", "left shift", "right shift", "left alt", "right alt",
    "up",  "down",  "left",   "right", "a",         "b",          "c",          "d",           "e",        "f",
    "g",   "h",     "i",      "j",     "k",         "l",          "m",          "n",           "o",        "p",
    "q",   "r",     "s",      "t",     "u",         "v",          "w",          "x",           "y",        "z",
    "0",   "1",     "2",      "3",     "4",         "5",          "6",          "7",           "8",        "9"};

constexpr bool isKnown(std::string_view name) { return std::find(kNames.begin(), kNames.end(), name) != kNames.end(); }

}  // namespace dc::keys
