// The device marks of the replay header, shared by the game and the launcher.
#pragma once

namespace nova {

// The header of a replay file starts "DeviceMarkA,DeviceMarkB,": their difference says which
// device played the saved game (PAD_VALUE or KEY_VALUE). Both marks carry the same random
// offset r, drawn at every save with rand_int(-DEVICE_MARK_SPREAD, DEVICE_MARK_SPREAD), so the
// numbers themselves change from file to file. The ranking server uses the same two values.
constexpr int PAD_MARK = 2718;       // DeviceMarkA = r + PAD_MARK after a joystick game
constexpr int KEY_MARK = 3141;       // DeviceMarkA = r + KEY_MARK after a keyboard game
constexpr int MARK_B_OFFSET = 1414;  // DeviceMarkB = r - MARK_B_OFFSET
// rand_int covers at most 32768 values, so a wider range would not be symmetric.
constexpr int DEVICE_MARK_SPREAD = 16000;
constexpr int PAD_VALUE = PAD_MARK + MARK_B_OFFSET;
constexpr int KEY_VALUE = KEY_MARK + MARK_B_OFFSET;

enum class ReplayDevice { Unknown, Pad, Keyboard };

constexpr int device_mark_a(int r, int joystick_used) { return r + (joystick_used ? PAD_MARK : KEY_MARK); }
constexpr int device_mark_b(int r) { return r - MARK_B_OFFSET; }

constexpr ReplayDevice device_from_marks(long mark_a, long mark_b) {
  const long d = mark_a - mark_b;
  if (d == PAD_VALUE) return ReplayDevice::Pad;
  if (d == KEY_VALUE) return ReplayDevice::Keyboard;
  return ReplayDevice::Unknown;
}

// The launcher reads both marks as 16-bit signed numbers from the first 16 bytes of the file:
// "-32768,-32768," would still fit, and every mark stays inside the 16-bit range.
static_assert(PAD_VALUE != KEY_VALUE && PAD_VALUE != 0 && KEY_VALUE != 0);
static_assert(device_mark_a(DEVICE_MARK_SPREAD, 0) <= 32767 && device_mark_a(DEVICE_MARK_SPREAD, 1) <= 32767);
static_assert(device_mark_a(-DEVICE_MARK_SPREAD, 0) >= -32768 && device_mark_a(-DEVICE_MARK_SPREAD, 1) >= -32768);
static_assert(device_mark_b(-DEVICE_MARK_SPREAD) >= -32768 && device_mark_b(DEVICE_MARK_SPREAD) <= 32767);

}  // namespace nova
