#pragma once

namespace flipstrip {

// Whole notches of a mouse wheel from the angles it turns by: a turn smaller than a notch, as fine
// wheels and touch pads send, is kept for the next one. Positive turns away from the user.
class WheelNotches {
 public:
  static constexpr int kNotch = 120;  // QWheelEvent's angle of one notch

  int Add(int angle) {
    rest_ += angle;
    const int notches = rest_ / kNotch;
    rest_ -= notches * kNotch;
    return notches;
  }

 private:
  int rest_ = 0;
};

}  // namespace flipstrip
