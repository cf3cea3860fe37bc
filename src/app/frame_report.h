// What NOVA_FPS=1 prints on standard error, for checking the pacing and the start-up in a window:
// when the first frame was shown, the frame rate once a second, and at the end how closely the
// frames kept their deadlines.
#pragma once
#include <cstdint>
#include <vector>

namespace nova {

// Reset at program start by frame_report_open.
struct FrameReport {
  bool on = false;
  std::int64_t frequency = 1;
  std::int64_t second_start = 0;  // counter at the start of the current second
  long second_frames = 0;
  bool shown = false;                                                  // the first frame has been shown
  long frames = 0;                                                     // frames whose wait was measured
  std::int64_t last_wake = 0;                                          // counter when the previous wait ended
  double interval_sum = 0, interval_square_sum = 0, interval_max = 0;  // microseconds
  long late_100us = 0, late_1ms = 0;  // frames that started this long after their deadline
  std::vector<float> lateness;        // microseconds, one per frame
};

extern FrameReport FrameReports;

void frame_report_open(std::int64_t counter, std::int64_t frequency);
// After wait_for_frame: the deadline it waited for and the counter when it let the frame run.
void frame_report_waited(std::int64_t deadline, std::int64_t woke);
// After a frame was shown.
void frame_report_shown(std::int64_t counter);
void frame_report_close();

}  // namespace nova
